/*
 * Turns null arguments, failed property lookups and types without an order into exceptions, so
 * callers such as SortStatementBasedComparer can go straight on to reading and comparing values.
 */
#include "Lumivast.ContentModel/Reflection.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::ContentModel {

void Reflection::EnsureImplementsComparable(const PropertyInfo* property)
{
    if (property == nullptr)
        throw Common::System::ArgumentNullException(QStringLiteral("property"));
    // The declared type is passed on as it stands, an optional included;
    // SortStatementBasedComparer unwraps one itself and calls the other overload.
    EnsureImplementsComparable(&property->PropertyType());
}

void Reflection::EnsureImplementsComparable(const TypeDescription* type)
{
    if (type == nullptr)
        throw Common::System::ArgumentNullException(QStringLiteral("type"));
    if (!type->IsComparable())
        throw Common::System::ArgumentException(
            QStringLiteral("The type ") + type->Name() + QStringLiteral(" does not implement IComparable"));
}

const PropertyInfo& Reflection::GetPropertySafe(const TypeDescription* type, const QString& name)
{
    if (type == nullptr)
        throw Common::System::ArgumentNullException(QStringLiteral("type"));
    // An empty name that is not null passes this check and goes on to the lookup.
    if (name.isNull())
        throw Common::System::ArgumentNullException(QStringLiteral("name"));
    if (const PropertyInfo* property = type->FindProperty(name))
        return *property;
    // One arg call fills both places, so a name containing "%2" is kept literally.
    throw Common::System::ArgumentException(
        QStringLiteral("Unable to find a property %1 in type %2").arg(name, type->Name()));
}

bool Reflection::IsStringEnumerable(const TypeDescription* type)
{
    if (type == nullptr)
        throw Common::System::ArgumentNullException(QStringLiteral("type"));
    return type->IsStringEnumerable();
}

} // namespace Lumivast::ContentModel

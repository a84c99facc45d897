/*
 * Turns a member name into its column name through the mapping, with an exception that names type
 * and member in place of a failed lookup's null pointer.
 */
#include "Lumivast.Common.Sqlite/Extensions/TableMappingExtensions.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::Common::Sqlite::Extensions {

QString TableMappingExtensions::ColumnNameFromPropertyName(const Database::TableMapping& mapping, const QString& propertyName)
{
    const Database::TableMapping::Column* column = mapping.FindColumnWithPropertyName(propertyName);
    if (!column)
        throw System::ArgumentException(
            QStringLiteral("%1 has no column for the member %2").arg(mapping.MappedTypeFullName(), propertyName),
            QStringLiteral("propertyName"));
    // Returned by value, so the name does not depend on the mapping's lifetime.
    return column->Name();
}

} // namespace Lumivast::Common::Sqlite::Extensions

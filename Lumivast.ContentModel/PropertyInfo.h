#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.ContentModel/BoxedObject.h"

#include <QString>

#include <typeinfo>
#include <utility>

namespace Lumivast::ContentModel {

class TypeDescription;

//! A public property of a described record type: its name, its declared type and a reader that
//! gives its value on a record as an object (an optional's value or null, a null text or pointer
//! as null). Made by TypeDescription; lives as long as the program.
class PropertyInfo
{
public:
    using Reader = BoxedObject (*)(const void* record);

    PropertyInfo(QString name, const std::type_info* declaringType,
                 const TypeDescription* propertyType, Reader reader)
        : _name(std::move(name))
        , _declaringType(declaringType)
        , _propertyType(propertyType)
        , _reader(reader)
    {
    }

    [[nodiscard]] const QString& Name() const noexcept { return _name; }
    [[nodiscard]] const TypeDescription& PropertyType() const noexcept { return *_propertyType; }
    [[nodiscard]] const std::type_info& DeclaringType() const noexcept { return *_declaringType; }

    //! The property's value on `record`, which must be of the declaring type (ArgumentException
    //! otherwise: the static type decides, not the run-time type).
    template <typename T>
    [[nodiscard]] BoxedObject GetValue(const T& record) const
    {
        if (typeid(T) != *_declaringType)
            throw Common::System::ArgumentException(
                QStringLiteral("Object does not match target type."), QStringLiteral("record"));
        return _reader(&record);
    }

private:
    QString _name;
    const std::type_info* _declaringType;
    const TypeDescription* _propertyType;
    Reader _reader;
};

} // namespace Lumivast::ContentModel

#pragma once

#include <QString>

#include <utility>

namespace Lumivast::Common::Attributes {

//! The text an enumeration member carries, independent of its name: the fixed string under
//! which the value travels (wire or storage codes). Members get it through EnumStringValues.
class EnumStringValueAttribute
{
public:
    explicit EnumStringValueAttribute(QString value) : _value(std::move(value)) {}

    [[nodiscard]] const QString& Value() const noexcept { return _value; }
    void SetValue(QString value) { _value = std::move(value); }

    bool operator==(const EnumStringValueAttribute&) const = default;

private:
    QString _value;
};

} // namespace Lumivast::Common::Attributes

#pragma once

#include "Lumivast.Common/Types/Decimal.h"

#include <QJsonValue>

#include <optional>
#include <typeinfo>

namespace Lumivast::Common::Util::JsonConverters::Converters {

//! Reads decimals from JSON numbers and from JSON strings written with "." as the decimal point
//! ("1,234.50", " -3.5", "2-"); it does not write (writers put decimals out as numbers
//! themselves). Stateless.
class JsonDecimalConverter
{
public:
    JsonDecimalConverter() = default;

    [[nodiscard]] bool CanRead() const noexcept { return true; }
    [[nodiscard]] bool CanWrite() const noexcept { return false; }
    //! True for Types::Decimal and std::optional<Types::Decimal>.
    [[nodiscard]] bool CanConvert(const std::type_info& objectType) const noexcept;

    //! The decimal of the token: a number converted (an integer exactly, any other number with
    //! 15 significant digits); a string parsed with "." as decimal point and "," as group
    //! separator, white space and a leading or trailing sign allowed (FormatException otherwise,
    //! OverflowException beyond the range); null gives nothing when `objectType` is the optional
    //! decimal. Any other token throws Serializing::JsonSerializationException
    //! "Unexpected token type: " with the token's type name ("Null", "Boolean", "Object", "Array").
    [[nodiscard]] std::optional<Types::Decimal> ReadJson(const QJsonValue& reader,
                                                         const std::type_info& objectType) const;

    //! Throws NotImplementedException: CanWrite is false, so writers never call it.
    [[noreturn]] void WriteJson(QJsonValue& writer, const std::optional<Types::Decimal>& value) const;
};

} // namespace Lumivast::Common::Util::JsonConverters::Converters

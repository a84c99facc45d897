#pragma once

#include "Lumivast.Common/Parser/Converters/IFixedWidthConverter.h"
#include "Lumivast.Common/Types/Decimal.h"

#include <cstdint>

namespace Lumivast::Common::Parser::Converters {

//! An exact decimal written without its decimal point: the last `Nachkommastellen` characters
//! are the decimal places ("12345" with 2 places is 123.45).
class DecimalConverter : public IFixedWidthConverter<Types::Decimal>
{
public:
    [[nodiscard]] std::int32_t Nachkommastellen() const noexcept { return _nachkommastellen; }

    [[nodiscard]] bool CanConvertFrom() const override { return true; }
    [[nodiscard]] bool CanConvertTo() const override { return false; }
    //! Inserts "." before the last `Nachkommastellen` characters and parses the result
    //! culture-independently. ArgumentOutOfRangeException for a text shorter than the places,
    //! FormatException for one that is no number.
    [[nodiscard]] Types::Decimal From(const QString& input) const override;
    //! NotImplementedException.
    [[nodiscard]] QString To(const Types::Decimal& output, int width) const override;

protected:
    explicit DecimalConverter(std::int32_t nachkommastellen) noexcept : _nachkommastellen(nachkommastellen) {}

private:
    std::int32_t _nachkommastellen;
};

} // namespace Lumivast::Common::Parser::Converters

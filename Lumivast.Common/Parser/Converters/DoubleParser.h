#pragma once

#include "Lumivast.Common/Parser/Converters/IFixedWidthConverter.h"

#include <cstdint>

namespace Lumivast::Common::Parser::Converters {

//! A number written without its decimal point: the last `NachkommaStellen` characters are the
//! decimal places ("12345" with 2 places is 123.45).
class DoubleParser : public IFixedWidthConverter<double>
{
public:
    [[nodiscard]] std::int32_t NachkommaStellen() const noexcept { return _nachkommaStellen; }

    [[nodiscard]] bool CanConvertFrom() const override { return true; }
    [[nodiscard]] bool CanConvertTo() const override { return true; }
    //! Inserts "." before the last `NachkommaStellen` characters and reads the number with "." as
    //! its decimal point whatever the culture (in a culture whose decimal point is "," the
    //! inserted "." would read as a group separator, a hundredfold value).
    //! ArgumentOutOfRangeException for a text shorter than the places, FormatException for one
    //! that is no number.
    [[nodiscard]] double From(const QString& input) const override;
    //! The empty string.
    [[nodiscard]] QString To(const double& output, int width) const override;

protected:
    explicit DoubleParser(std::int32_t nachkommaStellen) noexcept : _nachkommaStellen(nachkommaStellen) {}

private:
    std::int32_t _nachkommaStellen;
};

} // namespace Lumivast::Common::Parser::Converters

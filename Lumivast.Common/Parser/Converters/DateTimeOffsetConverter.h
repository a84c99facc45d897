#pragma once

#include "Lumivast.Common/Parser/Converters/IFixedWidthConverter.h"
#include "Lumivast.Common/System/DateTimeOffset.h"

namespace Lumivast::Common::Parser::Converters {

//! A date written "yyyyMMdd", at midnight with the local offset; "00000000" or an empty field is
//! the zero value (the smallest date, offset zero).
class DateTimeOffsetConverter : public IFixedWidthConverter<System::DateTimeOffset>
{
public:
    [[nodiscard]] bool CanConvertFrom() const override { return true; }
    [[nodiscard]] bool CanConvertTo() const override { return true; }
    //! FormatException for any other text, or a date that does not exist.
    [[nodiscard]] System::DateTimeOffset From(const QString& input) const override;
    //! NotImplementedException.
    [[nodiscard]] QString To(const System::DateTimeOffset& output, int width) const override;

    //! The date of an exact "yyyyMMdd" text at local midnight; FormatException otherwise.
    [[nodiscard]] static System::DateTimeOffset ParseExactDate(const QString& input);
};

} // namespace Lumivast::Common::Parser::Converters

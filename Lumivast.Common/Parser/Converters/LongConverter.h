#pragma once

#include "Lumivast.Common/Parser/Converters/IFixedWidthConverter.h"

#include <cstdint>

namespace Lumivast::Common::Parser::Converters {

//! A 64-bit decimal integer; blanks around it and a leading sign are allowed.
class LongConverter : public IFixedWidthConverter<std::int64_t>
{
public:
    [[nodiscard]] bool CanConvertFrom() const override { return true; }
    [[nodiscard]] bool CanConvertTo() const override { return true; }
    //! FormatException for other text, OverflowException beyond 64 bits.
    [[nodiscard]] std::int64_t From(const QString& input) const override;
    //! The decimal text, not padded.
    [[nodiscard]] QString To(const std::int64_t& output, int width) const override;
};

} // namespace Lumivast::Common::Parser::Converters

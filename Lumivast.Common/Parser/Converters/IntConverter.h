#pragma once

#include "Lumivast.Common/Parser/Converters/IFixedWidthConverter.h"

#include <cstdint>

namespace Lumivast::Common::Parser::Converters {

//! A decimal integer; blanks around it and a leading sign are allowed.
class IntConverter : public IFixedWidthConverter<std::int32_t>
{
public:
    [[nodiscard]] bool CanConvertFrom() const override { return true; }
    [[nodiscard]] bool CanConvertTo() const override { return true; }
    //! FormatException for other text, OverflowException beyond 32 bits.
    [[nodiscard]] std::int32_t From(const QString& input) const override;
    //! The decimal text padded on the right to `width`.
    [[nodiscard]] QString To(const std::int32_t& output, int width) const override;
};

} // namespace Lumivast::Common::Parser::Converters

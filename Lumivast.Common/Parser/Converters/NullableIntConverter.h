#pragma once

#include "Lumivast.Common/Parser/Converters/IFixedWidthConverter.h"

#include <cstdint>
#include <optional>

namespace Lumivast::Common::Parser::Converters {

//! A decimal integer as IntConverter reads it, or nothing for any text it cannot read.
class NullableIntConverter : public IFixedWidthConverter<std::optional<std::int32_t>>
{
public:
    [[nodiscard]] bool CanConvertFrom() const override { return true; }
    [[nodiscard]] bool CanConvertTo() const override { return true; }
    //! Never fails.
    [[nodiscard]] std::optional<std::int32_t> From(const QString& input) const override;
    //! Nothing: the empty string (unpadded); a value: its decimal text padded on the right.
    [[nodiscard]] QString To(const std::optional<std::int32_t>& output, int width) const override;
};

} // namespace Lumivast::Common::Parser::Converters

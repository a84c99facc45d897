#pragma once

#include "Lumivast.Common/Parser/Converters/IFixedWidthConverter.h"
#include "Lumivast.Common/System/DateTimeOffset.h"

#include <optional>

namespace Lumivast::Common::Parser::Converters {

//! As DateTimeOffsetConverter, but nothing for an empty, blank or "00000000" field.
class NullableDateTimeOffsetConverter : public IFixedWidthConverter<std::optional<System::DateTimeOffset>>
{
public:
    [[nodiscard]] bool CanConvertFrom() const override { return true; }
    [[nodiscard]] bool CanConvertTo() const override { return false; }
    //! FormatException for text that is neither blank, "00000000" nor a "yyyyMMdd" date.
    [[nodiscard]] std::optional<System::DateTimeOffset> From(const QString& input) const override;
    //! NotImplementedException.
    [[nodiscard]] QString To(const std::optional<System::DateTimeOffset>& output, int width) const override;
};

} // namespace Lumivast::Common::Parser::Converters

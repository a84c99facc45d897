#pragma once

#include "Lumivast.Common/Parser/Converters/IFixedWidthConverter.h"

namespace Lumivast::Common::Parser::Converters {

//! A number in the current culture's format (QLocale()).
class DoubleConverter : public IFixedWidthConverter<double>
{
public:
    [[nodiscard]] bool CanConvertFrom() const override { return true; }
    [[nodiscard]] bool CanConvertTo() const override { return true; }
    //! FormatException for text that is no number in the current culture.
    [[nodiscard]] double From(const QString& input) const override;
    //! The shortest text that reads back as the same number, in the current culture, unpadded.
    [[nodiscard]] QString To(const double& output, int width) const override;
};

} // namespace Lumivast::Common::Parser::Converters

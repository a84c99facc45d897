#pragma once

#include "Lumivast.Common/Parser/Converters/IFixedWidthConverter.h"

namespace Lumivast::Common::Parser::Converters {

//! "1" is true, any other text false (nothing is trimmed).
class BoolConverter : public IFixedWidthConverter<bool>
{
public:
    [[nodiscard]] bool CanConvertFrom() const override { return true; }
    [[nodiscard]] bool CanConvertTo() const override { return true; }
    [[nodiscard]] bool From(const QString& input) const override;
    //! false: "0" padded on the right with blanks to `width`; true: "1" without padding.
    [[nodiscard]] QString To(const bool& output, int width) const override;
};

} // namespace Lumivast::Common::Parser::Converters

#pragma once

#include "Lumivast.Common/Parser/Converters/IFixedWidthConverter.h"

namespace Lumivast::Common::Parser::Converters {

//! The text of the field without surrounding white space.
class StringConverter : public IFixedWidthConverter<QString>
{
public:
    [[nodiscard]] bool CanConvertFrom() const override { return true; }
    [[nodiscard]] bool CanConvertTo() const override { return true; }
    [[nodiscard]] QString From(const QString& input) const override;
    //! The value (empty when it is null or only white space), padded on the right to `width`.
    [[nodiscard]] QString To(const QString& output, int width) const override;
};

} // namespace Lumivast::Common::Parser::Converters

/*
 * Trims a text field on reading and pads it on writing.
 */
#include "Lumivast.Common/Parser/Converters/StringConverter.h"

namespace Lumivast::Common::Parser::Converters {

QString StringConverter::From(const QString& input) const
{
    return input.trimmed();
}

QString StringConverter::To(const QString& output, int width) const
{
    const QString text = output.trimmed().isEmpty() ? QStringLiteral("") : output;
    // Text longer than `width` comes back whole, since leftJustified does not truncate by default.
    return text.leftJustified(width);
}

} // namespace Lumivast::Common::Parser::Converters

/*
 * Maps a flag field to bool by exact comparison, so " 1" or "01" reads as false without an error.
 */
#include "Lumivast.Common/Parser/Converters/BoolConverter.h"

namespace Lumivast::Common::Parser::Converters {

bool BoolConverter::From(const QString& input) const
{
    return input == QLatin1String("1");
}

QString BoolConverter::To(const bool& output, int width) const
{
    return output ? QStringLiteral("1") : QStringLiteral("0").leftJustified(width);
}

} // namespace Lumivast::Common::Parser::Converters

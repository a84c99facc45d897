/*
 * Reads and writes doubles in the default QLocale, so the result depends on the process's locale:
 * "1,5" is 1.5 under a German one.
 */
#include "Lumivast.Common/Parser/Converters/DoubleConverter.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QLocale>

namespace Lumivast::Common::Parser::Converters {

double DoubleConverter::From(const QString& input) const
{
    bool ok = false;
    const double value = QLocale().toDouble(input.trimmed(), &ok);
    if (!ok)
        throw System::FormatException(QStringLiteral("The input string '%1' was not in a correct format.").arg(input));
    return value;
}

QString DoubleConverter::To(const double& output, int /*width*/) const
{
    QLocale culture;
    // Otherwise 1234.5 would gain a group separator in locales that use one.
    culture.setNumberOptions(QLocale::OmitGroupSeparator);
    return culture.toString(output, 'g', QLocale::FloatingPointShortest);
}

} // namespace Lumivast::Common::Parser::Converters

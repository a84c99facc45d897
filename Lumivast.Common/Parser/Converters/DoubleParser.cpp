/*
 * Reads a double with an implied decimal point, independently of the default locale.
 */
#include "Lumivast.Common/Parser/Converters/DoubleParser.h"

#include "Lumivast.Common/Parser/detail/DecimalPoint.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QLocale>

namespace Lumivast::Common::Parser::Converters {

double DoubleParser::From(const QString& input) const
{
    const QString text = detail::InsertDecimalPoint(input, _nachkommaStellen);
    bool ok = false;
    // Trimming follows the insertion, so trailing blanks count towards the decimal places: with 2
    // places, "1234 " becomes "123.4 " and reads as 123.4.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw System::FormatException(QStringLiteral("The input string '%1' was not in a correct format.").arg(text));
    return value;
}

QString DoubleParser::To(const double& /*output*/, int /*width*/) const
{
    return QStringLiteral("");
}

} // namespace Lumivast::Common::Parser::Converters

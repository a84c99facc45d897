/*
 * Places an implied decimal point into digits by counting characters from the end, without
 * checking that they are digits.
 */
#include "Lumivast.Common/Parser/detail/DecimalPoint.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::Common::Parser::detail {

QString InsertDecimalPoint(const QString& input, std::int32_t places)
{
    // With "12345" and 2 places the index is 3, giving "123.45"; with 5 places it is 0, giving
    // ".12345".
    const qsizetype at = input.size() - places;
    if (places < 0 || at < 0)
        throw System::ArgumentOutOfRangeException(QStringLiteral("startIndex"),
                                                  QStringLiteral("startIndex must be within the bounds of the string."));
    QString text = input;
    text.insert(at, QLatin1Char('.'));
    return text;
}

} // namespace Lumivast::Common::Parser::detail

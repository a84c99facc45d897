/*
 * Reads an eight-digit date field as local midnight. From takes out the empty and all-zero fields
 * before calling ParseExactDate, which would reject both: one for its length, the other for year
 * 0.
 */
#include "Lumivast.Common/Parser/Converters/DateTimeOffsetConverter.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <algorithm>

namespace Lumivast::Common::Parser::Converters {

using System::DateTimeOffset;

namespace {

const QString ZeroDate = QStringLiteral("00000000");

// Limited to ASCII because QChar::isDigit also accepts digits of other scripts.
bool IsAsciiDigit(QChar c) noexcept
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

DateTimeOffset DateTimeOffsetConverter::ParseExactDate(const QString& input)
{
    const auto malformed = [&input] {
        return System::FormatException(
            QStringLiteral("String '%1' was not recognized as a valid DateTime.").arg(input));
    };
    // With only digits let through, the toInt calls below cannot fail, and a blank or sign inside
    // the text is rejected.
    if (input.size() != 8 || !std::all_of(input.begin(), input.end(), IsAsciiDigit))
        throw malformed();
    const int year = input.left(4).toInt();
    const int month = input.mid(4, 2).toInt();
    const int day = input.mid(6, 2).toInt();
    // The order matters: DaysInMonth is only reached with a month from 1 to 12. "20230229" passes
    // the month check and fails on the day.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > System::DateTime::DaysInMonth(year, month))
        throw malformed();
    // An unspecified clock time takes the local offset of that date.
    return DateTimeOffset(System::DateTime(year, month, day));
}

DateTimeOffset DateTimeOffsetConverter::From(const QString& input) const
{
    if (input.isEmpty() || input == ZeroDate)
        return DateTimeOffset();
    return ParseExactDate(input);
}

QString DateTimeOffsetConverter::To(const DateTimeOffset& /*output*/, int /*width*/) const
{
    throw System::NotImplementedException();
}

} // namespace Lumivast::Common::Parser::Converters

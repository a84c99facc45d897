/*
 * Turns date-times into text and ISO-8601 text back into date-times. On the way out, Format
 * expands an empty or one-letter format to a custom pattern, and FormatCustom walks that pattern
 * token by token, appending to one result string. The optional fixed offset decides whether zone
 * tokens print a DateTimeOffset's own offset or follow the kind of the DateTime. On the way in,
 * ParseIsoParts splits the text into clock ticks and zone, and ParseIso turns these into a
 * DateTime; DateTimeOffset starts from the same parts. Malformed formats and texts end in
 * FormatException.
 */
#include "Lumivast.Common/System/DateTime.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QRegularExpression>

#include <array>

// Text forms of DateTime (and of DateTimeOffset, which formats through it): custom and standard
// format strings with the invariant culture's names and separators, and ISO-8601.

namespace Lumivast::Common::System {

namespace {

// Indexed by DayOfWeek(), so Sunday must stay first.
constexpr std::array<const char*, 7> DayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> AbbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed",
                                                            "Thu", "Fri", "Sat"};
// Indexed by Month() - 1, because months count from 1.
constexpr std::array<const char*, 12> MonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 12> AbbreviatedMonthNames = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// One tick is 100 ns, so a second has seven decimal digits. Formatting rejects longer runs of f or
// F, and parsing pads fractions to this width.
constexpr int MaxFractionDigits = 7;

[[noreturn]] void ThrowBadFormat()
{
    throw FormatException(QStringLiteral("Input string was not in a correct format."));
}

// The value in at least `digits` digits, zero-padded.
QString Digits(qint64 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}

// How often the character at `pos` repeats from there.
int RepeatCount(QStringView format, qsizetype pos)
{
    const QChar ch = format[pos];
    qsizetype end = pos + 1;
    while (end < format.size() && format[end] == ch)
        ++end;
    return int(end - pos);
}

// Appends a quoted literal starting at the quote at `pos`; returns its length with the quotes.
qsizetype AppendQuoted(QStringView format, qsizetype pos, QString& result)
{
    // Either quote character can open a literal, and just the same one closes it, so the other
    // kind may stand inside as ordinary text.
    const QChar quote = format[pos];
    qsizetype i = pos + 1;
    while (i < format.size()) {
        const QChar ch = format[i++];
        // i is already past the closing quote, so the length covers both quotes: for 'T' it is 3.
        if (ch == quote)
            return i - pos;
        // A backslash makes the next character literal, even the closing quote. One at the very
        // end has nothing to escape.
        if (ch == QLatin1Char('\\')) {
            if (i >= format.size())
                ThrowBadFormat();
            result += format[i++];
        } else {
            result += ch;
        }
    }
    throw FormatException(
        QStringLiteral("Cannot find a matching quote character for the character '%1'.").arg(quote));
}

// Writes sign and offset for z, zz, zzz and K. An offset of -5:30 gives "-5" for length 1, "-05"
// for length 2 and "-05:30" from length 3 on or with roundTrip. The two short forms drop the
// minutes.
void AppendOffset(QString& result, std::int64_t offsetTicks, int tokenLength, bool roundTrip)
{
    result += offsetTicks < 0 ? QLatin1Char('-') : QLatin1Char('+');
    // The sign is written first and the split works on the magnitude, so hours and minutes both
    // come out non-negative and -0:30 still shows its minus.
    const std::int64_t magnitude = offsetTicks < 0 ? -offsetTicks : offsetTicks;
    const std::int64_t hours = magnitude / TimeSpan::TicksPerHour;
    const std::int64_t minutes = magnitude / TimeSpan::TicksPerMinute % 60;
    if (roundTrip || tokenLength >= 3) {
        result += Digits(hours, 2) + QLatin1Char(':') + Digits(minutes, 2);
    } else {
        result += Digits(hours, tokenLength);
    }
}

// The custom format engine. `clock` is the time shown; `fixedOffset` the offset of a
// DateTimeOffset, or none for a DateTime, whose K and z follow its kind.
QString FormatCustom(const DateTime& clock, QStringView format, std::optional<TimeSpan> fixedOffset)
{
    QString result;
    result.reserve(format.size() + 8);
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar ch = format[i];
        // Characters to skip after this token. Cases that read a run or a literal overwrite it;
        // the others consume one character, so "KK" prints the zone twice.
        qsizetype length = 1;
        switch (ch.unicode()) {
        case 'g':
            length = RepeatCount(format, i);
            result += QStringLiteral("A.D.");
            break;
        case 'h': {
            length = RepeatCount(format, i);
            // Midnight and noon both leave 0 here and are shown as 12; 15:00 gives 3.
            const int hour = clock.Hour() % 12;
            result += Digits(hour == 0 ? 12 : hour, length <= 2 ? int(length) : 2);
            break;
        }
        case 'H':
            length = RepeatCount(format, i);
            result += Digits(clock.Hour(), length <= 2 ? int(length) : 2);
            break;
        case 'm':
            length = RepeatCount(format, i);
            result += Digits(clock.Minute(), length <= 2 ? int(length) : 2);
            break;
        case 's':
            length = RepeatCount(format, i);
            result += Digits(clock.Second(), length <= 2 ? int(length) : 2);
            break;
        case 'f':
        case 'F': {
            length = RepeatCount(format, i);
            // More digits than a tick can express is an error, whereas longer runs of h, H, m or s
            // are merely treated as two.
            if (length > MaxFractionDigits)
                ThrowBadFormat();
            std::int64_t fraction = clock.Ticks() % TimeSpan::TicksPerSecond;
            // Drops the digits that were not asked for, truncating instead of rounding: 1234567
            // ticks with "fff" become 123.
            for (qsizetype k = length; k < MaxFractionDigits; ++k)
                fraction /= 10;
            if (ch == QLatin1Char('f')) {
                result += Digits(fraction, int(length));
                break;
            }
            // F omits trailing zeros, and digits shrinks along with the value so that leading
            // zeros survive. For 0.05 s, "FFF" starts from 50 with 3 digits and ends at 5 with 2
            // digits, which prints "05".
            int digits = int(length);
            while (digits > 0 && fraction % 10 == 0) {
                fraction /= 10;
                --digits;
            }
            if (digits > 0)
                result += Digits(fraction, digits);
            else if (result.endsWith(QLatin1Char('.')))
                result.chop(1); // no fraction, so no decimal point either
            break;
        }
        case 't': {
            length = RepeatCount(format, i);
            const QString designator = clock.Hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            result += length == 1 ? designator.left(1) : designator;
            break;
        }
        case 'd':
            length = RepeatCount(format, i);
            // One or two letters give the day of the month, three the short weekday name and four
            // or more the full name.
            if (length <= 2)
                result += Digits(clock.Day(), int(length));
            else
                result += QLatin1String(length == 3 ? AbbreviatedDayNames[std::size_t(clock.DayOfWeek())]
                                                    : DayNames[std::size_t(clock.DayOfWeek())]);
            break;
        case 'M':
            length = RepeatCount(format, i);
            if (length <= 2)
                result += Digits(clock.Month(), int(length));
            else
                result += QLatin1String(length == 3 ? AbbreviatedMonthNames[std::size_t(clock.Month() - 1)]
                                                    : MonthNames[std::size_t(clock.Month() - 1)]);
            break;
        case 'y':
            length = RepeatCount(format, i);
            // Up to two letters show the year within its century, so 2005 gives "5" or "05".
            // Longer runs set a minimum width that never cuts the year: "yyy" shows 2005 whole and
            // "yyyyy" shows 02005.
            result += length <= 2 ? Digits(clock.Year() % 100, int(length)) : Digits(clock.Year(), int(length));
            break;
        case 'z': {
            length = RepeatCount(format, i);
            // Stays zero for a UTC DateTime, which prints "+0", "+00" or "+00:00". An unspecified
            // time gets the local offset here, although K prints nothing for it.
            std::int64_t offset = 0;
            if (fixedOffset)
                offset = fixedOffset->Ticks();
            else if (clock.Kind() != DateTimeKind::Utc)
                offset = DateTime::LocalUtcOffset(clock).Ticks();
            AppendOffset(result, offset, int(length), false);
            break;
        }
        case 'K':
            // The fixed offset comes before the kind, so a DateTimeOffset at zero prints "+00:00"
            // and not "Z".
            if (fixedOffset)
                AppendOffset(result, fixedOffset->Ticks(), 3, true);
            else if (clock.Kind() == DateTimeKind::Utc)
                result += QLatin1Char('Z');
            else if (clock.Kind() == DateTimeKind::Local)
                AppendOffset(result, DateTime::LocalUtcOffset(clock).Ticks(), 3, true);
            break;
        case ':':
            result += QLatin1Char(':');
            break;
        case '/':
            result += QLatin1Char('/');
            break;
        case '\'':
        case '"':
            length = AppendQuoted(format, i, result);
            break;
        case '%':
            // "%d" is the custom specifier d alone, not the standard format "d".
            if (i + 1 >= format.size() || format[i + 1] == QLatin1Char('%'))
                ThrowBadFormat();
            // The recursive call sees a single character, so the specifier stands alone whatever
            // follows: on the 5th, "%dd" prints "5" for the first d and "5" again for the second.
            // Having refused "%%" above, this goes one level deep.
            result += FormatCustom(clock, format.mid(i + 1, 1), fixedOffset);
            length = 2;
            break;
        case '\\':
            if (i + 1 >= format.size())
                ThrowBadFormat();
            result += format[i + 1];
            length = 2;
            break;
        // Anything that is not a specifier is copied as it is, such as spaces, hyphens or the
        // letter T.
        default:
            result += ch;
            break;
        }
        i += length;
    }
    return result;
}

} // namespace

// Chooses the pattern and leaves the output to FormatCustom. An empty or null format gives the
// general form, followed by the offset if there is one.
QString DateTime::Format(const DateTime& clock, const QString& format, std::optional<TimeSpan> fixedOffset)
{
    if (format.isEmpty())
        return FormatCustom(clock,
                            fixedOffset ? u"MM/dd/yyyy HH:mm:ss zzz" : u"MM/dd/yyyy HH:mm:ss",
                            fixedOffset);
    // Two or more characters are a custom pattern. A single character is looked up as a standard
    // format below, and an unknown one throws.
    if (format.size() > 1)
        return FormatCustom(clock, format, fixedOffset);

    // The standard formats of the invariant culture.
    switch (format[0].unicode()) {
    case 'd':
        return FormatCustom(clock, u"MM/dd/yyyy", fixedOffset);
    case 'D':
        return FormatCustom(clock, u"dddd, dd MMMM yyyy", fixedOffset);
    case 'f':
        return FormatCustom(clock, u"dddd, dd MMMM yyyy HH:mm", fixedOffset);
    case 'F':
        return FormatCustom(clock, u"dddd, dd MMMM yyyy HH:mm:ss", fixedOffset);
    case 'g':
        return FormatCustom(clock, u"MM/dd/yyyy HH:mm", fixedOffset);
    case 'G':
        return FormatCustom(clock, u"MM/dd/yyyy HH:mm:ss", fixedOffset);
    case 'm':
    case 'M':
        return FormatCustom(clock, u"MMMM dd", fixedOffset);
    // Seven f digits keep every tick, and the zone part lets ParseIso read the text back: K
    // follows the kind, zzz prints the fixed offset.
    case 'o':
    case 'O':
        return FormatCustom(clock,
                            fixedOffset ? u"yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffzzz"
                                        : u"yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK",
                            fixedOffset);
    case 'r':
    case 'R': {
        // Always shown in UTC.
        const DateTime utc = fixedOffset ? clock.Subtract(*fixedOffset)
                             : clock.Kind() == DateTimeKind::Local ? clock.ToUniversalTime()
                                                                   : clock;
        // The time is already shifted, so no offset is passed on. GMT is quoted because its M
        // would otherwise print the month. An unspecified time gets here unchanged, whereas "U"
        // converts it as local time.
        return FormatCustom(utc, u"ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", std::nullopt);
    }
    case 's':
        return FormatCustom(clock, u"yyyy'-'MM'-'dd'T'HH':'mm':'ss", fixedOffset);
    case 't':
        return FormatCustom(clock, u"HH:mm", fixedOffset);
    case 'T':
        return FormatCustom(clock, u"HH:mm:ss", fixedOffset);
    case 'u':
        // A DateTime is shown as it is; a DateTimeOffset in UTC.
        return FormatCustom(fixedOffset ? clock.Subtract(*fixedOffset) : clock,
                            u"yyyy'-'MM'-'dd HH':'mm':'ss'Z'", std::nullopt);
    case 'U':
        if (fixedOffset)
            ThrowBadFormat();
        return FormatCustom(clock.ToUniversalTime(), u"dddd, dd MMMM yyyy HH:mm:ss", std::nullopt);
    case 'y':
    case 'Y':
        return FormatCustom(clock, u"yyyy MMMM", fixedOffset);
    default:
        ThrowBadFormat();
    }
}

QString DateTime::ToString(const QString& format) const
{
    return Format(*this, format, std::nullopt);
}

QString DateTime::ToString() const
{
    return Format(*this, QString(), std::nullopt);
}

QString DateTime::ToIsoString() const
{
    return Format(*this, QStringLiteral("o"), std::nullopt);
}

// Splits the text without converting anything, so clockTicks is the time as written and the zone
// is reported beside it. Group 8 holds the zone, which may also follow a bare date.
DateTime::IsoParts DateTime::ParseIsoParts(const QString& text)
{
    // [0-9], not \d: \d would accept digits of other scripts, which toInt() does not read.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([0-9]{4})-([0-9]{2})-([0-9]{2})(?:[T ]([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:[.,]([0-9]{1,7})[0-9]*)?)?)?(Z|[+-][0-9]{2}(?::?[0-9]{2})?)?$)"));
    const auto fail = [&]() -> IsoParts {
        throw FormatException(QStringLiteral("String '%1' was not recognized as a valid DateTime.").arg(text));
    };
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return fail();
    // A group that took no part in the match reads as 0, so a date alone means midnight and a
    // missing second means :00.
    const auto number = [&](int group) { return match.captured(group).toInt(); };

    IsoParts parts;
    try {
        // The pattern checks the shape alone; the constructor rejects dates such as 2023-02-30,
        // and its exception is turned into the parser's own.
        parts.clockTicks = DateTime(number(1), number(2), number(3), number(4), number(5), number(6)).Ticks();
    } catch (const ArgumentOutOfRangeException&) {
        return fail();
    }
    const QString fraction = match.captured(7);
    // Padding on the right turns the digits into ticks: "5" becomes 5000000, half a second. Digits
    // past the seventh match but are not captured, so they are cut off. The largest fraction,
    // 9999999, added to the last second of 9999 gives exactly MaxTicks.
    if (!fraction.isEmpty())
        parts.clockTicks += fraction.leftJustified(MaxFractionDigits, QLatin1Char('0')).toLongLong();

    const QString zone = match.captured(8);
    if (zone == QLatin1String("Z")) {
        parts.utc = true;
    } else if (!zone.isEmpty()) {
        QString digits = zone.mid(1);
        // Without the colon, "+05:30" and "+0530" both become "0530", and "+05" leaves no minutes
        // to read.
        digits.remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() > 2 ? digits.mid(2).toInt() : 0;
        // 14:00 is the last offset accepted; 14:01 passes the first two tests and fails the third.
        if (hours > 14 || minutes > 59 || hours * 60 + minutes > 14 * 60)
            return fail();
        // The sign applies to the whole sum, so "-05:30" is -330 minutes.
        parts.offsetMinutes = (zone[0] == QLatin1Char('-') ? -1 : 1) * (hours * 60 + minutes);
    }
    return parts;
}

DateTime DateTime::ParseIso(const QString& text)
{
    const IsoParts parts = ParseIsoParts(text);
    if (parts.utc)
        return DateTime(parts.clockTicks, DateTimeKind::Utc);
    if (!parts.offsetMinutes)
        return DateTime(parts.clockTicks);
    // An offset is ahead of UTC when positive, so it is subtracted: 00:30 at +02:00 is 22:30 UTC
    // on the day before.
    const std::int64_t utc = parts.clockTicks - *parts.offsetMinutes * TimeSpan::TicksPerMinute;
    // Tested before constructing the DateTime, which would throw ArgumentOutOfRangeException
    // instead. 0001-01-01T00:00+01:00 ends here, because its UTC instant lies before MinTicks.
    if (utc < MinTicks || utc > MaxTicks)
        throw FormatException(QStringLiteral("String '%1' was not recognized as a valid DateTime.").arg(text));
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

} // namespace Lumivast::Common::System

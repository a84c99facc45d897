/*
 * Converts scalar values to and from QJsonValue; a reader that meets JSON it cannot use throws a
 * FormatException naming the value's path. Several readers take more forms than the writers
 * produce: numbers and booleans may come as text, and a time span as a count of ticks. Integers
 * pass one exactness test, so a fraction is an error and is not rounded. Where JSON numbers fall
 * short, as for large unsigned values and non-finite doubles, the writers use text that the
 * matching readers take back.
 */
#include "Lumivast.Common/Serializing/Json/detail/JsonScalars.h"

#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

namespace Lumivast::Common::Serializing::Json::detail {

using System::DateTime;
using System::DateTimeKind;
using System::FormatException;
using System::TimeSpan;

namespace {

// Texts are cut in error messages: they may be long, and a message ends up in logs.
constexpr qsizetype MaxQuotedText = 32;

// The integer a JSON number holds exactly, if any. Qt keeps integral JSON numbers as 64-bit
// integers, so this is exact over the whole range.
bool ExactInteger(const QJsonValue& json, std::int64_t& value)
{
    // toInteger returns its argument when the JSON is not an exact 64-bit integer, so two
    // different defaults expose that case: 1.5 gives 0 and then 1, while 7 gives 7 twice. On
    // failure value holds 0 and means nothing.
    value = json.toInteger(0);
    return value == json.toInteger(1);
}

QString DescribeFound(const QJsonValue& json)
{
    switch (json.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return json.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        std::int64_t integer = 0;
        if (ExactInteger(json, integer))
            return QString::number(integer);
        return QString::number(json.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::String: {
        const QString text = json.toString();
        if (text.size() <= MaxQuotedText)
            return QLatin1Char('"') + text + QLatin1Char('"');
        return QLatin1Char('"') + text.left(MaxQuotedText) + QStringLiteral("...\"");
    }
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

[[noreturn]] void ThrowOutOfRange(const JsonPath& path, std::int64_t min, std::uint64_t max,
                                  const QJsonValue& found)
{
    ThrowUnexpected(path, QStringLiteral("an integer from %1 to %2").arg(min).arg(max), found);
}

bool IsHex(QStringView text)
{
    // An empty view passes too, so callers check the length first.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

} // namespace

void ThrowUnexpected(const JsonPath& path, const QString& expected, const QJsonValue& found)
{
    // All texts go in through one arg call. With chained calls, a "%3" inside the path or the
    // expected text would be taken for a placeholder.
    throw FormatException(QStringLiteral("Invalid JSON at '%1': expected %2, found %3.")
                              .arg(path.ToString(), expected, DescribeFound(found)));
}

void ThrowMissingKey(const JsonPath& path)
{
    throw FormatException(
        QStringLiteral("Invalid JSON at '%1': the key is required but missing.").arg(path.ToString()));
}

void ThrowNullKey(const JsonPath& path)
{
    throw FormatException(QStringLiteral("Invalid JSON at '%1': the key requires a value, found null.")
                              .arg(path.ToString()));
}

void ThrowNullWrite(const JsonPath& path)
{
    throw FormatException(
        QStringLiteral("Cannot write JSON at '%1': the key requires a value, but it is null.")
            .arg(path.ToString()));
}

void RethrowWithPath(const JsonPath& path, const FormatException& error)
{
    // Call this while the error is being handled: std::current_exception is null outside a catch
    // block, and the new exception would then carry no cause.
    throw FormatException(QStringLiteral("Invalid JSON at '%1': %2").arg(path.ToString(), error.Message()),
                          std::current_exception());
}

bool ReadBool(const QJsonValue& json, const JsonPath& path)
{
    if (json.isBool())
        return json.toBool();
    // Servers that keep flags in integer columns send 0 and 1.
    if (std::int64_t integer = 0; json.isDouble() && ExactInteger(json, integer)
                                  && (integer == 0 || integer == 1))
        return integer == 1;
    // The text must match whole, in any letter case but without trimming, so "1" and " true" end
    // in the error below, as the number 2 does.
    if (json.isString()) {
        const QString text = json.toString();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    ThrowUnexpected(path, QStringLiteral("a boolean"), json);
}

// Takes a JSON number or decimal text and applies the caller's range to both at the end: for -128
// to 127, 200 and "200" fail with the same expectation. max must not be negative, because the
// message prints it as unsigned.
std::int64_t ReadSigned(const QJsonValue& json, const JsonPath& path, std::int64_t min,
                        std::int64_t max)
{
    std::int64_t value = 0;
    if (json.isDouble()) {
        if (!ExactInteger(json, value)) {
            // A whole number that failed the exact test lies outside 64 bits, so 1e20 is reported
            // as out of range and 1.5 as not an integer.
            const double number = json.toDouble();
            if (std::isfinite(number) && number == std::trunc(number))
                ThrowOutOfRange(path, min, std::uint64_t(max), json);
            ThrowUnexpected(path, QStringLiteral("an integer"), json);
        }
    } else if (json.isString()) {
        bool ok = false;
        value = QStringView(json.toString()).trimmed().toLongLong(&ok, 10);
        if (!ok)
            ThrowUnexpected(path, QStringLiteral("an integer"), json);
    } else {
        ThrowUnexpected(path, QStringLiteral("an integer"), json);
    }
    if (value < min || value > max)
        ThrowOutOfRange(path, min, std::uint64_t(max), json);
    return value;
}

// Works like ReadSigned with a lower bound of zero. The number branch goes through a signed
// integer, so values above 9223372036854775807 are accepted only as text, the form WriteUnsigned
// gives them.
std::uint64_t ReadUnsigned(const QJsonValue& json, const JsonPath& path, std::uint64_t max)
{
    std::uint64_t value = 0;
    if (json.isDouble()) {
        std::int64_t integer = 0;
        if (!ExactInteger(json, integer)) {
            const double number = json.toDouble();
            if (std::isfinite(number) && number == std::trunc(number))
                ThrowOutOfRange(path, 0, max, json);
            ThrowUnexpected(path, QStringLiteral("an integer"), json);
        }
        // This must come before the cast, which would turn -1 into 18446744073709551615.
        if (integer < 0)
            ThrowOutOfRange(path, 0, max, json);
        value = std::uint64_t(integer);
    } else if (json.isString()) {
        const QString text = json.toString().trimmed();
        bool ok = false;
        value = text.toULongLong(&ok, 10);
        if (!ok) {
            // "-5" is a number, only out of range.
            (void)text.toLongLong(&ok, 10);
            if (ok)
                ThrowOutOfRange(path, 0, max, json);
            ThrowUnexpected(path, QStringLiteral("an integer"), json);
        }
    } else {
        ThrowUnexpected(path, QStringLiteral("an integer"), json);
    }
    if (value > max)
        ThrowOutOfRange(path, 0, max, json);
    return value;
}

QJsonValue WriteUnsigned(std::uint64_t value)
{
    // Above the signed range a JSON number would not survive Qt's reader; text keeps it exact.
    if (value <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return QJsonValue(qint64(value));
    return QJsonValue(QString::number(value));
}

double ReadDouble(const QJsonValue& json, const JsonPath& path)
{
    if (json.isDouble())
        return json.toDouble();
    if (json.isString()) {
        const QString text = json.toString();
        if (text == QLatin1String("NaN"))
            return std::numeric_limits<double>::quiet_NaN();
        if (text == QLatin1String("Infinity"))
            return std::numeric_limits<double>::infinity();
        if (text == QLatin1String("-Infinity"))
            return -std::numeric_limits<double>::infinity();
        bool ok = false;
        // Qt also parses spellings such as "inf" and "nan"; the finite test below turns them away,
        // so text yields a non-finite value only through the three names above.
        const double number = QStringView(text).trimmed().toDouble(&ok);
        if (ok && std::isfinite(number))
            return number;
    }
    ThrowUnexpected(path, QStringLiteral("a number"), json);
}

float ReadFloat(const QJsonValue& json, const JsonPath& path)
{
    // Beyond this a double rounds to an infinite float; below it, to at most the largest float.
    constexpr double overflow = 0x1.ffffffp+127;
    const double number = ReadDouble(json, path);
    // NaN and the infinities skip this test and convert as they are. The bound lies halfway
    // between the largest float and 2^128, and a tie rounds to infinity, so the bound itself is
    // refused too.
    if (std::isfinite(number) && std::abs(number) >= overflow)
        ThrowUnexpected(path, QStringLiteral("a 32-bit floating-point number"), json);
    return static_cast<float>(number);
}

QJsonValue WriteDouble(double value)
{
    // JSON has no form for these; the texts are the ones ReadDouble accepts.
    if (std::isnan(value))
        return QJsonValue(QStringLiteral("NaN"));
    if (std::isinf(value))
        return QJsonValue(value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity"));
    return QJsonValue(value);
}

QJsonValue WriteFloat(float value)
{
    if (!std::isfinite(value))
        return WriteDouble(double(value));
    // The shortest text that reads back as this float ("0.1"), not the double nearest to the
    // float (0.10000000149011612).
    char text[32];
    // to_chars adds no terminating zero, so the parse below must stop at written.ptr. The float
    // 0.1 becomes "0.1" and then the double 0.1.
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    double number = double(value);
    std::from_chars(std::begin(text), written.ptr, number);
    return QJsonValue(number);
}

// Null becomes a null string, which WriteString turns back into null. Numbers become decimal text,
// so 3.0 reads as "3" and 12.5 as "12.5"; booleans, arrays and objects are errors.
QString ReadString(const QJsonValue& json, const JsonPath& path)
{
    switch (json.type()) {
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Null:
        return QString();
    case QJsonValue::Double: {
        // A text column that the server keeps as a number ("value": 12.5).
        std::int64_t integer = 0;
        if (ExactInteger(json, integer))
            return QString::number(integer);
        return QString::number(json.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    default:
        ThrowUnexpected(path, QStringLiteral("a string"), json);
    }
}

QJsonValue WriteString(const QString& value)
{
    // Null and empty strings stay apart: the first is written as null, the second as "".
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

QByteArray ReadBytes(const QJsonValue& json, const JsonPath& path)
{
    if (json.isNull())
        return QByteArray();
    if (json.isString()) {
        const QString text = json.toString();
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            // Without the abort option Qt skips characters outside the base64 alphabet, and
            // damaged text would decode to wrong bytes unnoticed.
            auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
            if (decoded) {
                // "" is empty bytes, not null.
                return decoded.decoded.isNull() ? QByteArray("") : std::move(decoded.decoded);
            }
        }
    }
    ThrowUnexpected(path, QStringLiteral("base64 text"), json);
}

QJsonValue WriteBytes(const QByteArray& value)
{
    if (value.isNull())
        return QJsonValue(QJsonValue::Null);
    return QJsonValue(QString::fromLatin1(value.toBase64()));
}

// Accepts 32 hex digits, the hyphenated form of 36 characters, and that form in braces. The layout
// is checked here because QUuid::fromString answers malformed text with a null UUID, which would
// pass for a value that was sent.
QUuid ReadUuid(const QJsonValue& json, const JsonPath& path)
{
    if (json.isString()) {
        const QString string = json.toString();
        QStringView text(string);
        if (text.size() == 38 && text.front() == u'{' && text.back() == u'}')
            text = text.mid(1, 36);
        if (text.size() == 32 && IsHex(text)) {
            const QString hyphenated = QStringLiteral("%1-%2-%3-%4-%5")
                                           .arg(text.left(8), text.mid(8, 4), text.mid(12, 4),
                                                text.mid(16, 4), text.mid(20));
            return QUuid::fromString(hyphenated);
        }
        if (text.size() == 36 && text[8] == u'-' && text[13] == u'-' && text[18] == u'-'
            && text[23] == u'-' && IsHex(text.left(8)) && IsHex(text.mid(9, 4))
            && IsHex(text.mid(14, 4)) && IsHex(text.mid(19, 4)) && IsHex(text.mid(24)))
            return QUuid::fromString(text);
    }
    ThrowUnexpected(path, QStringLiteral("a UUID"), json);
}

QJsonValue WriteUuid(const QUuid& value)
{
    return QJsonValue(value.toString(QUuid::WithoutBraces));
}

DateTime ReadDateTime(const QJsonValue& json, const JsonPath& path)
{
    if (json.isString()) {
        // The parser's own error is dropped so that the one thrown below can name the path and
        // quote the text found.
        try {
            return DateTime::ParseIso(json.toString());
        } catch (const FormatException&) {
        }
    }
    ThrowUnexpected(path, QStringLiteral("a date-time"), json);
}

QJsonValue WriteDateTime(const DateTime& value)
{
    QString text = value.ToIsoString();
    // A local time carries its offset, so it reads back as the same instant anywhere.
    const bool hasZone = text.endsWith(QLatin1Char('Z'))
                         || (text.size() > 6 && text[text.size() - 3] == u':'
                             && (text[text.size() - 6] == u'+' || text[text.size() - 6] == u'-'));
    // A time ending in "12:30:00" does not count as zoned: its third character from the end is a
    // colon, but the sixth is a colon too, not a sign.
    if (value.Kind() == DateTimeKind::Local && !hasZone) {
        // Local ticks minus UTC ticks give the offset, positive when local time is ahead. For
        // minus 210 minutes the sign is taken from the offset, and 210 / 60 and 210 % 60 then give
        // "-03:30".
        const std::int64_t offset = value.Ticks() - value.ToUniversalTime().Ticks();
        const std::int64_t minutes = (offset < 0 ? -offset : offset) / TimeSpan::TicksPerMinute;
        text += QStringLiteral("%1%2:%3")
                    .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                    .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                    .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    return QJsonValue(text);
}

TimeSpan ReadTimeSpan(const QJsonValue& json, const JsonPath& path)
{
    if (json.isDouble())
        return TimeSpan(ReadSigned(json, path, std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max()));
    TimeSpan value;
    if (json.isString() && ParseTimeSpan(json.toString(), value))
        return value;
    ThrowUnexpected(path, QStringLiteral("a time span"), json);
}

QJsonValue WriteTimeSpan(const TimeSpan& value)
{
    return QJsonValue(FormatTimeSpan(value));
}

// Leaves out a day part or fraction that is zero. Minus one day, two hours, three minutes and four
// seconds gives "-1.02:03:04", and zero gives "00:00:00".
QString FormatTimeSpan(const TimeSpan& value)
{
    const std::int64_t ticks = value.Ticks();
    // The magnitude in unsigned arithmetic: -MinValue does not fit a signed 64-bit integer.
    const std::uint64_t magnitude = ticks < 0 ? std::uint64_t(0) - std::uint64_t(ticks)
                                              : std::uint64_t(ticks);
    const auto perDay = std::uint64_t(TimeSpan::TicksPerDay);
    const std::uint64_t days = magnitude / perDay;
    const std::uint64_t ofDay = magnitude % perDay;
    const std::uint64_t fraction = ofDay % std::uint64_t(TimeSpan::TicksPerSecond);
    const std::uint64_t seconds = ofDay / std::uint64_t(TimeSpan::TicksPerSecond);
    QString text;
    if (ticks < 0)
        text += QLatin1Char('-');
    if (days > 0)
        text += QString::number(days) + QLatin1Char('.');
    text += QStringLiteral("%1:%2:%3")
                .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // The padding keeps the place value: 5000 ticks print as ".0005000", since ".5000" would read
    // back as 5000000 ticks.
    if (fraction > 0)
        text += QStringLiteral(".%1").arg(fraction, 7, 10, QLatin1Char('0'));
    return text;
}

// Reads what FormatTimeSpan writes, and also one-digit hours and shorter fractions. It returns
// false for text of another form or out of range, and assigns value only on success.
bool ParseTimeSpan(QStringView text, TimeSpan& value)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(-)?(?:(\d{1,8})\.)?(\d{1,2}):(\d{2}):(\d{2})(?:\.(\d{1,7}))?$)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const std::uint64_t days = match.capturedView(2).toULongLong();
    const std::uint64_t hours = match.capturedView(3).toULongLong();
    const std::uint64_t minutes = match.capturedView(4).toULongLong();
    const std::uint64_t seconds = match.capturedView(5).toULongLong();
    const QStringView fractionText = match.capturedView(6);
    // The digits are padded on the right to seven, so ".5" becomes 5000000 ticks and not 5.
    const std::uint64_t fraction =
        fractionText.isEmpty() ? 0 : fractionText.toString().leftJustified(7, QLatin1Char('0')).toULongLong();
    constexpr std::uint64_t maxDays = std::uint64_t(std::numeric_limits<std::int64_t>::max())
                                      / std::uint64_t(TimeSpan::TicksPerDay);
    // Bounding the days here keeps the sum below from wrapping: the day part stays within the
    // signed maximum, and the rest adds less than a day.
    if (hours > 23 || minutes > 59 || seconds > 59 || days > maxDays)
        return false;
    const std::uint64_t magnitude = days * std::uint64_t(TimeSpan::TicksPerDay)
                                    + hours * std::uint64_t(TimeSpan::TicksPerHour)
                                    + minutes * std::uint64_t(TimeSpan::TicksPerMinute)
                                    + seconds * std::uint64_t(TimeSpan::TicksPerSecond) + fraction;
    constexpr auto maxPositive = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    if (match.capturedView(1).isEmpty()) {
        if (magnitude > maxPositive)
            return false;
        value = TimeSpan(std::int64_t(magnitude));
    } else {
        // The negative side reaches one tick further than the positive. That magnitude,
        // 9223372036854775808, does not fit the signed type before negation, so the minimum is
        // given directly.
        if (magnitude > maxPositive + 1)
            return false;
        value = TimeSpan(magnitude == maxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                                      : -std::int64_t(magnitude));
    }
    return true;
}

} // namespace Lumivast::Common::Serializing::Json::detail

/*
 * Converts a stored value to whichever type a caller asks for. Each reader switches on the kind
 * held: a matching kind is returned as it is, text goes through the parsers here, and the
 * remaining kinds mostly fall through to ToInt64 or ToText. The numeric readers answer 0 for text
 * they cannot read, whereas TimeSpanFromText throws, so ToTimeSpan can throw as well.
 * TimeSpanToText and TimeSpanFromText are two halves of one format and must change together. The
 * GUID conversions at the end build on the same factories and readers.
 */
#include "Lumivast.Common.Sqlite/Database/SqlValue.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <cmath>
#include <limits>

namespace Lumivast::Common::Sqlite::Database {

using System::DateTime;
using System::TimeSpan;

namespace {

std::int64_t SaturatingCast(double value) noexcept
{
    // A cast of NaN or of an out-of-range double is undefined behaviour: check first.
    if (std::isnan(value))
        return 0;
    // 2^63 is exact as a double, but the largest 64-bit integer, one less, is not, so the upper
    // test must use >=.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (value >= limit)
        return std::numeric_limits<std::int64_t>::max();
    // -2^63 is itself a valid result, hence the strict comparison here.
    if (value < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

//! SQLite's reading of text as a number: the longest numeric prefix, 0 when there is none.
double ParseNumericPrefix(const QString& text, bool* isInteger)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // Text that is an integer as a whole is settled here; anything else, such as "12.9kg", goes on
    // to the prefix scan.
    const qlonglong asInteger = trimmed.toLongLong(&ok);
    if (ok) {
        *isInteger = true;
        return static_cast<double>(asInteger);
    }
    *isInteger = false;
    qsizetype end = 0;
    const qsizetype length = trimmed.size();
    if (end < length && (trimmed[end] == QLatin1Char('+') || trimmed[end] == QLatin1Char('-')))
        ++end;
    // isDigit also accepts digits of other scripts; the bound of 128 keeps the scan to ASCII 0-9.
    while (end < length && trimmed[end].isDigit() && trimmed[end].unicode() < 128)
        ++end;
    if (end < length && trimmed[end] == QLatin1Char('.')) {
        ++end;
        while (end < length && trimmed[end].isDigit() && trimmed[end].unicode() < 128)
            ++end;
    }
    if (end < length && (trimmed[end] == QLatin1Char('e') || trimmed[end] == QLatin1Char('E'))) {
        qsizetype exponentEnd = end + 1;
        if (exponentEnd < length
            && (trimmed[exponentEnd] == QLatin1Char('+') || trimmed[exponentEnd] == QLatin1Char('-')))
            ++exponentEnd;
        const qsizetype digitsStart = exponentEnd;
        while (exponentEnd < length && trimmed[exponentEnd].isDigit()
               && trimmed[exponentEnd].unicode() < 128)
            ++exponentEnd;
        // The exponent joins the prefix only when it has digits, so "12e" and "12e+" both read as
        // 12 and not as a failed parse.
        if (exponentEnd > digitsStart)
            end = exponentEnd;
    }
    // With no digits in the prefix, as for "abc", "-" or ".", the parse fails and the result is 0.
    const double value = trimmed.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

SqlValue SqlValue::Text(QString value)
{
    if (value.isNull())
        return SqlValue();
    return SqlValue(Storage(std::move(value)));
}

SqlValue SqlValue::Blob(QByteArray value)
{
    if (value.isNull())
        return SqlValue();
    return SqlValue(Storage(std::move(value)));
}

std::int64_t SqlValue::ToInt64() const
{
    switch (GetKind()) {
    case Kind::Null:
    case Kind::Blob:
        return 0;
    case Kind::Integer:
        return AsInteger();
    case Kind::Real:
        return SaturatingCast(AsReal());
    case Kind::Text: {
        bool ok = false;
        // Integers are parsed directly because the detour through double is exact only up to 2^53:
        // 9007199254740993 would come back as 9007199254740992.
        const qlonglong asInteger = AsText().trimmed().toLongLong(&ok);
        if (ok)
            return asInteger;
        bool isInteger = false;
        // Text with a fraction or trailing characters is cut toward zero: "12.9kg" gives 12.9,
        // then 12.
        return SaturatingCast(ParseNumericPrefix(AsText(), &isInteger));
    }
    case Kind::DateTime:
        return AsDateTime().Ticks();
    case Kind::TimeSpan:
        return AsTimeSpan().Ticks();
    }
    return 0;
}

double SqlValue::ToDouble() const
{
    switch (GetKind()) {
    case Kind::Null:
    case Kind::Blob:
        return 0.0;
    case Kind::Integer:
        return static_cast<double>(AsInteger());
    case Kind::Real:
        return AsReal();
    case Kind::Text: {
        bool isInteger = false;
        return ParseNumericPrefix(AsText(), &isInteger);
    }
    case Kind::DateTime:
        return static_cast<double>(AsDateTime().Ticks());
    case Kind::TimeSpan:
        return static_cast<double>(AsTimeSpan().Ticks());
    }
    return 0.0;
}

QString SqlValue::ToText() const
{
    switch (GetKind()) {
    case Kind::Null:
        return QString();
    case Kind::Integer:
        return QString::number(AsInteger());
    case Kind::Real:
        // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads as 0.3, but not
        // every double can be recovered from this text. A whole value has no decimal point: 5.0
        // gives "5".
        return QString::number(AsReal(), 'g', 15);
    case Kind::Text:
        return AsText();
    case Kind::Blob:
        return QString::fromUtf8(AsBlob());
    case Kind::DateTime:
        return AsDateTime().ToIsoString();
    case Kind::TimeSpan:
        return TimeSpanToText(AsTimeSpan());
    }
    return QString();
}

QByteArray SqlValue::ToBlob() const
{
    switch (GetKind()) {
    case Kind::Null:
        return QByteArray();
    case Kind::Blob:
        return AsBlob();
    case Kind::Text: {
        QByteArray bytes = AsText().toUtf8();
        // An empty text must stay a zero-length blob; a null QByteArray would turn into NULL if
        // passed back through Blob.
        return bytes.isNull() ? QByteArray("", 0) : bytes;
    }
    default:
        // Numbers and times become the bytes of their text, not their binary form: the integer 42
        // gives the two bytes "42".
        return ToText().toUtf8();
    }
}

DateTime SqlValue::ToDateTime() const
{
    switch (GetKind()) {
    case Kind::Null:
        return DateTime();
    case Kind::DateTime:
        return AsDateTime();
    case Kind::Text:
        return DateTime::ParseIso(AsText());
    default:
        // Reals are truncated to ticks and a time span hands over its tick count; bytes count as 0
        // ticks.
        return DateTime(ToInt64());
    }
}

TimeSpan SqlValue::ToTimeSpan() const
{
    switch (GetKind()) {
    case Kind::Null:
        return TimeSpan();
    case Kind::TimeSpan:
        return AsTimeSpan();
    case Kind::Text:
        return TimeSpanFromText(AsText());
    default:
        return TimeSpan(ToInt64());
    }
}

bool SqlValue::operator==(const SqlValue& other) const
{
    // Kinds are compared before values, so the integer 1 and the real 1.0 are different.
    if (_value.index() != other._value.index())
        return false;
    // QString's own == treats null and empty as equal, so the null state is compared separately.
    if (GetKind() == Kind::Text)
        return AsText() == other.AsText() && AsText().isNull() == other.AsText().isNull();
    return _value == other._value;
}

QString SqlValue::ToDebugString() const
{
    switch (GetKind()) {
    case Kind::Null:
        return QStringLiteral("NULL");
    case Kind::Text:
        return QLatin1Char('\'') + AsText() + QLatin1Char('\'');
    case Kind::Blob:
        return QStringLiteral("x'") + QString::fromLatin1(AsBlob().toHex()) + QLatin1Char('\'');
    default:
        return ToText();
    }
}

QString SqlValue::TimeSpanToText(TimeSpan value)
{
    const std::int64_t ticks = value.Ticks();
    // The magnitude of the smallest value does not fit a signed tick count: use its unsigned twin.
    const std::uint64_t magnitude = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks)
                                              : static_cast<std::uint64_t>(ticks);
    const auto perDay = static_cast<std::uint64_t>(TimeSpan::TicksPerDay);
    const std::uint64_t days = magnitude / perDay;
    std::uint64_t rest = magnitude % perDay;
    const std::uint64_t hours = rest / TimeSpan::TicksPerHour;
    rest %= TimeSpan::TicksPerHour;
    const std::uint64_t minutes = rest / TimeSpan::TicksPerMinute;
    rest %= TimeSpan::TicksPerMinute;
    const std::uint64_t seconds = rest / TimeSpan::TicksPerSecond;
    const std::uint64_t fraction = rest % TimeSpan::TicksPerSecond;

    QString text;
    if (ticks < 0)
        text += QLatin1Char('-');
    // The day part is left out when zero. A negative span of one day, two hours and half a second
    // reads "-1.02:00:00.5000000".
    if (days > 0)
        text += QString::number(days) + QLatin1Char('.');
    text += QStringLiteral("%1:%2:%3")
                .arg(hours, 2, 10, QLatin1Char('0'))
                .arg(minutes, 2, 10, QLatin1Char('0'))
                .arg(seconds, 2, 10, QLatin1Char('0'));
    // Padding to seven digits keeps the scale of the fraction: 5 ticks are written ".0000005",
    // which the parser reads back as 5.
    if (fraction > 0)
        text += QStringLiteral(".%1").arg(fraction, 7, 10, QLatin1Char('0'));
    return text;
}

TimeSpan SqlValue::TimeSpanFromText(const QString& text)
{
    const auto fail = [&text]() {
        return System::FormatException(
            QStringLiteral("String '%1' was not recognized as a valid TimeSpan.").arg(text));
    };
    QString rest = text.trimmed();
    bool negative = false;
    if (rest.startsWith(QLatin1Char('-'))) {
        negative = true;
        rest.remove(0, 1);
    }
    std::uint64_t days = 0;
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    const qsizetype dayDot = rest.indexOf(QLatin1Char('.'));
    // A dot separates days only when it stands before the first colon: "1.02:03:04" has one day,
    // while the dot in "02:03:04.5" starts the fraction.
    if (dayDot >= 0 && (colon < 0 || dayDot < colon)) {
        bool ok = false;
        days = rest.left(dayDot).toULongLong(&ok);
        if (!ok)
            throw fail();
        rest.remove(0, dayDot + 1);
    }
    std::uint64_t fraction = 0;
    const qsizetype fractionDot = rest.indexOf(QLatin1Char('.'));
    if (fractionDot >= 0) {
        QString digits = rest.mid(fractionDot + 1);
        // More than seven digits would be finer than one tick; such text is refused, not rounded.
        if (digits.isEmpty() || digits.size() > 7)
            throw fail();
        // Zeros are added on the right to turn the digits into ticks: "5" becomes 5000000, half a
        // second, not 5 ticks.
        digits = digits.leftJustified(7, QLatin1Char('0'));
        bool ok = false;
        fraction = digits.toULongLong(&ok);
        if (!ok)
            throw fail();
        rest.truncate(fractionDot);
    }
    const QStringList parts = rest.split(QLatin1Char(':'));
    // Seconds may be missing and then stay 0, so "02:30" is two and a half hours; a bare number is
    // refused.
    if (parts.size() < 2 || parts.size() > 3)
        throw fail();
    std::uint64_t fields[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        fields[i] = parts[i].toULongLong(&ok);
        if (!ok)
            throw fail();
    }
    // Hours stop at 23, so a full day has to be written "1.00:00:00" and not "24:00:00".
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59)
        throw fail();
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // This has to come before the multiplication: a huge day count would wrap around and could
    // slip past the range check below. Once it holds, the whole sum fits in 64 unsigned bits.
    if (days > limit / TimeSpan::TicksPerDay)
        throw fail();
    const std::uint64_t magnitude = days * TimeSpan::TicksPerDay + fields[0] * TimeSpan::TicksPerHour
        + fields[1] * TimeSpan::TicksPerMinute + fields[2] * TimeSpan::TicksPerSecond + fraction;
    // The negative range reaches one tick further than the positive one, so the smallest span that
    // TimeSpanToText can write is also read back.
    if (magnitude > limit + (negative ? 1 : 0))
        throw fail();
    // The negation is done unsigned because a magnitude of 2^63 has no positive signed form.
    return TimeSpan(negative ? static_cast<std::int64_t>(0 - magnitude)
                             : static_cast<std::int64_t>(magnitude));
}

SqlValue SqlValueTraits<QUuid>::ToSql(const QUuid& value)
{
    // A null QUuid is stored as text too, not as NULL.
    return SqlValue::Text(value.toString(QUuid::WithoutBraces));
}

QUuid SqlValueTraits<QUuid>::FromSql(const SqlValue& value)
{
    switch (value.GetKind()) {
    case SqlValue::Kind::Null:
        return QUuid();
    case SqlValue::Kind::Blob:
        // Sixteen bytes are taken as a binary GUID in RFC 4122 byte order; a blob of another
        // length is read as GUID text.
        if (value.AsBlob().size() == 16)
            return QUuid::fromRfc4122(value.AsBlob());
        return QUuid::fromString(QString::fromLatin1(value.AsBlob()));
    default:
        // Text that is no GUID gives a null QUuid and no exception, so callers cannot tell it from
        // a stored NULL.
        return QUuid::fromString(value.ToText());
    }
}

} // namespace Lumivast::Common::Sqlite::Database

/*
 * Turns text into booleans, numbers and dates, answering with nothing when the text does not
 * match. The numeric functions hand the text to ParseNumberText with all styles and then convert
 * the resulting digits and scale; the float version builds on the double version, which has a
 * second chance for the symbols of NaN and infinity. Dates go through an ordered list of attempts
 * in which the first match wins. No state is kept between calls, but date results depend on the
 * current default locale.
 */
#include "Lumivast.Common/Types/detail/TolerantParsing.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Types/detail/NumberParsing.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>

namespace Lumivast::Common::Types::detail {

namespace {

// Strips just the characters IsNumberWhite accepts, so the symbols follow the same white space
// rule as digits; QString::trimmed would also remove others, such as a no-break space.
QString TrimmedForNumbers(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsNumberWhite(text[begin].unicode())) {
        ++begin;
    }
    while (end > begin && IsNumberWhite(text[end - 1].unicode())) {
        --end;
    }
    return text.mid(begin, end - begin);
}

std::optional<double> ParseSpecialDouble(const QString& text)
{
    const QString trimmed = TrimmedForNumbers(text);
    const auto is = [&](QStringView symbol) {
        return trimmed.compare(symbol, Qt::CaseInsensitive) == 0;
    };
    // NaN has no signed form here: "-NaN" matches none of the symbols and gives nothing.
    if (is(u"NaN")) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (is(u"Infinity") || is(u"+Infinity") || is(u"\u221E") || is(u"+\u221E")) {
        return std::numeric_limits<double>::infinity();
    }
    if (is(u"-Infinity") || is(u"-\u221E")) {
        return -std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
}

//! The locale's format and, where it writes a two-digit year, the same with four digits.
void AddFormat(QStringList& formats, const QString& format)
{
    if (format.isEmpty()) {
        return;
    }
    if (!formats.contains(format)) {
        formats.append(format);
    }
    // The "yyyy" test keeps the replacement from doubling a year that is already long: "dd.MM.yy"
    // adds "dd.MM.yyyy", while "dd.MM.yyyy" would become eight letters.
    if (format.contains(u"yy") && !format.contains(u"yyyy")) {
        QString fourDigits = format;
        fourDigits.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
        if (!formats.contains(fourDigits)) {
            formats.append(fourDigits);
        }
    }
}

} // namespace

std::optional<bool> ParseBoolean(const QString& text)
{
    if (text.isNull()) {
        return std::nullopt;
    }
    QString trimmed = text.trimmed();
    // Trailing NUL characters are not white space to trimmed(), so they are cut separately:
    // "true\0" still reads as true.
    while (trimmed.endsWith(QChar(u'\0'))) {
        trimmed.chop(1);
    }
    if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (trimmed.compare(u"false", Qt::CaseInsensitive) == 0) {
        return false;
    }
    return std::nullopt;
}

std::optional<std::int32_t> ParseInt32Any(const QString& text)
{
    const auto number = ParseNumberText(text, NumberStyles::Any);
    // ToInt32 refuses rather than rounds: "12.50" parses as a number but gives nothing, as does
    // 2147483648, one above the range.
    return number ? ToInt32(*number) : std::nullopt;
}

std::optional<std::int64_t> ParseInt64Any(const QString& text)
{
    const auto number = ParseNumberText(text, NumberStyles::Any);
    return number ? ToInt64(*number) : std::nullopt;
}

std::optional<double> ParseDoubleAny(const QString& text)
{
    if (const auto number = ParseNumberText(text, NumberStyles::Any)) {
        return ToDouble(*number);
    }
    return ParseSpecialDouble(text);
}

std::optional<float> ParseSingleAny(const QString& text)
{
    const auto value = ParseDoubleAny(text);
    if (!value) {
        return std::nullopt;
    }
    // A double beyond the float range cannot be cast (undefined); it becomes an infinity.
    if (std::isfinite(*value) && std::fabs(*value) > double(std::numeric_limits<float>::max())) {
        return std::signbit(*value) ? -std::numeric_limits<float>::infinity()
                                    : std::numeric_limits<float>::infinity();
    }
    // NaN and infinities fail the isfinite test above and arrive here, where the cast keeps them.
    return float(*value);
}

std::optional<System::DateTime> ParseDateTimeLenient(const QString& text)
{
    if (text.isNull()) {
        return std::nullopt;
    }
    // Only a FormatException moves on to the locale's forms; any other exception reaches the
    // caller.
    try {
        return System::DateTime::ParseIso(text);
    } catch (const System::FormatException&) {
    }

    const QLocale locale;
    const QString trimmed = text.trimmed();
    QStringList dateTimeFormats;
    for (const auto type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        AddFormat(dateTimeFormats, locale.dateTimeFormat(type));
        for (const auto timeType : {QLocale::ShortFormat, QLocale::LongFormat}) {
            AddFormat(dateTimeFormats,
                      locale.dateFormat(type) + u' ' + locale.timeFormat(timeType));
        }
    }
    // List order decides between ambiguous forms: the locale's own format is tried before its
    // four-digit variant, and short forms before long ones.
    for (const QString& format : std::as_const(dateTimeFormats)) {
        const QDateTime value = locale.toDateTime(trimmed, format);
        // QDateTime accepts years outside 1 to 9999, so such a match is skipped and the next
        // format tried.
        if (value.isValid() && value.date().year() >= 1 && value.date().year() <= 9999) {
            return System::DateTime::SpecifyKind(System::DateTime::FromQDateTime(value),
                                                 System::DateTimeKind::Unspecified);
        }
    }

    // Forms without a time come last, once no date-time form has matched the trimmed text.
    QStringList dateFormats;
    for (const auto type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        AddFormat(dateFormats, locale.dateFormat(type));
    }
    for (const QString& format : std::as_const(dateFormats)) {
        const QDate value = locale.toDate(trimmed, format);
        if (value.isValid() && value.year() >= 1 && value.year() <= 9999) {
            return System::DateTime(value.year(), value.month(), value.day());
        }
    }
    return std::nullopt;
}

} // namespace Lumivast::Common::Types::detail

/*
 * Words a timestamp by its distance from a reference time. `ToString` picks one of three rule sets
 * by calendar date and sign, and each walks its bands from near to far, so the order of the tests
 * defines the bands. A band supplies a configuration state, a text key and an amount to `Text`,
 * which goes through `Translate` to the binder or to the default text. Negative differences mean
 * the future throughout.
 */
#include "Lumivast.Plugins.Localisation/DateTimePrettifier/PrettyDateTime.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Plugins.Localisation/DateTimePrettifier/Calendar.h"
#include "Lumivast.Plugins.Localisation/DateTimePrettifier/TextConstants.h"

#include <QVariant>

#include <cmath>
#include <cstdint>

namespace Lumivast::Plugins::Localisation::DateTimePrettifier {

using Common::System::DateTime;
using Common::System::TimeSpan;

namespace {

// The bands count whole days against these fixed lengths, not calendar months or years: two months
// begin at 62 days, two years at 730.
constexpr int Week = Calendar::DaysInAWeek;
constexpr int Month = Calendar::DaysInAMonth;
constexpr int Year = Calendar::DaysInAYear;

QVariant Span(TimeSpan value)
{
    return QVariant::fromValue(value);
}

QVariant Whole(std::int32_t value)
{
    return QVariant(value);
}

// floor(days / per), computed and passed as a double.
QVariant Per(int days, int per)
{
    return QVariant(std::floor(double(days) / double(per)));
}

} // namespace

// A null binder is accepted here; the failure comes only when a text is asked for.
PrettyDateTime::PrettyDateTime(DateTime timestamp, std::shared_ptr<Framework::ILanguageBinder> binder,
                               std::optional<PrettyDateTimeTranslationConfiguration> configuration)
    : _timestamp(timestamp)
    , _languageBinder(std::move(binder))
    , _translationConfiguration(configuration ? *configuration : PrettyDateTimeTranslationConfiguration())
{
}

DateTime PrettyDateTime::ReferenceTimestamp() const
{
    return _referenceTimestamp ? *_referenceTimestamp : DateTime::Now();
}

void PrettyDateTime::SetReferenceTimestamp(DateTime referenceTimestamp)
{
    _referenceTimestamp = referenceTimestamp;
}

QString PrettyDateTime::ToString() const
{
    const DateTime reference = ReferenceTimestamp();
    const TimeSpan diff = reference - _timestamp;
    // The calendar date is tested before the sign, so the day boundary outranks the distance:
    // 23:50 seen from 00:10 the next day is "yesterday", not 20 minutes ago.
    if (_timestamp.Date() == reference.Date())
        return IsReferenceDay(diff);
    if (diff > TimeSpan::Zero)
        return WasInPast(diff);
    return IsInFuture(diff);
}

QString PrettyDateTime::IsReferenceDay(TimeSpan diff) const
{
    const auto& c = _translationConfiguration;
    // Integer division drops the fraction towards zero, so half a second ahead gives 0 and takes
    // the first branch. Both branches use `JustNow` below 60 seconds, which covers -59 to 59.
    const std::int64_t s = diff.Ticks() / TimeSpan::TicksPerSecond;
    const QVariant amount = Span(diff);
    if (s >= 0) {
        if (s < 60)
            return Text(c.JustNow, TextConstants::JustNow, amount);
        // The singular and plural keys share one configuration state. 90 seconds gives
        // `OneMinuteAgo`, 150 gives `XMinutesAgo`, and 5400 gives `OneHourAgo`.
        if (s < 120)
            return Text(c.MinutesAgo, TextConstants::OneMinuteAgo, amount);
        if (s < 3600)
            return Text(c.MinutesAgo, TextConstants::XMinutesAgo, amount);
        if (s < 7200)
            return Text(c.HoursAgo, TextConstants::OneHourAgo, amount);
        return Text(c.HoursAgo, TextConstants::XHoursAgo, amount);
    }
    if (s > -60)
        return Text(c.JustNow, TextConstants::JustNow, amount);
    if (s > -120)
        return Text(c.MinutesLeft, TextConstants::OneMinuteLeft, amount);
    if (s > -3600)
        return Text(c.MinutesLeft, TextConstants::XMinutesLeft, amount);
    if (s > -7200)
        return Text(c.HoursLeft, TextConstants::OneHourLeft, amount);
    return Text(c.HoursLeft, TextConstants::XHoursLeft, amount);
}

QString PrettyDateTime::WasInPast(TimeSpan diff) const
{
    const auto& c = _translationConfiguration;
    const DateTime reference = ReferenceTimestamp();
    int d = diff.Days();
    if (d <= 1) {
        // Comparing the day of the month is enough, as the gap is under two days. From Wednesday
        // 10:00, Monday 20:00 is 1 day 14 hours back, so d is 1 but the day before is Tuesday; d
        // then becomes 2 and the text is `XDaysAgo`.
        if (reference.AddDays(-1).Day() == _timestamp.Day())
            return Text(c.Yesterday, TextConstants::Yesterday, Span(diff));
        d += 1;
    }
    if (d < Week)
        return Text(c.DaysAgo, TextConstants::XDaysAgo, Span(diff));
    // The amount here is the number of days, so ten days ago passes 10 to the `OneWeekAgo` text.
    if (d < 2 * Week)
        return Text(c.WeeksAgo, TextConstants::OneWeekAgo, Whole(d));
    // From here on the amount is a rounded-down count of the larger unit, as a double: 20 days
    // give 2 weeks, 364 days give 11 months.
    if (d < Month)
        return Text(c.WeeksAgo, TextConstants::XWeeksAgo, Per(d, Week));
    if (d < 2 * Month)
        return Text(c.MonthsAgo, TextConstants::OneMonthAgo, Per(d, Month));
    if (d < Year)
        return Text(c.MonthsAgo, TextConstants::XMonthsAgo, Per(d, Month));
    if (d < 2 * Year)
        return Text(c.YearsAgo, TextConstants::OneYearAgo, Per(d, Year));
    return Text(c.YearsAgo, TextConstants::XYearsAgo, Per(d, Year));
}

// Mirrors `WasInPast` with d at or below zero, so the comparisons are reversed and -d is passed to
// give the texts a positive amount.
QString PrettyDateTime::IsInFuture(TimeSpan diff) const
{
    const auto& c = _translationConfiguration;
    const DateTime reference = ReferenceTimestamp();
    int d = diff.Days();
    if (d >= -1) {
        if (reference.AddDays(1).Day() == _timestamp.Day())
            return Text(c.Tomorrow, TextConstants::Tomorrow, Whole(-d));
        // Only d = -1 gets here, for a timestamp two calendar days ahead but less than 48 hours
        // away; it becomes -2 and is told as 2 days left.
        d -= 1;
    }
    if (d > -Week)
        return Text(c.DaysLeft, TextConstants::XDaysLeft, Whole(-d));
    if (d > -2 * Week)
        return Text(c.WeeksLeft, TextConstants::OneWeekLeft, Whole(-d));
    if (d > -Month)
        return Text(c.WeeksLeft, TextConstants::XWeeksLeft, Per(-d, Week));
    // 40 days ahead gives d = -40, which is past -31 but not -62, so the text is `OneMonthLeft`
    // with the amount 1.
    if (d > -2 * Month)
        return Text(c.MonthsLeft, TextConstants::OneMonthLeft, Per(-d, Month));
    if (d > -Year)
        return Text(c.MonthsLeft, TextConstants::XMonthsLeft, Per(-d, Month));
    if (d > -2 * Year)
        return Text(c.YearsLeft, TextConstants::OneYearLeft, Per(-d, Year));
    return Text(c.YearsLeft, TextConstants::XYearsLeft, Per(-d, Year));
}

QString PrettyDateTime::Translate(DateTimePrettifierState translation, const DateTime& timestamp,
                                  const Translator& translator) const
{
    // The translator is not called for the default state. Both paths go through `Binder`, so
    // either one throws without a binder.
    if (translation == DateTimePrettifierState::Translate)
        return translator(Binder());
    return DefaultTranslate(timestamp);
}

QString PrettyDateTime::DefaultTranslate(const DateTime& timestamp) const
{
    // The invalid first value keeps the timestamp in second place, where the keyed texts have it
    // too.
    return Binder().GetText(TextConstants::Default, QVariantList{QVariant(), QVariant::fromValue(timestamp)});
}

QString PrettyDateTime::Text(DateTimePrettifierState translation, const QString& key, const QVariant& argument) const
{
    // The lambda captures by reference, which holds because `Translate` calls it before returning
    // and does not store it.
    return Translate(translation, _timestamp, [&](const Framework::ILanguageBinder& binder) {
        return binder.GetText(key, QVariantList{argument, QVariant::fromValue(_timestamp)});
    });
}

const Framework::ILanguageBinder& PrettyDateTime::Binder() const
{
    if (!_languageBinder)
        throw Common::System::NullReferenceException(QStringLiteral("PrettyDateTime has no language binder."));
    return *_languageBinder;
}

} // namespace Lumivast::Plugins::Localisation::DateTimePrettifier

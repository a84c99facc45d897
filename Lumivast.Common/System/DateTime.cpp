/*
 * Implements a date and time held as a tick count from 0001-01-01 plus a kind that tells UTC from
 * local time. Calendar fields pass through day numbers relative to 1970, which the civil-date
 * helpers convert in both directions. Arithmetic tests the range before it adds and keeps the
 * kind, while conversion between UTC and local time clamps to the range instead of failing. Going
 * from local to UTC tries candidate offsets through Qt; going from UTC to local asks the C library
 * first.
 */
#include "Lumivast.Common/System/DateTime.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace Lumivast::Common::System {

namespace {

// Days from 0001-01-01 to 1970-01-01, which is 719162. Add it to a helper's day number to get days
// since year 1, and subtract it for the way back.
constexpr std::int64_t DaysTo1970 = DateTime::UnixEpochTicks / TimeSpan::TicksPerDay;
constexpr std::int64_t MillisecondsPerDay = TimeSpan::TicksPerDay / TimeSpan::TicksPerMillisecond;

QString UnrepresentableResult()
{
    return QStringLiteral("The added or subtracted value results in an un-representable DateTime.");
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) noexcept
{
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps it out of the month arithmetic.
    y -= m <= 2;
    // An era is 400 years or 146097 days. Taking off 399 first makes the truncating division round
    // down for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of a year that starts on 1 March, from 0. The division by 5 yields the days before the
    // month: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01 the shifted year
    // is 1969, so era is 4, yoe 369 and doe 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil
{
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil (H. Hinnant's civil_from_days).
constexpr Civil CivilFromDays(std::int64_t z) noexcept
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365, so that the last day of a leap year does not
    // spill into the next one. The last day of an era, 146096, becomes 145999 / 365 = 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March: 0 to 9 are March to December, 10 and 11 are January and February.
    // The last two belong to the next calendar year, which is why the return adds one to y for
    // them.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

Civil ToCivil(std::int64_t ticks) noexcept
{
    return CivilFromDays(ticks / TimeSpan::TicksPerDay - DaysTo1970);
}

// Floor division, so that instants before 1970 round towards the past.
constexpr std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) noexcept
{
    // The built-in division truncates towards zero and the remainder takes the sign of the value:
    // -1 / 1000 is 0 with remainder -1, corrected here to -1. The test holds for positive divisors
    // only.
    std::int64_t quotient = value / divisor;
    if (value % divisor < 0)
        --quotient;
    return quotient;
}

// Ticks of a wall-clock date and time taken from Qt's fields; nothing outside the years 1 to 9999.
std::optional<std::int64_t> TicksFromQt(QDate date, QTime time)
{
    // Qt reports year 0 for an invalid date, so that is turned away here as well.
    if (date.year() < 1 || date.year() > 9999)
        return std::nullopt;
    const std::int64_t days =
        DaysFromCivil(date.year(), unsigned(date.month()), unsigned(date.day())) + DaysTo1970;
    return days * TimeSpan::TicksPerDay
           + std::int64_t(time.msecsSinceStartOfDay()) * TimeSpan::TicksPerMillisecond;
}

// The system zone's offset at a UTC instant, in ticks, rounded to whole minutes (old local mean
// times have offsets in seconds, which an offset of whole minutes cannot carry). The instant may
// lie a little outside the DateTime range while a local time is resolved.
std::int64_t OffsetAtUtc(const QTimeZone& zone, std::int64_t utcTicks)
{
    const std::int64_t ms = FloorDiv(utcTicks - DateTime::UnixEpochTicks, TimeSpan::TicksPerMillisecond);
    const int seconds = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
    // Rounds to the nearest minute, mirrored around zero: 1172 seconds give 1202 / 60 = 20
    // minutes, and -1172 seconds give -20.
    const int minutes = seconds >= 0 ? (seconds + 30) / 60 : -((-seconds + 30) / 60);
    return std::int64_t(minutes) * TimeSpan::TicksPerMinute;
}

// The local offset at a UTC instant through the C library, which keeps the zone loaded: the
// clock of every log entry goes through here, and building a QTimeZone per call costs
// microseconds. Instants the C library cannot represent fall back to the Qt zone.
std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks)
{
    const std::int64_t seconds = FloorDiv(utcTicks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond);
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        return OffsetAtUtc(QTimeZone::systemTimeZone(), utcTicks);
    // tm_gmtoff is in seconds east of UTC with daylight time included. It is rounded just as in
    // OffsetAtUtc, so that both routes agree on the same offset.
    const long offset = local.tm_gmtoff;
    const long minutes = offset >= 0 ? (offset + 30) / 60 : -((-offset + 30) / 60);
    return std::int64_t(minutes) * TimeSpan::TicksPerMinute;
}

// The offset that applies to a local wall-clock time. Candidates are the offsets a day before
// and a day after; one is right when it maps the wall-clock time back onto itself. Two right
// ones (the repeated hour) give standard time; none (the skipped hour) gives the earlier offset.
std::int64_t OffsetAtLocal(const QTimeZone& zone, std::int64_t localTicks)
{
    // Offsets are shorter than a day, so these two probes fall on either side of a change close to
    // the wall-clock time. Far from any change they are equal.
    const std::int64_t before = OffsetAtUtc(zone, localTicks - TimeSpan::TicksPerDay);
    const std::int64_t after = OffsetAtUtc(zone, localTicks + TimeSpan::TicksPerDay);
    const bool beforeFits = OffsetAtUtc(zone, localTicks - before) == before;
    const bool afterFits = before == after || OffsetAtUtc(zone, localTicks - after) == after;
    // The repeated hour. If the clock goes from +2h to +1h at 01:00 UTC, local 02:30 is both 00:30
    // and 01:30 UTC, and both offsets fit.
    if (beforeFits && afterFits && before != after) {
        const auto isDaylight = [&](std::int64_t offset) {
            const std::int64_t ms = FloorDiv(localTicks - offset - DateTime::UnixEpochTicks,
                                             TimeSpan::TicksPerMillisecond);
            return zone.isDaylightTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
        };
        // Picks the offset that is not daylight time. If both or neither are, as when a zone
        // changes its standard offset, the later offset wins.
        return isDaylight(before) && !isDaylight(after) ? after
               : isDaylight(after) && !isDaylight(before) ? before
                                                          : after;
    }
    if (afterFits && !beforeFits)
        return after;
    // Also reached when neither fits. If the clock goes from +1h to +2h at 01:00 UTC, local 02:30
    // never occurs: less 1h it is 01:30 UTC, where +2h applies, and less 2h it is 00:30 UTC, where
    // +1h applies. The result is +1h.
    return before;
}

std::int64_t AddScaled(std::int64_t ticks, double value, std::int64_t scale)
{
    // Rounds to the nearest whole tick, so fractions of a unit count.
    const double delta = std::round(value * double(scale));
    // NaN and infinities fail here; the bound is a little above MaxTicks, the exact test follows.
    if (!(std::abs(delta) <= double(DateTime::MaxTicks)))
        throw ArgumentOutOfRangeException(QStringLiteral("value"), UnrepresentableResult());
    const auto whole = static_cast<std::int64_t>(delta);
    // Compares with the room left on each side instead of testing the sum, which could already
    // have overflowed.
    if (whole > DateTime::MaxTicks - ticks || whole < DateTime::MinTicks - ticks)
        throw ArgumentOutOfRangeException(QStringLiteral("value"), UnrepresentableResult());
    return ticks + whole;
}

} // namespace

// Does not return. FromQDateTime relies on this when it reads its optional straight after the
// call.
void DateTime::ThrowTicksOutOfRange()
{
    throw ArgumentOutOfRangeException(
        QStringLiteral("ticks"),
        QStringLiteral("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks."));
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _kind(kind)
{
    // Year and month are tested first, so DaysInMonth is called only with values it accepts and
    // this message is the one reported.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1
        || day > DaysInMonth(year, month))
        throw ArgumentOutOfRangeException(
            QString(), QStringLiteral("Year, Month, and Day parameters describe an un-representable DateTime."));
    // Second 60 is refused, so a leap second has no representation here.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw ArgumentOutOfRangeException(
            QString(), QStringLiteral("Hour, Minute, and Second parameters describe an un-representable DateTime."));
    if (millisecond < 0 || millisecond > 999)
        throw ArgumentOutOfRangeException(QStringLiteral("millisecond"),
                                          QStringLiteral("Valid values are between 0 and 999, inclusive."));
    const std::int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day)) + DaysTo1970;
    _ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour
             + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond
             + millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow()
{
    return FromChrono(std::chrono::system_clock::now());
}

DateTime DateTime::Now()
{
    return UtcNow().ToLocalTime();
}

DateTime DateTime::Today()
{
    return Now().Date();
}

// An invalid value becomes MinValue without an error, while a valid one outside the years 1 to
// 9999 throws.
DateTime DateTime::FromQDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return MinValue;
    const Qt::TimeSpec spec = value.timeSpec();
    if (spec == Qt::UTC || spec == Qt::LocalTime) {
        // The fields are the wall-clock time already; going through the instant would move a
        // local time that Qt and the system zone resolve differently.
        const auto ticks = TicksFromQt(value.date(), value.time());
        if (!ticks)
            ThrowTicksOutOfRange();
        return DateTime(*ticks, spec == Qt::UTC ? DateTimeKind::Utc : DateTimeKind::Local);
    }
    // Values with a fixed offset or a named zone match neither kind. They go through UTC to the
    // system's local time, which keeps the instant but loses the zone.
    const QDateTime utc = value.toUTC();
    const auto ticks = TicksFromQt(utc.date(), utc.time());
    if (!ticks)
        ThrowTicksOutOfRange();
    return DateTime(*ticks, DateTimeKind::Utc).ToLocalTime();
}

// Drops the ticks below a millisecond, so a round trip through Qt may not give back the same
// value. A kind other than Utc becomes Qt's local time.
QDateTime DateTime::ToQDateTime() const
{
    const Civil c = ToCivil(_ticks);
    const QDate date(c.year, c.month, c.day);
    const QTime time = QTime::fromMSecsSinceStartOfDay(
        static_cast<int>(_ticks % TimeSpan::TicksPerDay / TimeSpan::TicksPerMillisecond));
    return QDateTime(date, time, _kind == DateTimeKind::Utc ? Qt::UTC : Qt::LocalTime);
}

DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t milliseconds)
{
    // The limits are checked before the multiplication below, which therefore cannot overflow. The
    // lower one is -719162 * 86400000 = -62135596800000.
    constexpr std::int64_t min = -DaysTo1970 * MillisecondsPerDay;
    constexpr std::int64_t max = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    if (milliseconds < min || milliseconds > max)
        throw ArgumentOutOfRangeException(
            QStringLiteral("milliseconds"),
            QStringLiteral("Valid values are between %1 and %2, inclusive.").arg(min).arg(max));
    return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const
{
    // Rounds down, so an instant half a millisecond before 1970 gives -1, not 0.
    return FloorDiv(ToUniversalTime()._ticks - UnixEpochTicks, TimeSpan::TicksPerMillisecond);
}

std::chrono::sys_time<TimeSpan::ChronoDuration> DateTime::ToChrono() const
{
    // Keeps whole ticks, unlike ToUnixTimeMilliseconds.
    return std::chrono::sys_time<TimeSpan::ChronoDuration>(
        TimeSpan::ChronoDuration(ToUniversalTime()._ticks - UnixEpochTicks));
}

bool DateTime::IsLeapYear(int year)
{
    if (year < 1 || year > 9999)
        throw ArgumentOutOfRangeException(QStringLiteral("year"),
                                          QStringLiteral("Year must be between 1 and 9999."));
    // 2000 is a leap year and 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        throw ArgumentOutOfRangeException(QStringLiteral("month"),
                                          QStringLiteral("Month must be between one and twelve."));
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

TimeSpan DateTime::LocalUtcOffset(const DateTime& value)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // A UTC value is an instant with exactly one offset. Anything else is read as wall-clock time,
    // which may be repeated or skipped and has to be resolved.
    return TimeSpan(value._kind == DateTimeKind::Utc ? OffsetAtUtc(zone, value._ticks)
                                                     : OffsetAtLocal(zone, value._ticks));
}

// Each of these three getters repeats the whole conversion; code that needs several fields calls
// ToCivil once, as AddMonths does.
int DateTime::Year() const noexcept { return ToCivil(_ticks).year; }
int DateTime::Month() const noexcept { return ToCivil(_ticks).month; }
int DateTime::Day() const noexcept { return ToCivil(_ticks).day; }

int DateTime::DayOfYear() const noexcept
{
    const Civil c = ToCivil(_ticks);
    // Distance from 1 January of the same year, plus one so that 1 January itself is day 1.
    return static_cast<int>(_ticks / TimeSpan::TicksPerDay - DaysTo1970 - DaysFromCivil(c.year, 1, 1))
           + 1;
}

// Sunday is 0 and Saturday is 6: day 0 gives (0 + 1) % 7 = 1, Monday.
int DateTime::DayOfWeek() const noexcept
{
    // 0001-01-01 was a Monday.
    return static_cast<int>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

// Division gives the whole units since year 1, and the remainder leaves the part within the next
// larger unit.
int DateTime::Hour() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
int DateTime::Millisecond() const noexcept
{
    return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000);
}

DateTime DateTime::Date() const noexcept
{
    // Working on a copy carries the kind over to the midnight value.
    DateTime date = *this;
    date._ticks -= _ticks % TimeSpan::TicksPerDay;
    return date;
}

TimeSpan DateTime::TimeOfDay() const noexcept
{
    return TimeSpan(_ticks % TimeSpan::TicksPerDay);
}

// Any kind other than Utc is taken as local time.
DateTime DateTime::ToUniversalTime() const
{
    if (_kind == DateTimeKind::Utc)
        return *this;
    const std::int64_t utc = _ticks - OffsetAtLocal(QTimeZone::systemTimeZone(), _ticks);
    // Close to either end the offset can push the result out of range. It then stops at the limit,
    // so converting back may not restore the value.
    return DateTime(std::clamp(utc, MinTicks, MaxTicks), DateTimeKind::Utc);
}

// Any kind other than Local is taken as UTC.
DateTime DateTime::ToLocalTime() const
{
    if (_kind == DateTimeKind::Local)
        return *this;
    const std::int64_t local = _ticks + LocalOffsetAtUtc(_ticks);
    return DateTime(std::clamp(local, MinTicks, MaxTicks), DateTimeKind::Local);
}

// Only relabels the value: the ticks stay, so the clock reading is the same but the instant it
// denotes may change.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) noexcept
{
    value._kind = kind;
    return value;
}

DateTime DateTime::Add(TimeSpan value) const
{
    const std::int64_t delta = value.Ticks();
    // Written so that neither side can overflow, TimeSpan::MinValue included.
    if (delta > MaxTicks - _ticks || delta < MinTicks - _ticks)
        throw ArgumentOutOfRangeException(QStringLiteral("value"), UnrepresentableResult());
    return DateTime(_ticks + delta, _kind);
}

DateTime DateTime::Subtract(TimeSpan value) const
{
    const std::int64_t delta = value.Ticks();
    // The delta is tested as it stands and never negated, because the smallest 64-bit value has no
    // positive counterpart. Calling Add with a negated span would fail there.
    if (delta < _ticks - MaxTicks || delta > _ticks - MinTicks)
        throw ArgumentOutOfRangeException(QStringLiteral("value"), UnrepresentableResult());
    return DateTime(_ticks - delta, _kind);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const { return Add(TimeSpan(ticks)); }
// This and the next four methods differ only in the unit and accept fractions and negative values:
// AddDays(0.5) adds twelve hours.
DateTime DateTime::AddMilliseconds(double value) const
{
    return DateTime(AddScaled(_ticks, value, TimeSpan::TicksPerMillisecond), _kind);
}
DateTime DateTime::AddSeconds(double value) const
{
    return DateTime(AddScaled(_ticks, value, TimeSpan::TicksPerSecond), _kind);
}
DateTime DateTime::AddMinutes(double value) const
{
    return DateTime(AddScaled(_ticks, value, TimeSpan::TicksPerMinute), _kind);
}
DateTime DateTime::AddHours(double value) const
{
    return DateTime(AddScaled(_ticks, value, TimeSpan::TicksPerHour), _kind);
}
DateTime DateTime::AddDays(double value) const
{
    return DateTime(AddScaled(_ticks, value, TimeSpan::TicksPerDay), _kind);
}

// A day the target month lacks becomes its last day: 31 January plus one month is 28 or 29
// February. Two steps of one month can therefore end on another day than one step of two.
DateTime DateTime::AddMonths(int months) const
{
    if (months < -120000 || months > 120000)
        throw ArgumentOutOfRangeException(QStringLiteral("months"),
                                          QStringLiteral("Months value must be between +/-120000."));
    const Civil c = ToCivil(_ticks);
    // Month index from year 1; negative results are out of range and caught below.
    const int index = (c.year - 1) * 12 + (c.month - 1) + months;
    if (index < 0 || index >= 9999 * 12)
        throw ArgumentOutOfRangeException(QStringLiteral("months"), UnrepresentableResult());
    // November 2023 plus 3 months has index 2022 * 12 + 10 + 3 = 24277, which gives year 2024 and
    // month 2.
    const int year = index / 12 + 1;
    const int month = index % 12 + 1;
    const int day = std::min(c.day, DaysInMonth(year, month));
    const std::int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day)) + DaysTo1970;
    // Only the date is rebuilt; the time of day is carried over to the tick.
    return DateTime(days * TimeSpan::TicksPerDay + _ticks % TimeSpan::TicksPerDay, _kind);
}

DateTime DateTime::AddYears(int years) const
{
    // This bound also keeps the int sum below from overflowing.
    if (years < -10000 || years > 10000)
        throw ArgumentOutOfRangeException(QStringLiteral("years"),
                                          QStringLiteral("Years value must be between +/-10000."));
    const Civil c = ToCivil(_ticks);
    const int year = c.year + years;
    if (year < 1 || year > 9999)
        throw ArgumentOutOfRangeException(QStringLiteral("years"), UnrepresentableResult());
    // 29 February 2024 plus one year becomes 28 February 2025.
    const int day = std::min(c.day, DaysInMonth(year, c.month));
    const std::int64_t days = DaysFromCivil(year, unsigned(c.month), unsigned(day)) + DaysTo1970;
    return DateTime(days * TimeSpan::TicksPerDay + _ticks % TimeSpan::TicksPerDay, _kind);
}

} // namespace Lumivast::Common::System

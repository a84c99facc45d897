#include "Lumivast.Common/System/DateTime.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QTimeZone>

#include <chrono>
#include <algorithm>
#include <cmath>

namespace Lumivast::Common::System {

namespace {

constexpr std::int64_t DaysTo1970 = DateTime::UnixEpochTicks / TimeSpan::TicksPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) noexcept
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil
{
    int year;
    int month;
    int day;
};

constexpr Civil CivilFromDays(std::int64_t z) noexcept
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

Civil ToCivil(std::int64_t ticks) noexcept
{
    return CivilFromDays(ticks / TimeSpan::TicksPerDay - DaysTo1970);
}

std::int64_t CheckedTicks(std::int64_t ticks)
{
    if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks)
        throw ArgumentOutOfRangeException(
            QStringLiteral("ticks"),
            QStringLiteral("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks."));
    return ticks;
}

std::int64_t TicksFromUnixMilliseconds(std::int64_t milliseconds)
{
    return DateTime::UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond;
}

// The local time zone's offset at a UTC instant, in ticks.
std::int64_t LocalOffsetTicksAtUtc(std::int64_t utcTicks)
{
    const std::int64_t ms = (utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    return std::int64_t(QTimeZone::systemTimeZone().offsetFromUtc(utc)) * TimeSpan::TicksPerSecond;
}

// The offset of a local wall-clock time; for a time in a gap or overlap Qt's choice stands.
std::int64_t LocalOffsetTicksAtLocal(std::int64_t localTicks)
{
    const Civil c = ToCivil(localTicks);
    const std::int64_t msOfDay = localTicks % TimeSpan::TicksPerDay / TimeSpan::TicksPerMillisecond;
    const QDateTime local(QDate(c.year, c.month, c.day),
                          QTime::fromMSecsSinceStartOfDay(static_cast<int>(msOfDay)),
                          Qt::LocalTime);
    return std::int64_t(local.offsetFromUtc()) * TimeSpan::TicksPerSecond;
}

std::int64_t AddScaled(std::int64_t ticks, double value, std::int64_t scale)
{
    if (std::isnan(value))
        throw ArgumentOutOfRangeException(QStringLiteral("value"));
    const double delta = std::round(value * double(scale));
    const double result = double(ticks) + delta;
    if (!(result >= 0.0 && result <= double(DateTime::MaxTicks)))
        throw ArgumentOutOfRangeException(
            QStringLiteral("value"),
            QStringLiteral("The added or subtracted value results in an un-representable DateTime."));
    return CheckedTicks(ticks + static_cast<std::int64_t>(delta));
}

} // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind)
    : _ticks(CheckedTicks(ticks))
    , _kind(kind)
{
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _kind(kind)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1
        || day > DaysInMonth(year, month))
        throw ArgumentOutOfRangeException(
            QString(), QStringLiteral("Year, Month, and Day parameters describe an un-representable DateTime."));
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw ArgumentOutOfRangeException(
            QString(), QStringLiteral("Hour, Minute, and Second parameters describe an un-representable DateTime."));
    if (millisecond < 0 || millisecond > 999)
        throw ArgumentOutOfRangeException(QStringLiteral("millisecond"));
    const std::int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day)) + DaysTo1970;
    _ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour
             + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond
             + millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow()
{
    using namespace std::chrono;
    const auto sinceEpoch =
        duration_cast<TimeSpan::ChronoDuration>(system_clock::now().time_since_epoch());
    return DateTime(UnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc);
}

DateTime DateTime::Now()
{
    return UtcNow().ToLocalTime();
}

DateTime DateTime::Today()
{
    return Now().Date();
}

DateTime DateTime::FromQDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return MinValue;
    const std::int64_t utcMs = value.toMSecsSinceEpoch();
    if (value.timeSpec() == Qt::UTC)
        return DateTime(TicksFromUnixMilliseconds(utcMs), DateTimeKind::Utc);
    const std::int64_t wallMs = utcMs + std::int64_t(value.offsetFromUtc()) * 1000;
    return DateTime(TicksFromUnixMilliseconds(wallMs), DateTimeKind::Local);
}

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
    return DateTime(TicksFromUnixMilliseconds(milliseconds), DateTimeKind::Utc);
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const noexcept
{
    const std::int64_t utc = _kind == DateTimeKind::Local ? ToUniversalTime()._ticks : _ticks;
    const std::int64_t delta = utc - UnixEpochTicks;
    // Floor division, so instants before 1970 round towards the past.
    std::int64_t ms = delta / TimeSpan::TicksPerMillisecond;
    if (delta % TimeSpan::TicksPerMillisecond < 0)
        --ms;
    return ms;
}

bool DateTime::IsLeapYear(int year) noexcept
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        throw ArgumentOutOfRangeException(QStringLiteral("month"));
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int DateTime::Year() const noexcept { return ToCivil(_ticks).year; }
int DateTime::Month() const noexcept { return ToCivil(_ticks).month; }
int DateTime::Day() const noexcept { return ToCivil(_ticks).day; }

int DateTime::DayOfYear() const noexcept
{
    const Civil c = ToCivil(_ticks);
    return static_cast<int>(_ticks / TimeSpan::TicksPerDay - DaysTo1970
                            - DaysFromCivil(c.year, 1, 1))
           + 1;
}

int DateTime::DayOfWeek() const noexcept
{
    // 0001-01-01 was a Monday.
    return static_cast<int>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

int DateTime::Hour() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
int DateTime::Millisecond() const noexcept
{
    return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000);
}

DateTime DateTime::Date() const
{
    return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind);
}

TimeSpan DateTime::TimeOfDay() const noexcept
{
    return TimeSpan(_ticks % TimeSpan::TicksPerDay);
}

DateTime DateTime::ToUniversalTime() const
{
    if (_kind == DateTimeKind::Utc)
        return *this;
    // Unspecified times are taken as local, as the platform does.
    const std::int64_t utc = _ticks - LocalOffsetTicksAtLocal(_ticks);
    return DateTime(std::clamp(utc, MinTicks, MaxTicks), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const
{
    if (_kind == DateTimeKind::Local)
        return *this;
    const std::int64_t local = _ticks + LocalOffsetTicksAtUtc(_ticks);
    return DateTime(std::clamp(local, MinTicks, MaxTicks), DateTimeKind::Local);
}

DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind)
{
    value._kind = kind;
    return value;
}

DateTime DateTime::Add(TimeSpan value) const
{
    const std::int64_t delta = value.Ticks();
    if ((delta > 0 && _ticks > MaxTicks - delta) || (delta < 0 && _ticks < MinTicks - delta))
        throw ArgumentOutOfRangeException(
            QStringLiteral("value"),
            QStringLiteral("The added or subtracted value results in an un-representable DateTime."));
    return DateTime(_ticks + delta, _kind);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const { return Add(TimeSpan(ticks)); }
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

DateTime DateTime::AddMonths(int months) const
{
    if (months < -120000 || months > 120000)
        throw ArgumentOutOfRangeException(QStringLiteral("months"));
    const Civil c = ToCivil(_ticks);
    const int index = c.year * 12 + (c.month - 1) + months;
    const int year = index / 12;
    const int month = index % 12 + 1;
    if (year < 1 || year > 9999)
        throw ArgumentOutOfRangeException(
            QStringLiteral("months"),
            QStringLiteral("The added or subtracted value results in an un-representable DateTime."));
    const int day = std::min(c.day, DaysInMonth(year, month));
    return DateTime(year, month, day, 0, 0, 0, 0, _kind).Add(TimeOfDay());
}

DateTime DateTime::AddYears(int years) const
{
    if (years < -10000 || years > 10000)
        throw ArgumentOutOfRangeException(QStringLiteral("years"));
    return AddMonths(years * 12);
}

} // namespace Lumivast::Common::System

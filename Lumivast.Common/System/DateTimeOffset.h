#pragma once

#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <compare>
#include <cstdint>

namespace Lumivast::Common::System {

//! An instant together with the offset from UTC (whole minutes, at most 14 hours either way) of
//! the clock that showed it. Equality and order compare the instants; EqualsExact also compares
//! the offsets. A value type: copy freely, share between threads.
class DateTimeOffset
{
public:
    static constexpr std::int64_t MaxOffsetMinutes = 14 * 60;

    //! 0001-01-01 00:00 +00:00.
    constexpr DateTimeOffset() noexcept = default;
    //! A UTC value gets the offset zero; a local or unspecified one the local offset at that
    //! wall-clock time. Throws ArgumentOutOfRangeException when the instant leaves the range.
    DateTimeOffset(const System::DateTime& dateTime);
    //! Throws ArgumentException when a UTC `dateTime` has an offset other than zero, a local one
    //! another than the local offset, or the offset is not whole minutes;
    //! ArgumentOutOfRangeException when the offset exceeds 14 hours or the instant the range.
    DateTimeOffset(const System::DateTime& dateTime, TimeSpan offset);
    //! The clock time in ticks and its offset; checks as above.
    DateTimeOffset(std::int64_t ticks, TimeSpan offset);
    DateTimeOffset(int year, int month, int day, int hour, int minute, int second, TimeSpan offset);
    DateTimeOffset(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   TimeSpan offset);

    static const DateTimeOffset MinValue;
    static const DateTimeOffset MaxValue;
    static const DateTimeOffset UnixEpoch;

    //! The local time with the local offset.
    [[nodiscard]] static DateTimeOffset Now();
    //! The current instant with the offset zero.
    [[nodiscard]] static DateTimeOffset UtcNow();

    //! Throw ArgumentOutOfRangeException outside the years 1 to 9999; the offset is zero.
    [[nodiscard]] static DateTimeOffset FromUnixTimeSeconds(std::int64_t seconds);
    [[nodiscard]] static DateTimeOffset FromUnixTimeMilliseconds(std::int64_t milliseconds);
    //! Whole units since 1970-01-01 00:00 UTC, rounded towards the past.
    [[nodiscard]] std::int64_t ToUnixTimeSeconds() const noexcept;
    [[nodiscard]] std::int64_t ToUnixTimeMilliseconds() const noexcept;

    //! The QDateTime's instant and its offset (rounded to whole minutes); an invalid one gives
    //! MinValue. Throws ArgumentOutOfRangeException outside the years 1 to 9999.
    [[nodiscard]] static DateTimeOffset FromQDateTime(const QDateTime& value);
    //! A QDateTime with this offset (Qt::OffsetFromUTC), milliseconds precision.
    [[nodiscard]] QDateTime ToQDateTime() const;
    //! A system-clock time point with the offset zero; throws ArgumentOutOfRangeException
    //! outside the years 1 to 9999.
    template <typename Duration>
    [[nodiscard]] static DateTimeOffset FromChrono(std::chrono::sys_time<Duration> timePoint)
    {
        return DateTimeOffset(System::DateTime::FromChrono(timePoint));
    }
    [[nodiscard]] std::chrono::sys_time<TimeSpan::ChronoDuration> ToChrono() const
    {
        return _utcDateTime.ToChrono();
    }

    //! The clock time, of kind unspecified.
    [[nodiscard]] System::DateTime DateTime() const noexcept
    {
        return System::DateTime(_utcDateTime.Ticks() + _offsetMinutes * TimeSpan::TicksPerMinute);
    }
    //! The instant as a UTC DateTime.
    [[nodiscard]] constexpr System::DateTime UtcDateTime() const noexcept { return _utcDateTime; }
    //! The instant in local time.
    [[nodiscard]] System::DateTime LocalDateTime() const;
    [[nodiscard]] constexpr TimeSpan Offset() const noexcept
    {
        return TimeSpan(_offsetMinutes * TimeSpan::TicksPerMinute);
    }
    [[nodiscard]] constexpr int TotalOffsetMinutes() const noexcept { return _offsetMinutes; }
    //! Ticks of the clock time.
    [[nodiscard]] std::int64_t Ticks() const noexcept { return DateTime().Ticks(); }
    [[nodiscard]] constexpr std::int64_t UtcTicks() const noexcept { return _utcDateTime.Ticks(); }
    //! Parts of the clock time.
    [[nodiscard]] int Year() const noexcept { return DateTime().Year(); }
    [[nodiscard]] int Month() const noexcept { return DateTime().Month(); }
    [[nodiscard]] int Day() const noexcept { return DateTime().Day(); }
    [[nodiscard]] int DayOfYear() const noexcept { return DateTime().DayOfYear(); }
    [[nodiscard]] int DayOfWeek() const noexcept { return DateTime().DayOfWeek(); }
    [[nodiscard]] int Hour() const noexcept { return DateTime().Hour(); }
    [[nodiscard]] int Minute() const noexcept { return DateTime().Minute(); }
    [[nodiscard]] int Second() const noexcept { return DateTime().Second(); }
    [[nodiscard]] int Millisecond() const noexcept { return DateTime().Millisecond(); }
    [[nodiscard]] System::DateTime Date() const noexcept { return DateTime().Date(); }
    [[nodiscard]] TimeSpan TimeOfDay() const noexcept { return DateTime().TimeOfDay(); }

    //! The same instant with another offset.
    [[nodiscard]] DateTimeOffset ToOffset(TimeSpan offset) const;
    [[nodiscard]] DateTimeOffset ToUniversalTime() const;
    [[nodiscard]] DateTimeOffset ToLocalTime() const;

    //! Arithmetic on the clock time; the offset is kept. Throws ArgumentOutOfRangeException
    //! when the result leaves the range.
    [[nodiscard]] DateTimeOffset Add(TimeSpan value) const;
    [[nodiscard]] DateTimeOffset Subtract(TimeSpan value) const;
    [[nodiscard]] DateTimeOffset AddTicks(std::int64_t ticks) const;
    [[nodiscard]] DateTimeOffset AddMilliseconds(double value) const;
    [[nodiscard]] DateTimeOffset AddSeconds(double value) const;
    [[nodiscard]] DateTimeOffset AddMinutes(double value) const;
    [[nodiscard]] DateTimeOffset AddHours(double value) const;
    [[nodiscard]] DateTimeOffset AddDays(double value) const;
    [[nodiscard]] DateTimeOffset AddMonths(int months) const;
    [[nodiscard]] DateTimeOffset AddYears(int years) const;

    //! The format strings of DateTime, shown in the clock time; K and z give the offset ("+01:00").
    //! An empty format is "MM/dd/yyyy HH:mm:ss zzz"; "U" is not available. Throws FormatException.
    [[nodiscard]] QString ToString(const QString& format) const;
    [[nodiscard]] QString ToString() const;
    //! "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm".
    [[nodiscard]] QString ToIsoString() const;
    //! Parses ISO-8601 text as DateTime::ParseIso does; "Z" gives the offset zero, no offset the
    //! local one. Throws FormatException.
    [[nodiscard]] static DateTimeOffset ParseIso(const QString& text);

    //! Same instant and same offset.
    [[nodiscard]] constexpr bool EqualsExact(const DateTimeOffset& other) const noexcept
    {
        return _utcDateTime == other._utcDateTime && _offsetMinutes == other._offsetMinutes;
    }

    DateTimeOffset operator+(TimeSpan value) const { return Add(value); }
    DateTimeOffset operator-(TimeSpan value) const { return Subtract(value); }
    //! The time between the two instants.
    TimeSpan operator-(const DateTimeOffset& other) const noexcept
    {
        return _utcDateTime - other._utcDateTime;
    }
    constexpr bool operator==(const DateTimeOffset& other) const noexcept
    {
        return _utcDateTime == other._utcDateTime;
    }
    constexpr std::strong_ordering operator<=>(const DateTimeOffset& other) const noexcept
    {
        return _utcDateTime <=> other._utcDateTime;
    }

private:
    struct Checked
    {
    };
    // The instant and offset, already checked.
    constexpr DateTimeOffset(Checked, System::DateTime utc, std::int16_t offsetMinutes) noexcept
        : _utcDateTime(utc)
        , _offsetMinutes(offsetMinutes)
    {
    }

    System::DateTime _utcDateTime{0, DateTimeKind::Utc};
    std::int16_t _offsetMinutes = 0;
};

inline constexpr DateTimeOffset DateTimeOffset::MinValue{};
inline constexpr DateTimeOffset DateTimeOffset::MaxValue{
    DateTimeOffset::Checked{}, System::DateTime(DateTime::MaxTicks, DateTimeKind::Utc), 0};
inline constexpr DateTimeOffset DateTimeOffset::UnixEpoch{DateTimeOffset::Checked{},
                                                       System::DateTime::UnixEpoch, 0};

} // namespace Lumivast::Common::System

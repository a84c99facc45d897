#pragma once

#include "Lumivast.Common/System/TimeSpan.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>

namespace Lumivast::Common::System {

class DateTimeOffset;

enum class DateTimeKind
{
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

//! A calendar date and time of day in 100-ns ticks since 0001-01-01 00:00 (proleptic Gregorian),
//! with a kind that says whether it is UTC, local wall-clock time or unspecified. This is the
//! form in which date-times are stored. Comparison looks at the ticks only, as the platform's does.
//!
//! Local time is the system time zone (QTimeZone::systemTimeZone(), which follows TZ), with its
//! offsets rounded to whole minutes. Conversions towards UTC take an unspecified time as local,
//! conversions towards local time take it as UTC. A local wall-clock time that a change to
//! daylight-saving time skips is taken with the offset before the change; one that occurs twice
//! is taken as standard time. A value type: copy freely, share between threads.
class DateTime
{
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999
    //! Ticks of 1970-01-01 00:00, the Unix epoch.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() noexcept = default;
    //! Throws ArgumentOutOfRangeException("ticks") outside [MinTicks, MaxTicks].
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : _ticks(ticks)
        , _kind(kind)
    {
        if (ticks < MinTicks || ticks > MaxTicks)
            ThrowTicksOutOfRange();
    }
    //! Throws ArgumentOutOfRangeException for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static const DateTime MinValue;
    static const DateTime MaxValue;
    //! 1970-01-01 00:00 UTC.
    static const DateTime UnixEpoch;

    [[nodiscard]] static DateTime Now();
    [[nodiscard]] static DateTime UtcNow();
    [[nodiscard]] static DateTime Today();

    //! An invalid QDateTime gives MinValue; UTC stays UTC, local time stays local wall-clock time,
    //! and a QDateTime with another offset or zone becomes the same instant in local time.
    //! Throws ArgumentOutOfRangeException outside the years 1 to 9999.
    [[nodiscard]] static DateTime FromQDateTime(const QDateTime& value);
    //! UTC gives a UTC QDateTime, local and unspecified a local one; milliseconds precision.
    [[nodiscard]] QDateTime ToQDateTime() const;
    //! A UTC time; throws ArgumentOutOfRangeException outside the years 1 to 9999.
    [[nodiscard]] static DateTime FromUnixTimeMilliseconds(std::int64_t milliseconds);
    //! Milliseconds of the UTC instant since 1970, rounded towards the past.
    [[nodiscard]] std::int64_t ToUnixTimeMilliseconds() const;

    //! A UTC time from a system-clock time point; throws ArgumentOutOfRangeException outside the
    //! years 1 to 9999. Sub-tick precision is truncated towards zero.
    template <typename Duration>
    [[nodiscard]] static DateTime FromChrono(std::chrono::sys_time<Duration> timePoint)
    {
        const auto ticks = detail::TicksFromChrono(timePoint.time_since_epoch());
        if (!ticks || *ticks < MinTicks - UnixEpochTicks || *ticks > MaxTicks - UnixEpochTicks)
            ThrowTicksOutOfRange();
        return DateTime(UnixEpochTicks + *ticks, DateTimeKind::Utc);
    }
    //! The UTC instant as a system-clock time point in ticks (a nanosecond time point would not
    //! reach the years 1 and 9999).
    [[nodiscard]] std::chrono::sys_time<TimeSpan::ChronoDuration> ToChrono() const;

    [[nodiscard]] static bool IsLeapYear(int year);
    [[nodiscard]] static int DaysInMonth(int year, int month);
    //! The offset of the local time zone from UTC at `value` (a UTC instant for a UTC value, a
    //! local wall-clock time otherwise).
    [[nodiscard]] static TimeSpan LocalUtcOffset(const DateTime& value);

    [[nodiscard]] constexpr std::int64_t Ticks() const noexcept { return _ticks; }
    [[nodiscard]] constexpr DateTimeKind Kind() const noexcept { return _kind; }
    [[nodiscard]] int Year() const noexcept;
    [[nodiscard]] int Month() const noexcept;
    [[nodiscard]] int Day() const noexcept;
    [[nodiscard]] int DayOfYear() const noexcept;
    //! 0 = Sunday ... 6 = Saturday, as the platform counts.
    [[nodiscard]] int DayOfWeek() const noexcept;
    [[nodiscard]] int Hour() const noexcept;
    [[nodiscard]] int Minute() const noexcept;
    [[nodiscard]] int Second() const noexcept;
    [[nodiscard]] int Millisecond() const noexcept;
    [[nodiscard]] DateTime Date() const noexcept;
    [[nodiscard]] TimeSpan TimeOfDay() const noexcept;

    //! Clamped to MinValue / MaxValue when the offset pushes the result out of range.
    [[nodiscard]] DateTime ToUniversalTime() const;
    //! Clamped to MinValue / MaxValue when the offset pushes the result out of range.
    [[nodiscard]] DateTime ToLocalTime() const;
    [[nodiscard]] static DateTime SpecifyKind(DateTime value, DateTimeKind kind) noexcept;

    //! These throw ArgumentOutOfRangeException when the result leaves the valid range or the
    //! value is NaN. Fractions are rounded to the nearest tick. The kind is kept.
    [[nodiscard]] DateTime Add(TimeSpan value) const;
    [[nodiscard]] DateTime Subtract(TimeSpan value) const;
    [[nodiscard]] DateTime AddTicks(std::int64_t ticks) const;
    [[nodiscard]] DateTime AddMilliseconds(double value) const;
    [[nodiscard]] DateTime AddSeconds(double value) const;
    [[nodiscard]] DateTime AddMinutes(double value) const;
    [[nodiscard]] DateTime AddHours(double value) const;
    [[nodiscard]] DateTime AddDays(double value) const;
    //! Calendar months; the day is clamped to the length of the target month.
    [[nodiscard]] DateTime AddMonths(int months) const;
    //! Calendar years; 29 February becomes 28 February in a common year.
    [[nodiscard]] DateTime AddYears(int years) const;

    //! A custom format string of the platform ("yyyy-MM-dd-HH-mm-ss",
    //! "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff"): d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy,
    //! h hh H HH, m mm, s ss, f..fffffff, F..FFFFFFF, t tt, g, K, z zz zzz, '...' and "..."
    //! literals, "\" escapes, "%" before a single specifier, and the separators ":" and "/".
    //! A one-letter format is a standard one (d D f F g G M o r s t T u U Y), an empty one is "G".
    //! Month and day names and the separators are the invariant (English) ones.
    //! K gives "Z" for UTC, the local offset ("+01:00") for local and nothing for unspecified;
    //! z gives "+00" for UTC and the local offset otherwise. Throws FormatException.
    [[nodiscard]] QString ToString(const QString& format) const;
    //! The general form "MM/dd/yyyy HH:mm:ss".
    [[nodiscard]] QString ToString() const;
    //! The round-trip form "yyyy-MM-ddTHH:mm:ss.fffffff" with "Z" for UTC and the offset for local.
    [[nodiscard]] QString ToIsoString() const;
    //! Parses ISO-8601 text (date, optional time with fraction, optional "Z" or offset). "Z" gives
    //! UTC, an offset gives local time, neither gives unspecified. Throws FormatException.
    [[nodiscard]] static DateTime ParseIso(const QString& text);

    DateTime operator+(TimeSpan value) const { return Add(value); }
    DateTime operator-(TimeSpan value) const { return Subtract(value); }
    //! The difference of the ticks; the kinds are not looked at.
    TimeSpan operator-(const DateTime& other) const noexcept
    {
        return TimeSpan(_ticks - other._ticks);
    }
    constexpr bool operator==(const DateTime& other) const noexcept { return _ticks == other._ticks; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const noexcept
    {
        return _ticks <=> other._ticks;
    }

private:
    friend class DateTimeOffset;

    //! The pieces of an ISO-8601 text: the clock time and, when the text has one, its offset.
    struct IsoParts
    {
        std::int64_t clockTicks = 0;
        std::optional<std::int64_t> offsetMinutes;
        bool utc = false;
    };

    [[noreturn]] static void ThrowTicksOutOfRange();
    //! The formatter behind both value types: `clock` is the time shown; `fixedOffset`, when
    //! given, is a DateTimeOffset's offset, else K and z follow the kind.
    [[nodiscard]] static QString Format(const DateTime& clock, const QString& format,
                                        std::optional<TimeSpan> fixedOffset);
    [[nodiscard]] static IsoParts ParseIsoParts(const QString& text);

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks};
inline constexpr DateTime DateTime::UnixEpoch{DateTime::UnixEpochTicks, DateTimeKind::Utc};

} // namespace Lumivast::Common::System

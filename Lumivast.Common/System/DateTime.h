#pragma once

#include "Lumivast.Common/System/TimeSpan.h"

#include <QDateTime>
#include <QString>

#include <compare>
#include <cstdint>

namespace Lumivast::Common::System {

enum class DateTimeKind
{
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

//! A calendar date and time of day in 100-ns ticks since 0001-01-01 00:00 (proleptic Gregorian),
//! with a kind that says whether it is UTC, local wall-clock time or unspecified. This is the
//! form in which date-times are stored. Comparison looks at the ticks only, as the platform's does.
class DateTime
{
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999
    //! Ticks of 1970-01-01 00:00, the Unix epoch.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() noexcept = default;
    //! Throws ArgumentOutOfRangeException("ticks") outside [MinTicks, MaxTicks].
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    //! Throws ArgumentOutOfRangeException for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static const DateTime MinValue;
    static const DateTime MaxValue;

    [[nodiscard]] static DateTime Now();
    [[nodiscard]] static DateTime UtcNow();
    [[nodiscard]] static DateTime Today();

    //! An invalid QDateTime gives MinValue. A local or offset QDateTime keeps its wall-clock
    //! time; UTC stays UTC.
    [[nodiscard]] static DateTime FromQDateTime(const QDateTime& value);
    [[nodiscard]] QDateTime ToQDateTime() const;
    [[nodiscard]] static DateTime FromUnixTimeMilliseconds(std::int64_t milliseconds);
    [[nodiscard]] std::int64_t ToUnixTimeMilliseconds() const noexcept;

    [[nodiscard]] static bool IsLeapYear(int year) noexcept;
    [[nodiscard]] static int DaysInMonth(int year, int month);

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
    [[nodiscard]] DateTime Date() const;
    [[nodiscard]] TimeSpan TimeOfDay() const noexcept;

    [[nodiscard]] DateTime ToUniversalTime() const;
    [[nodiscard]] DateTime ToLocalTime() const;
    [[nodiscard]] static DateTime SpecifyKind(DateTime value, DateTimeKind kind);

    //! Throws ArgumentOutOfRangeException when the result leaves the valid range.
    [[nodiscard]] DateTime Add(TimeSpan value) const;
    [[nodiscard]] DateTime AddTicks(std::int64_t ticks) const;
    [[nodiscard]] DateTime AddMilliseconds(double value) const;
    [[nodiscard]] DateTime AddSeconds(double value) const;
    [[nodiscard]] DateTime AddMinutes(double value) const;
    [[nodiscard]] DateTime AddHours(double value) const;
    [[nodiscard]] DateTime AddDays(double value) const;
    //! Calendar months; the day is clamped to the length of the target month.
    [[nodiscard]] DateTime AddMonths(int months) const;
    [[nodiscard]] DateTime AddYears(int years) const;

    //! A custom format string of the platform ("yyyy-MM-dd-HH-mm-ss",
    //! "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff"): d dd ddd dddd, M MM MMM MMMM, y yy yyyy, h hh H HH,
    //! m mm, s ss, f..fffffff, F..FFFFFFF, t tt, K, z zz zzz, quoted literals, "\" escapes, and the
    //! separators ":" and "/". Month and day names are the invariant (English) ones.
    [[nodiscard]] QString ToString(const QString& format) const;
    //! The round-trip form "yyyy-MM-ddTHH:mm:ss.fffffff" with "Z" for UTC and the offset for local.
    [[nodiscard]] QString ToIsoString() const;
    //! Parses ISO-8601 text (date, optional time with fraction, optional "Z" or offset). "Z" gives
    //! UTC, an offset gives local time, neither gives unspecified. Throws FormatException.
    [[nodiscard]] static DateTime ParseIso(const QString& text);

    DateTime operator+(TimeSpan value) const { return Add(value); }
    DateTime operator-(TimeSpan value) const { return Add(-value); }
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
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

inline const DateTime DateTime::MinValue{};
inline const DateTime DateTime::MaxValue{DateTime::MaxTicks};

} // namespace Lumivast::Common::System

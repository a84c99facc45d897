#pragma once

#include <QtGlobal>

#include <chrono>
#include <compare>
#include <cstdint>
#include <limits>

namespace Lumivast::Common::System {

//! A signed duration in 100-ns ticks, the unit durations are stored in.
class TimeSpan
{
public:
    using ChronoDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() noexcept = default;
    constexpr explicit TimeSpan(std::int64_t ticks) noexcept : _ticks(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds) noexcept
        : TimeSpan(0, hours, minutes, seconds, 0)
    {
    }
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0) noexcept
        : _ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute
                 + seconds * TicksPerSecond + milliseconds * TicksPerMillisecond)
    {
    }
    template <typename Rep, typename Period>
    constexpr explicit TimeSpan(std::chrono::duration<Rep, Period> duration) noexcept
        : _ticks(std::chrono::duration_cast<ChronoDuration>(duration).count())
    {
    }

    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    //! Whole-tick conversions; a NaN or out-of-range value throws OverflowException.
    [[nodiscard]] static TimeSpan FromDays(double value);
    [[nodiscard]] static TimeSpan FromHours(double value);
    [[nodiscard]] static TimeSpan FromMinutes(double value);
    [[nodiscard]] static TimeSpan FromSeconds(double value);
    [[nodiscard]] static TimeSpan FromMilliseconds(double value);
    [[nodiscard]] static constexpr TimeSpan FromTicks(std::int64_t ticks) noexcept
    {
        return TimeSpan(ticks);
    }

    [[nodiscard]] constexpr std::int64_t Ticks() const noexcept { return _ticks; }
    [[nodiscard]] constexpr int Days() const noexcept { return int(_ticks / TicksPerDay); }
    [[nodiscard]] constexpr int Hours() const noexcept { return int(_ticks / TicksPerHour % 24); }
    [[nodiscard]] constexpr int Minutes() const noexcept { return int(_ticks / TicksPerMinute % 60); }
    [[nodiscard]] constexpr int Seconds() const noexcept { return int(_ticks / TicksPerSecond % 60); }
    [[nodiscard]] constexpr int Milliseconds() const noexcept
    {
        return int(_ticks / TicksPerMillisecond % 1000);
    }
    [[nodiscard]] constexpr double TotalDays() const noexcept { return double(_ticks) / TicksPerDay; }
    [[nodiscard]] constexpr double TotalHours() const noexcept { return double(_ticks) / TicksPerHour; }
    [[nodiscard]] constexpr double TotalMinutes() const noexcept
    {
        return double(_ticks) / TicksPerMinute;
    }
    [[nodiscard]] constexpr double TotalSeconds() const noexcept
    {
        return double(_ticks) / TicksPerSecond;
    }
    [[nodiscard]] constexpr double TotalMilliseconds() const noexcept
    {
        return double(_ticks) / TicksPerMillisecond;
    }
    [[nodiscard]] constexpr ChronoDuration ToChrono() const noexcept { return ChronoDuration(_ticks); }
    //! Whole milliseconds, for Qt APIs that take them.
    [[nodiscard]] constexpr std::chrono::milliseconds ToMilliseconds() const noexcept
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(ToChrono());
    }

    [[nodiscard]] constexpr TimeSpan Duration() const noexcept
    {
        return TimeSpan(_ticks < 0 ? -_ticks : _ticks);
    }
    [[nodiscard]] constexpr TimeSpan Negate() const noexcept { return TimeSpan(-_ticks); }

    constexpr TimeSpan operator-() const noexcept { return TimeSpan(-_ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const noexcept { return TimeSpan(_ticks + other._ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const noexcept { return TimeSpan(_ticks - other._ticks); }
    constexpr TimeSpan& operator+=(TimeSpan other) noexcept { _ticks += other._ticks; return *this; }
    constexpr TimeSpan& operator-=(TimeSpan other) noexcept { _ticks -= other._ticks; return *this; }
    constexpr auto operator<=>(const TimeSpan&) const noexcept = default;

private:
    std::int64_t _ticks = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{std::numeric_limits<std::int64_t>::min()};
inline constexpr TimeSpan TimeSpan::MaxValue{std::numeric_limits<std::int64_t>::max()};

} // namespace Lumivast::Common::System

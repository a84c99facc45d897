#pragma once

#include <QString>

#include <chrono>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <ratio>
#include <type_traits>
#include <utility>

namespace Lumivast::Common::System {

namespace detail {

//! The whole 100-ns ticks of a std::chrono duration, truncated towards zero as duration_cast
//! does; nothing when the value is NaN or does not fit 64 bits (duration_cast would overflow).
template <typename Rep, typename Period>
constexpr std::optional<std::int64_t> TicksFromChrono(std::chrono::duration<Rep, Period> duration) noexcept
{
    // Ticks per unit of the source, as the fraction num/den.
    using PerUnit = std::ratio_divide<Period, std::ratio<1, 10'000'000>>;
    const Rep count = duration.count();
    if constexpr (std::is_floating_point_v<Rep>) {
        const long double ticks = static_cast<long double>(count) * PerUnit::num / PerUnit::den;
        // NaN fails both comparisons; 2^63 itself does not fit.
        if (!(ticks >= -9223372036854775808.0L && ticks < 9223372036854775808.0L))
            return std::nullopt;
        return static_cast<std::int64_t>(ticks);
    } else {
        if (!std::in_range<std::int64_t>(count))
            return std::nullopt;
        const auto value = static_cast<std::int64_t>(count);
        // value * num / den without an intermediate overflow: whole units of den first.
        const std::int64_t quotient = value / PerUnit::den;
        const std::int64_t remainder = value % PerUnit::den;
        std::int64_t whole = 0;
        std::int64_t part = 0;
        std::int64_t result = 0;
        if (__builtin_mul_overflow(quotient, PerUnit::num, &whole)
            || __builtin_mul_overflow(remainder, PerUnit::num, &part)
            || __builtin_add_overflow(whole, part / PerUnit::den, &result))
            return std::nullopt;
        return result;
    }
}

} // namespace detail

//! A signed duration in 100-ns ticks, the unit durations are stored in. Arithmetic that leaves
//! the 64-bit range throws OverflowException instead of wrapping.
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
    //! Throws ArgumentOutOfRangeException when the total does not fit.
    constexpr TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0)
    {
    }
    //! Throws ArgumentOutOfRangeException when the total does not fit.
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
    {
        // Whole milliseconds cannot overflow for int arguments; the ticks can.
        const std::int64_t totalMilliseconds =
            ((std::int64_t(days) * 24 * 3600 + std::int64_t(hours) * 3600
              + std::int64_t(minutes) * 60 + seconds)
             * 1000)
            + milliseconds;
        constexpr std::int64_t maxMilliseconds = std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond;
        if (totalMilliseconds > maxMilliseconds || totalMilliseconds < -maxMilliseconds)
            ThrowTooLong();
        _ticks = totalMilliseconds * TicksPerMillisecond;
    }
    //! Throws OverflowException for NaN or a duration that does not fit.
    template <typename Rep, typename Period>
    constexpr explicit TimeSpan(std::chrono::duration<Rep, Period> duration)
    {
        const auto ticks = detail::TicksFromChrono(duration);
        if (!ticks)
            ThrowOverflow();
        _ticks = *ticks;
    }

    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    //! Whole-tick conversions (rounded to the nearest tick); NaN throws ArgumentException, an
    //! out-of-range value OverflowException.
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

    //! The absolute value; MinValue has none and throws OverflowException.
    [[nodiscard]] constexpr TimeSpan Duration() const { return _ticks < 0 ? Negate() : *this; }
    //! Throws OverflowException for MinValue.
    [[nodiscard]] constexpr TimeSpan Negate() const
    {
        if (_ticks == std::numeric_limits<std::int64_t>::min())
            ThrowOverflow();
        return TimeSpan(-_ticks);
    }

    //! The constant text form "[-][d.]hh:mm:ss[.fffffff]": days only when there are any, the
    //! fraction only when it is not zero.
    [[nodiscard]] QString ToString() const;

    constexpr TimeSpan operator-() const { return Negate(); }
    constexpr TimeSpan operator+(TimeSpan other) const
    {
        std::int64_t result = 0;
        if (__builtin_add_overflow(_ticks, other._ticks, &result))
            ThrowOverflow();
        return TimeSpan(result);
    }
    constexpr TimeSpan operator-(TimeSpan other) const
    {
        std::int64_t result = 0;
        if (__builtin_sub_overflow(_ticks, other._ticks, &result))
            ThrowOverflow();
        return TimeSpan(result);
    }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const noexcept = default;

private:
    [[noreturn]] static void ThrowOverflow();
    [[noreturn]] static void ThrowTooLong();

    std::int64_t _ticks = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{std::numeric_limits<std::int64_t>::min()};
inline constexpr TimeSpan TimeSpan::MaxValue{std::numeric_limits<std::int64_t>::max()};

} // namespace Lumivast::Common::System

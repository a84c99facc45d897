#include "Lumivast.Common/System/TimeSpan.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <cmath>

namespace Lumivast::Common::System {

namespace {

TimeSpan Interval(double value, std::int64_t scale)
{
    if (std::isnan(value))
        throw ArgumentException(QStringLiteral("TimeSpan does not accept floating point Not-a-Number values."));
    const double ticks = std::round(value * double(scale));
    // 2^63 is exactly representable; anything at or beyond it does not fit a tick count.
    if (!(ticks < 9223372036854775808.0 && ticks >= -9223372036854775808.0))
        throw OverflowException(QStringLiteral("TimeSpan overflowed because the duration is too long."));
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

} // namespace

TimeSpan TimeSpan::FromDays(double value) { return Interval(value, TicksPerDay); }
TimeSpan TimeSpan::FromHours(double value) { return Interval(value, TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double value) { return Interval(value, TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double value) { return Interval(value, TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return Interval(value, TicksPerMillisecond); }

} // namespace Lumivast::Common::System

/*
 * Turns fractional units into ticks, raises the range failures of the header's inline arithmetic
 * and writes the text form. The From functions differ only in the scale they hand to Interval. The
 * two Throw functions are defined here, which spares the header the exception includes.
 */
#include "Lumivast.Common/System/TimeSpan.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <cmath>

namespace Lumivast::Common::System {

namespace {

// FromSeconds(1.5) gives 1.5 * 10,000,000 = 15,000,000 ticks. Half a tick rounds away from zero,
// and an infinity fails the range test.
TimeSpan Interval(double value, std::int64_t scale)
{
    // Tested first because NaN would also fail the range test below and be reported as an
    // overflow.
    if (std::isnan(value))
        throw ArgumentException(QStringLiteral("TimeSpan does not accept floating point Not-a-Number values."));
    const double ticks = std::round(value * double(scale));
    // 2^63 is exactly representable; anything at or beyond it does not fit a tick count.
    if (!(ticks < 9223372036854775808.0 && ticks >= -9223372036854775808.0))
        throw OverflowException(QStringLiteral("TimeSpan overflowed because the duration is too long."));
    // Converting a double outside the 64-bit range is undefined, so the cast must stay behind the
    // check.
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

} // namespace

void TimeSpan::ThrowOverflow()
{
    throw OverflowException(QStringLiteral("TimeSpan overflowed because the duration is too long."));
}

void TimeSpan::ThrowTooLong()
{
    throw ArgumentOutOfRangeException(QString(),
                                      QStringLiteral("TimeSpan overflowed because the duration is too long."));
}

TimeSpan TimeSpan::FromDays(double value) { return Interval(value, TicksPerDay); }
TimeSpan TimeSpan::FromHours(double value) { return Interval(value, TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double value) { return Interval(value, TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double value) { return Interval(value, TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return Interval(value, TicksPerMillisecond); }

// Minus one day, 2 h, 3 min and 4.5 s reads "-1.02:03:04.5000000".
QString TimeSpan::ToString() const
{
    // The magnitude as unsigned, so MinValue has one too.
    const std::uint64_t magnitude = _ticks < 0 ? std::uint64_t(0) - std::uint64_t(_ticks)
                                               : std::uint64_t(_ticks);
    const std::uint64_t days = magnitude / TicksPerDay;
    const std::uint64_t timeOfDay = magnitude % TicksPerDay;
    const std::uint64_t fraction = timeOfDay % TicksPerSecond;

    QString text;
    if (_ticks < 0)
        text += QLatin1Char('-');
    if (days != 0)
        text += QString::number(days) + QLatin1Char('.');
    text += QStringLiteral("%1:%2:%3")
                .arg(timeOfDay / TicksPerHour, 2, 10, QLatin1Char('0'))
                .arg(timeOfDay / TicksPerMinute % 60, 2, 10, QLatin1Char('0'))
                .arg(timeOfDay / TicksPerSecond % 60, 2, 10, QLatin1Char('0'));
    // Padding to seven digits keeps the place value: one tick is ".0000001", not ".1".
    if (fraction != 0)
        text += QStringLiteral(".%1").arg(fraction, 7, 10, QLatin1Char('0'));
    return text;
}

} // namespace Lumivast::Common::System

/*
 * Shifts the local clock by a stored offset on each call of Now and logs the result from time to
 * time. The offset and the last reported instant are separate atomics; relaxed order is enough
 * because neither one publishes other data.
 */
#include "Lumivast.Common/Date/Implementations/StaticOffsetDateReferenceSource.h"

#include "Lumivast.Common/Debugging/Logger.h"

namespace Lumivast::Common::Date::Implementations {

using System::DateTimeOffset;
using System::TimeSpan;

StaticOffsetDateReferenceSource::StaticOffsetDateReferenceSource(TimeSpan offsetToNow) noexcept
    : _offsetToNowTicks(offsetToNow.Ticks())
{
}

std::shared_ptr<StaticOffsetDateReferenceSource>
StaticOffsetDateReferenceSource::WithOffsetTo(const DateTimeOffset& dateTime)
{
    // At a local time of 12:00, asking for 10:00 on the same day gives an offset of -2 h.
    return std::make_shared<StaticOffsetDateReferenceSource>(dateTime - DateTimeOffset::Now());
}

TimeSpan StaticOffsetDateReferenceSource::OffsetToNow() const noexcept
{
    return TimeSpan(_offsetToNowTicks.load(std::memory_order_relaxed));
}

void StaticOffsetDateReferenceSource::SetOffsetToNow(TimeSpan offsetToNow) noexcept
{
    _offsetToNowTicks.store(offsetToNow.Ticks(), std::memory_order_relaxed);
}

DateTimeOffset StaticOffsetDateReferenceSource::Now() const
{
    const DateTimeOffset now = DateTimeOffset::Now() + OffsetToNow();
    const std::int64_t lastReported = _lastReportedUtcTicks.load(std::memory_order_relaxed);
    // Both sides are UTC ticks of the shifted time, so raising the offset by more than 10 s makes
    // the next call log.
    if (now.UtcTicks() - lastReported > ReportNowInterval.Ticks()) {
        Debugging::Logger::Trace(QStringLiteral("Current static date reference is %1").arg(now.ToString()));
        _lastReportedUtcTicks.store(now.UtcTicks(), std::memory_order_relaxed);
    }
    return now;
}

} // namespace Lumivast::Common::Date::Implementations

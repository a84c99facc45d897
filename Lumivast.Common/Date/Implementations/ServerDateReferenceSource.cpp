/*
 * Estimates how far a server's clock runs ahead of the local one and adds that to the local time.
 * Update computes the difference and publishes it as one atomic tick count; DifferenceToRemote
 * decodes it and Now applies it. Readers therefore never wait for an update and see either the
 * previous difference or the new one.
 */
#include "Lumivast.Common/Date/Implementations/ServerDateReferenceSource.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Threading/TimedLock.h"

namespace Lumivast::Common::Date::Implementations {

using System::DateTimeOffset;
using System::TimeSpan;

void ServerDateReferenceSource::Update(const DateTimeOffset& requestStartLocalDate,
                                       const DateTimeOffset& responseServerDate,
                                       TimeSpan totalRequiredRoundtripTime)
{
    auto lock = Threading::TimedLock::Lock(_lock);
    _requestStartLocalDate = requestStartLocalDate;
    _responseServerDate = responseServerDate;
    _totalRequiredRoundtripTime = totalRequiredRoundtripTime;

    // A request started at 12:00:00.000 with a 200 ms round trip has its middle at 12:00:00.100; a
    // server date of 12:00:05.100 then gives a difference of 5 s.
    const DateTimeOffset middleOfRoundTrip =
        requestStartLocalDate.AddMilliseconds(totalRequiredRoundtripTime.TotalMilliseconds() / 2.0);
    const TimeSpan difference = responseServerDate - middleOfRoundTrip;
    Debugging::Logger::Trace(
        QStringLiteral("Difference to server is estimated as %1, based on local start %2, server "
                       "date %3, roundtrip time %4")
            .arg(difference.ToString(), requestStartLocalDate.ToString(),
                 responseServerDate.ToString(), totalRequiredRoundtripTime.ToString()));
    _differenceToRemoteTicks.store(difference.Ticks(), std::memory_order_release);
}

std::optional<TimeSpan> ServerDateReferenceSource::DifferenceToRemote() const
{
    const std::int64_t ticks = _differenceToRemoteTicks.load(std::memory_order_acquire);
    if (ticks == NoDifference)
        return std::nullopt;
    return TimeSpan(ticks);
}

DateTimeOffset ServerDateReferenceSource::Now() const
{
    const DateTimeOffset localNow = DateTimeOffset::Now();
    const auto difference = DifferenceToRemote();
    // With +5 s the sum is returned; +0.5 ms, -5 s or no estimate yet all fall through to the
    // plain local time.
    if (difference && difference->TotalMilliseconds() > 1.0)
        return localNow + *difference;
    return localNow;
}

} // namespace Lumivast::Common::Date::Implementations

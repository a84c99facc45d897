#pragma once

#include "Lumivast.Common/Date/IRemoteDateReferenceSource.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>

namespace Lumivast::Common::Date::Implementations {

//! "Now" from the local clock corrected by the estimated difference to a server's clock. The
//! difference is measured by the caller (a request's start, the server's stated time in the
//! reply, the round-trip time) and handed to `Update`.
//!
//! Only a difference of more than 1 millisecond towards the future is applied: a local clock
//! ahead of the server's is never set back. `Update` is serialised by a timed lock; `Now` reads
//! the difference without it, as one atomic value. Thread-safe.
class ServerDateReferenceSource : public IRemoteDateReferenceSource
{
public:
    ServerDateReferenceSource() = default;
    ServerDateReferenceSource(const ServerDateReferenceSource&) = delete;
    ServerDateReferenceSource& operator=(const ServerDateReferenceSource&) = delete;

    //! Stores the measurement and the difference `responseServerDate` - (`requestStartLocalDate`
    //! + half the round trip): the server's time is taken to belong to the middle of the round
    //! trip. Logs the estimate at Trace. LockTimeoutException when another update holds the lock
    //! for 10 seconds.
    void Update(const System::DateTimeOffset& requestStartLocalDate,
                const System::DateTimeOffset& responseServerDate,
                System::TimeSpan totalRequiredRoundtripTime);

    [[nodiscard]] std::optional<System::TimeSpan> DifferenceToRemote() const override;

    //! The local now, plus the difference when that exceeds 1 millisecond.
    [[nodiscard]] System::DateTimeOffset Now() const override;

private:
    // Marks "no difference known"; a difference between two representable dates never reaches it.
    static constexpr std::int64_t NoDifference = std::numeric_limits<std::int64_t>::min();

    std::recursive_timed_mutex _lock;
    std::optional<System::DateTimeOffset> _requestStartLocalDate;
    std::optional<System::DateTimeOffset> _responseServerDate;
    std::optional<System::TimeSpan> _totalRequiredRoundtripTime;
    std::atomic<std::int64_t> _differenceToRemoteTicks{NoDifference};
};

} // namespace Lumivast::Common::Date::Implementations

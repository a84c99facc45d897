#pragma once

#include "Lumivast.Common/System/TimeSpan.h"

#include <mutex>

namespace Lumivast::Common::Threading {

//! A held re-entrant lock that was taken with a time-out: `Lock` waits at most the time-out and
//! fails with LockTimeoutException instead of waiting for ever. The guarded object keeps its own
//! std::recursive_timed_mutex; a thread that holds it already enters again at once. Hold it for
//! one scope; it is released by `Dispose` or on destruction, on the thread that took it.
class TimedLock
{
public:
    static constexpr System::TimeSpan DefaultLockTimeout = System::TimeSpan(0, 0, 10);
    //! The time-out that waits for ever.
    static constexpr System::TimeSpan InfiniteTimeout =
        System::TimeSpan(-System::TimeSpan::TicksPerMillisecond);

    //! Takes `locked`, waiting at most `DefaultLockTimeout`.
    [[nodiscard]] static TimedLock Lock(std::recursive_timed_mutex& locked);
    //! Takes `o`, waiting at most `timeout` (`InfiniteTimeout` waits for ever; any other negative
    //! time-out is an ArgumentOutOfRangeException "timeout").
    [[nodiscard]] static TimedLock Lock(std::recursive_timed_mutex& o, System::TimeSpan timeout);

    TimedLock(TimedLock&& other) noexcept;
    TimedLock& operator=(TimedLock&& other) noexcept;
    TimedLock(const TimedLock&) = delete;
    TimedLock& operator=(const TimedLock&) = delete;
    ~TimedLock();

    //! Releases the lock; a second call does nothing.
    void Dispose() noexcept;

private:
    explicit TimedLock(std::recursive_timed_mutex& locked) noexcept;

    std::recursive_timed_mutex* _locked;
};

} // namespace Lumivast::Common::Threading

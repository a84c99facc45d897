/*
 * Acquires a recursive timed mutex within a limit and returns a movable guard. Its pointer is null
 * once the lock is released or moved away, so each acquisition is unlocked once, through
 * `Dispose`.
 */
#include "Lumivast.Common/Threading/TimedLock.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/LockTimeoutException.h"

#include <utility>

namespace Lumivast::Common::Threading {

TimedLock TimedLock::Lock(std::recursive_timed_mutex& locked)
{
    return Lock(locked, DefaultLockTimeout);
}

TimedLock TimedLock::Lock(std::recursive_timed_mutex& o, System::TimeSpan timeout)
{
    // Tested before the range check, because the infinite value is itself negative.
    if (timeout == InfiniteTimeout) {
        o.lock();
        return TimedLock(o);
    }
    if (timeout < System::TimeSpan::Zero)
        throw System::ArgumentOutOfRangeException(QStringLiteral("timeout"));
    // A zero time-out tries once without waiting.
    if (!o.try_lock_for(timeout.ToChrono()))
        throw LockTimeoutException();
    return TimedLock(o);
}

TimedLock::TimedLock(std::recursive_timed_mutex& locked) noexcept
    : _locked(&locked)
{
}

TimedLock::TimedLock(TimedLock&& other) noexcept
    : _locked(std::exchange(other._locked, nullptr))
{
}

TimedLock& TimedLock::operator=(TimedLock&& other) noexcept
{
    if (this != &other) {
        // The lock held so far is released before the other one is adopted.
        Dispose();
        _locked = std::exchange(other._locked, nullptr);
    }
    return *this;
}

TimedLock::~TimedLock()
{
    Dispose();
}

void TimedLock::Dispose() noexcept
{
    if (auto* locked = std::exchange(_locked, nullptr))
        locked->unlock();
}

} // namespace Lumivast::Common::Threading

/*
 * Turns a time-out into a cancellation for IObjectLocker::Lock. LockWithTimeout links the caller's
 * token to a stop source of its own, lets a detached timer stop that source, and waits with the
 * linked token, so the locker needs no notion of time. FromMilliseconds converts the integer
 * time-outs to the TimeSpan it expects.
 */
#include "Lumivast.ContentModel/Locking/ObjectLockerExtensions.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/Threading/Delay.h"
#include "Lumivast.Common/Threading/LinkedStopSource.h"

#include <optional>
#include <utility>

namespace Lumivast::ContentModel::Locking {

namespace {

constexpr std::int64_t InfiniteMilliseconds = -1;

// Cancels `target` once `timeout` has passed, unless `stopWatching` ends the wait first.
QCoro::Task<void> CancelAfter(std::chrono::milliseconds timeout, std::stop_source target,
                              std::stop_token stopWatching)
{
    QCoro::Task<void> wait = Common::Threading::Delay(timeout, std::move(stopWatching));
    co_await std::move(wait);
    target.request_stop();
}

// Stops the time-out's timer however the wait ends.
struct StopOnExit
{
    // A fresh stop source per wait; stopping it ends the timer's delay early.
    std::stop_source source;
    ~StopOnExit() { source.request_stop(); }
};

} // namespace

Common::System::TimeSpan ObjectLockerExtensions::FromMilliseconds(std::int32_t milliseconds, const char* name)
{
    if (milliseconds < InfiniteMilliseconds)
        throw Common::System::ArgumentOutOfRangeException(QString::fromLatin1(name));
    return Common::System::TimeSpan::FromTicks(milliseconds * Common::System::TimeSpan::TicksPerMillisecond);
}

QCoro::Task<IObjectLocker::Handle> ObjectLockerExtensions::LockWithTimeout(IObjectLocker& locker,
                                                                           const std::type_info& objectType,
                                                                           BoxedObject id,
                                                                           Common::System::TimeSpan timeout,
                                                                           std::stop_token cancellationToken)
{
    const std::int64_t milliseconds = timeout.Ticks() / Common::System::TimeSpan::TicksPerMillisecond;
    // The division truncates toward zero, so -1.5 ms also yields -1. The remainder check tells it
    // from an exact -1 ms and rejects it.
    if (milliseconds < InfiniteMilliseconds
        || (milliseconds == InfiniteMilliseconds && timeout.Ticks() % Common::System::TimeSpan::TicksPerMillisecond != 0))
        throw Common::System::ArgumentOutOfRangeException(QStringLiteral("timeout"));

    std::optional<Common::Threading::LinkedStopSource> source;
    if (cancellationToken.stop_possible())
        source.emplace(std::initializer_list<std::stop_token>{cancellationToken});
    else
        source.emplace(std::initializer_list<std::stop_token>{});
    // Its destructor runs when this coroutine finishes, by result or by exception, so a long
    // time-out leaves no timer running after the lock was obtained.
    StopOnExit timer;
    if (milliseconds == 0) {
        // The token is stopped before the locker is asked. A DictionaryObjectLocker still grants a
        // free object then, so 0 ends just the waiting.
        source->RequestStop();
    } else if (milliseconds > 0) {
        // The timer receives its stop source and token by value and needs nothing from this frame.
        // For -1 neither branch runs and no timer starts.
        Common::Extensions::TaskExtensions::FireAndForget(
            CancelAfter(std::chrono::milliseconds(milliseconds), source->Source(), timer.source.get_token()),
            QStringLiteral("LockWithTimeout"));
    }
    QCoro::Task<Handle> wait = locker.Lock(objectType, std::move(id), source->Token());
    co_return co_await std::move(wait);
}

} // namespace Lumivast::ContentModel::Locking

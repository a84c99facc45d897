/*
 * Holds the non-template part of starting long-running work. Both `Start` overloads refuse an
 * empty action before any promise or thread exists, then go through the header's `Run`, which
 * calls `Launch` to place the job and `ThrowCanceled` if stop came first.
 */
#include "Lumivast.Common/Threading/LongRunningTask.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <thread>

namespace Lumivast::Common::Threading {

QFuture<void> LongRunningTask::Start(std::function<void()> action, std::stop_token cancellationToken,
                                     QThreadPool* scheduler)
{
    if (!action)
        throw System::ArgumentNullException(QStringLiteral("action"));
    return Run<void>(std::move(action), std::move(cancellationToken), scheduler);
}

QFuture<void> LongRunningTask::Start(std::function<void(std::any)> action, std::any state,
                                     std::stop_token cancellationToken, QThreadPool* scheduler)
{
    if (!action)
        throw System::ArgumentNullException(QStringLiteral("action"));
    // Binding the state gives `Run` a job without arguments; `mutable` allows the state to be
    // moved out, since the job runs once.
    return Run<void>(
        [action = std::move(action), state = std::move(state)]() mutable {
            action(std::move(state));
        },
        std::move(cancellationToken), scheduler);
}

void LongRunningTask::Launch(std::function<void()> job, QThreadPool* scheduler)
{
    // The pool is only borrowed, and the job may wait in its queue.
    if (scheduler) {
        scheduler->start(std::move(job));
        return;
    }
    // A thread of its own, detached: the future is the only handle the caller keeps.
    std::thread(std::move(job)).detach();
}

void LongRunningTask::ThrowCanceled()
{
    throw System::TaskCanceledException();
}

} // namespace Lumivast::Common::Threading

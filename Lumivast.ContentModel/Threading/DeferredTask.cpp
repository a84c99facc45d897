#include "Lumivast.ContentModel/Threading/DeferredTask.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Extensions/ExceptionExtensions.h"
#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exception.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Delay.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "Lumivast.ContentModel/detail/ObjectText.h"

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

namespace Lumivast::ContentModel::Threading {

using Common::Threading::TaskCompletionSource;

struct DeferredTask::Impl
{
    Impl(Runner r, std::int32_t deferral)
        : runner(std::move(r))
        , defaultDeferralInMilliseconds(deferral)
        , currentDeferralInMilliseconds(deferral)
    {
    }

    // Guards everything below but the deferral; recursive, because cancelling a source may run
    // stop callbacks on the cancelling thread.
    mutable std::recursive_mutex lock;
    const Runner runner;
    const std::int32_t defaultDeferralInMilliseconds;
    std::atomic<std::int32_t> currentDeferralInMilliseconds;
    State state = State::Initial;
    std::optional<std::stop_source> cancellationTokenSource;
    TaskCompletionSource<bool> completionSource;
    // Numbers the dispatch loops; only the loop with the current number may touch the state.
    std::uint64_t loop = 0;
    const DeferredTask* owner = nullptr;
    ExceptionEvent exceptionOccured;
};

namespace {

using Impl = DeferredTask::Impl;
using State = DeferredTask::State;

enum class Outcome
{
    Ran,
    CanceledByOther, // the runner was cancelled by something else than the cycle's token
    Restarted,       // the cycle's token: the wait was restarted, or Cancel ended the loop
    Failed,
};

// Lets the request that started the loop return before anything runs.
QCoro::Task<void> Yield()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

// The answer of ConsiderReSchedule: a request during the run makes the next cycle.
bool ConsiderReSchedule(Impl& impl)
{
    if (impl.state == State::ReScheduled) {
        impl.state = State::WaitingForExecution;
        return true;
    }
    impl.state = State::Initial;
    return false;
}

QCoro::Task<void> ScheduleAndRun(std::shared_ptr<Impl> impl, std::uint64_t loop, std::stop_token token)
{
    const std::int32_t deferral = impl->currentDeferralInMilliseconds.load();
    if (deferral > 0) {
        QCoro::Task<void> wait = Common::Threading::Delay(std::chrono::milliseconds(deferral), token);
        co_await std::move(wait);
    }
    DeferredTask::Runner runner;
    {
        std::lock_guard guard(impl->lock);
        // A request that came after the wait ended restarts the wait rather than being lost;
        // a loop that Cancel ended runs nothing.
        if (impl->loop != loop || token.stop_requested())
            throw Common::System::OperationCanceledException();
        if (impl->state != State::WaitingForExecution)
            throw Common::System::InvalidOperationException(
                QStringLiteral("Is in state ") + ContentModel::detail::ObjectText(impl->state)
                + QStringLiteral(". Required State: WaitingForExecution"));
        impl->state = State::Running;
        runner = impl->runner;
    }
    QCoro::Task<void> run = runner(token);
    co_await std::move(run);
}

void RaiseExceptionOccured(Impl& impl, const std::exception_ptr& failure)
{
    std::lock_guard guard(impl.lock);
    if (impl.owner == nullptr || !impl.exceptionOccured.HasSubscribers())
        return;
    try {
        impl.exceptionOccured.Raise(*impl.owner, ExceptionEventArgs(failure));
    } catch (...) {
        // The loop must go on whatever a handler does, or a requested cycle would be lost.
        Common::Debugging::Logger::Error(
            QStringLiteral("An ExceptionOccured handler failed: %1")
                .arg(Common::System::ExceptionFullText(std::current_exception())),
            QStringLiteral("Dispatch"));
    }
}

// The dispatch loop: one iteration per cycle, while requests keep asking for more.
QCoro::Task<void> Dispatch(std::shared_ptr<Impl> impl, std::uint64_t loop, std::stop_token token,
                           TaskCompletionSource<bool> completion)
{
    co_await Yield();
    for (;;) {
        Outcome outcome = Outcome::Ran;
        std::exception_ptr failure;
        try {
            QCoro::Task<void> cycle = ScheduleAndRun(impl, loop, token);
            co_await std::move(cycle);
        } catch (const Common::System::OperationCanceledException&) {
            outcome = token.stop_requested() ? Outcome::Restarted : Outcome::CanceledByOther;
        } catch (...) {
            outcome = Outcome::Failed;
            failure = std::current_exception();
        }

        bool rerun = false;
        bool current = false;
        std::optional<TaskCompletionSource<bool>> finished;
        {
            std::lock_guard guard(impl->lock);
            current = impl->loop == loop;
            if (!current) {
                // Cancel ended this loop and cancelled its completion; a run that finished
                // meanwhile still tries to report its outcome.
                finished = completion;
            } else if (outcome == Outcome::Restarted && impl->state == State::WaitingForExecution) {
                // The wait was restarted: a fresh source, the same completion, the new delay.
                impl->cancellationTokenSource.emplace();
                token = impl->cancellationTokenSource->get_token();
                rerun = true;
            } else {
                rerun = ConsiderReSchedule(*impl);
                if (!rerun)
                    impl->cancellationTokenSource.reset();
                finished = completion;
                // The fresh completion is in place before the state says Initial, so the loop
                // that the next request starts takes this one.
                completion = TaskCompletionSource<bool>();
                impl->completionSource = completion;
            }
        }

        if (finished) {
            switch (outcome) {
            case Outcome::Ran:
                finished->TrySetResult(true);
                break;
            case Outcome::Failed:
                finished->TrySetException(failure);
                break;
            case Outcome::CanceledByOther:
            case Outcome::Restarted:
                finished->TrySetCanceled();
                break;
            }
        }
        if (outcome == Outcome::Failed)
            RaiseExceptionOccured(*impl, failure);
        if (!current || !rerun)
            co_return;
    }
}

QCoro::Task<void> Ignoring(QCoro::Task<bool> task)
{
    co_await std::move(task);
}

std::int32_t WholeMilliseconds(Common::System::TimeSpan span)
{
    const std::int64_t milliseconds = span.Ticks() / Common::System::TimeSpan::TicksPerMillisecond;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        milliseconds, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

DeferredTask::DeferredTask(Runner runner, std::int32_t defaultDeferralInMilliseconds)
{
    if (!runner)
        throw Common::System::ArgumentNullException(QStringLiteral("runner"));
    if (defaultDeferralInMilliseconds <= 0)
        throw Common::System::ArgumentException(
            QStringLiteral("defaultDeferralInMilliseconds should be greater than zero"));
    _impl = std::make_shared<Impl>(std::move(runner), defaultDeferralInMilliseconds);
    _impl->owner = this;
}

DeferredTask::DeferredTask(Runner runner, Common::System::TimeSpan defaultDeferral)
    : DeferredTask(std::move(runner), WholeMilliseconds(defaultDeferral))
{
}

DeferredTask::~DeferredTask()
{
    Cancel();
    std::lock_guard guard(_impl->lock);
    _impl->owner = nullptr;
}

DeferredTask::ExceptionEvent& DeferredTask::ExceptionOccured() noexcept
{
    return _impl->exceptionOccured;
}

QCoro::Task<void> DeferredTask::Completion() const
{
    std::optional<TaskCompletionSource<bool>> completion;
    {
        std::lock_guard guard(_impl->lock);
        completion = _impl->completionSource;
    }
    return Ignoring(completion->Task());
}

void DeferredTask::Schedule()
{
    ScheduleInternal(_impl->defaultDeferralInMilliseconds);
}

void DeferredTask::Schedule(Common::System::TimeSpan deferral)
{
    ScheduleInternal(WholeMilliseconds(deferral));
}

void DeferredTask::ScheduleInstant()
{
    ScheduleInternal(0);
}

void DeferredTask::ScheduleInternal(std::int32_t deferralInMilliseconds)
{
    _impl->currentDeferralInMilliseconds.exchange(deferralInMilliseconds);
    bool start = false;
    std::uint64_t loop = 0;
    std::stop_token token;
    std::optional<TaskCompletionSource<bool>> completion;
    {
        std::lock_guard guard(_impl->lock);
        switch (_impl->state) {
        case State::Initial:
            loop = ++_impl->loop;
            _impl->cancellationTokenSource.emplace();
            token = _impl->cancellationTokenSource->get_token();
            completion = _impl->completionSource;
            _impl->state = State::WaitingForExecution;
            start = true;
            break;
        case State::WaitingForExecution:
            // Cancelled inside the lock: the loop decides to run only under the lock, so it sees
            // either this stop (and restarts its wait) or a state that is no longer waiting (and
            // this request becomes a re-run). Cancelled after leaving the lock, it could land on
            // a run the loop started in between, and the request would be lost. The only callback
            // on the token meanwhile is the wait's, which merely posts its resumption.
            if (std::optional<std::stop_source> waiting = std::exchange(_impl->cancellationTokenSource, std::nullopt))
                waiting->request_stop();
            break;
        case State::Running:
            _impl->state = State::ReScheduled;
            break;
        case State::ReScheduled:
            break;
        }
    }
    if (start) {
        Common::Extensions::TaskExtensions::FireAndForget(
            [impl = _impl, loop, token, completion = *completion]() {
                return Dispatch(impl, loop, token, completion);
            },
            QStringLiteral("ScheduleInternal"));
    }
}

void DeferredTask::Cancel()
{
    std::optional<std::stop_source> source;
    std::optional<TaskCompletionSource<bool>> ended;
    {
        std::lock_guard guard(_impl->lock);
        if (_impl->state != State::Initial) {
            // The running loop is no longer the current one; its cycle ends cancelled.
            ++_impl->loop;
            ended = _impl->completionSource;
            _impl->completionSource = TaskCompletionSource<bool>();
        }
        _impl->state = State::Initial;
        source = std::exchange(_impl->cancellationTokenSource, std::nullopt);
    }
    if (source)
        source->request_stop();
    if (ended)
        ended->TrySetCanceled();
}

DeferredTask::State DeferredTask::CurrentState() const
{
    std::lock_guard guard(_impl->lock);
    return _impl->state;
}

} // namespace Lumivast::ContentModel::Threading

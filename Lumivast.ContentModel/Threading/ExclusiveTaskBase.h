#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/LinkedStopSource.h"
#include "Lumivast.Common/Threading/TaskCompat.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "Lumivast.ContentModel/Threading/ExclusiveTaskBehaviour.h"
#include "Lumivast.ContentModel/Threading/detail/TaskProbe.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

namespace Lumivast::ContentModel::Threading {

//! A single-flight runner of asynchronous work: at most one run is dispatched at a time. A
//! request that comes while a run is in flight either shares that run's completion
//! (IgnoreWhileRunning; its own token is then not used) or cancels the run in flight and starts
//! a new one (CancelPreviousRun). Every run gets a cancellation source of its own, linked with
//! the requesting caller's token, so a caller's cancellation reaches only the run it started.
//! A run ends cancelled when its runner ends with OperationCanceledException or when its own
//! source was cancelled (by a newer run or by `Dispose`), even if the runner then returned a
//! result; otherwise with the runner's result or failure.
//!
//! Any thread may request runs. Deciding and dispatching happen under a recursive lock, and the
//! runner is called inside it (its synchronous part runs there); completion is handled outside
//! the lock, on the thread that finishes the runner. Destruction cancels the run in flight;
//! the run's own bookkeeping survives the task object.
template <typename TResult>
class ExclusiveTaskBase
{
public:
    virtual ~ExclusiveTaskBase() { CancelPreviousRun(); }
    ExclusiveTaskBase(const ExclusiveTaskBase&) = delete;
    ExclusiveTaskBase& operator=(const ExclusiveTaskBase&) = delete;

    [[nodiscard]] ExclusiveTaskBehaviour Behaviour() const noexcept { return _behaviour; }

    //! The completion of the run dispatched last; a completed task before the first run.
    [[nodiscard]] QCoro::Task<void> Completion() const
    {
        std::optional<Common::Threading::TaskCompletionSource<TResult>> completion;
        {
            std::lock_guard guard(_state->lock);
            completion = _state->completionSource;
        }
        if (!completion)
            return Common::Threading::TaskCompat::CompletedTask();
        return Ignoring(completion->Task());
    }

    //! Cancels the run in flight.
    virtual void Dispose() { CancelPreviousRun(); }

protected:
    //! The cancellation source of one run: its own, and the link with the caller's token.
    struct RunSource
    {
        std::stop_source source;
        std::optional<Common::Threading::LinkedStopSource> linked;

        [[nodiscard]] std::stop_token Token() const
        {
            return linked ? linked->Token() : source.get_token();
        }
    };

    using DispatchRunner = std::function<QCoro::Task<TResult>(std::stop_token)>;

    explicit ExclusiveTaskBase(ExclusiveTaskBehaviour behaviour)
        : _behaviour(behaviour)
    {
    }

    //! Dispatches `dispatchRunner` unless a run in flight is to be shared, and answers the
    //! completion of the run the caller gets. InvalidOperationException when the runner gives no
    //! task; nothing is then in flight.
    [[nodiscard]] QCoro::Task<TResult> RunInner(const DispatchRunner& dispatchRunner,
                                                std::stop_token cancellationToken)
    {
        std::unique_lock guard(_state->lock);
        if (!ShouldDispatchRunner()) {
            if (!_state->completionSource)
                throw Common::System::ArgumentNullException(
                    QStringLiteral("_completionSource"),
                    QStringLiteral("The developer messed up and failed to ensure that _completionSource is set"));
            return _state->completionSource->Task();
        }
        std::shared_ptr<RunSource> runSource = CreateRunnerCancellationToken(std::move(cancellationToken));
        QCoro::Task<TResult> runningTask = dispatchRunner(runSource->Token());
        return SetupRunner(std::move(runningTask), std::move(runSource));
    }

    //! CancelPreviousRun cancels the run in flight and always dispatches; IgnoreWhileRunning
    //! dispatches only when no run is in flight. Called under the lock.
    [[nodiscard]] bool ShouldDispatchRunner()
    {
        if (_behaviour == ExclusiveTaskBehaviour::CancelPreviousRun) {
            CancelPreviousRun();
            return true;
        }
        return _state->runningTask == 0;
    }

    //! Takes the current run's source out and cancels it.
    void CancelPreviousRun() noexcept
    {
        if (std::shared_ptr<RunSource> previous = _state->runnerSource.exchange(nullptr)) {
            if (!previous->source.stop_requested())
                previous->source.request_stop();
        }
    }

    //! A new source for the next run, stored as the current one, linked with the caller's token
    //! unless that is the empty token.
    [[nodiscard]] std::shared_ptr<RunSource> CreateRunnerCancellationToken(std::stop_token cancellationToken)
    {
        auto runSource = std::make_shared<RunSource>();
        if (cancellationToken.stop_possible())
            runSource->linked.emplace(
                std::initializer_list<std::stop_token>{runSource->source.get_token(), cancellationToken});
        _state->runnerSource.store(runSource);
        return runSource;
    }

    //! Marks `runningTask` as the run in flight with a new completion and follows it to its end.
    [[nodiscard]] QCoro::Task<TResult> SetupRunner(QCoro::Task<TResult> runningTask,
                                                   std::shared_ptr<RunSource> runSource)
    {
        if (detail::IsEmptyTask(runningTask))
            throw Common::System::InvalidOperationException(QStringLiteral(
                "Invalid runner implementation: The underlying runner callback returned no task instance"));
        Common::Threading::TaskCompletionSource<TResult> completionSource;
        const std::uint64_t run = _state->nextRun++;
        _state->runningTask = run;
        _state->completionSource = completionSource;
        // Runs at once up to the runner's first suspension; a runner that has finished already
        // completes the run right here.
        (void)OnRunnerCompleted(_state, std::move(runningTask), std::move(runSource),
                                completionSource, run);
        return completionSource.Task();
    }

private:
    struct State
    {
        std::recursive_mutex lock;
        std::atomic<std::shared_ptr<RunSource>> runnerSource;
        std::optional<Common::Threading::TaskCompletionSource<TResult>> completionSource;
        std::uint64_t runningTask = 0; // the run in flight, 0 for none
        std::uint64_t nextRun = 1;
    };

    // Completes the run's completion from the runner's outcome; its own source, not the current
    // one (which may belong to a newer run), decides whether it counts as cancelled.
    static QCoro::Task<void> OnRunnerCompleted(std::shared_ptr<State> state,
                                               QCoro::Task<TResult> completedTask,
                                               std::shared_ptr<RunSource> runSource,
                                               Common::Threading::TaskCompletionSource<TResult> completionSource,
                                               std::uint64_t run)
    {
        std::optional<TResult> result;
        std::exception_ptr failure;
        bool canceled = false;
        try {
            result.emplace(co_await std::move(completedTask));
        } catch (const Common::System::OperationCanceledException&) {
            canceled = true;
        } catch (...) {
            failure = std::current_exception();
        }
        if (canceled || runSource->source.stop_requested())
            completionSource.TrySetCanceled();
        else if (failure)
            completionSource.TrySetException(failure);
        else
            completionSource.TrySetResult(std::move(*result));
        std::lock_guard guard(state->lock);
        if (state->runningTask == run)
            state->runningTask = 0;
    }

    static QCoro::Task<void> Ignoring(QCoro::Task<TResult> task) { co_await std::move(task); }

    std::shared_ptr<State> _state = std::make_shared<State>();
    const ExclusiveTaskBehaviour _behaviour;
};

} // namespace Lumivast::ContentModel::Threading

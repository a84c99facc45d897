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
//! A run ends cancelled only when its runner ends with OperationCanceledException; a run whose
//! source was cancelled (by a newer run or by `Dispose`) but that still returns a result, or
//! fails otherwise, ends with that result or failure.
//!
//! Any thread may request runs. Deciding happens under a recursive lock; the run in flight is
//! cancelled and the runner called after it is released, and completion is handled outside the
//! lock, on the thread that finishes the runner. Destruction cancels the run in flight;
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
    //!
    //! The decision and the bookkeeping of the new run happen under the lock; the run in flight is
    //! cancelled, and the runner called, after it is released, so neither the old run's stop
    //! callbacks nor the runner's synchronous part run inside the lock. Requests meanwhile see
    //! the new run as in flight already.
    [[nodiscard]] QCoro::Task<TResult> RunInner(const DispatchRunner& dispatchRunner,
                                                std::stop_token cancellationToken)
    {
        std::shared_ptr<RunSource> previous;
        std::shared_ptr<RunSource> runSource;
        Common::Threading::TaskCompletionSource<TResult> completionSource;
        std::optional<Common::Threading::TaskCompletionSource<TResult>> previousCompletion;
        std::uint64_t run = 0;
        {
            std::lock_guard guard(_state->lock);
            if (!ShouldDispatchRunner(previous)) {
                if (!_state->completionSource)
                    throw Common::System::ArgumentNullException(
                        QStringLiteral("_completionSource"),
                        QStringLiteral("The developer messed up and failed to ensure that _completionSource is set"));
                return _state->completionSource->Task();
            }
            runSource = CreateRunnerCancellationToken(std::move(cancellationToken));
            run = _state->nextRun++;
            previousCompletion = std::exchange(_state->completionSource, completionSource);
            _state->runningTask = run;
        }
        Cancel(previous);
        QCoro::Task<TResult> runningTask;
        try {
            runningTask = dispatchRunner(runSource->Token());
            return SetupRunner(std::move(runningTask), std::move(runSource), completionSource, run);
        } catch (...) {
            // Nothing is in flight: callers that joined meanwhile get the failure, and the
            // completion before this run stays the current one.
            completionSource.TrySetException(std::current_exception());
            std::lock_guard guard(_state->lock);
            if (_state->runningTask == run) {
                _state->runningTask = 0;
                _state->completionSource = std::move(previousCompletion);
            }
            throw;
        }
    }

    //! CancelPreviousRun takes the run in flight out (into `previous`, cancelled by the caller
    //! after leaving the lock) and always dispatches; IgnoreWhileRunning dispatches only when no
    //! run is in flight. Called under the lock.
    [[nodiscard]] bool ShouldDispatchRunner(std::shared_ptr<RunSource>& previous)
    {
        if (_behaviour == ExclusiveTaskBehaviour::CancelPreviousRun) {
            previous = _state->runnerSource.exchange(nullptr);
            return true;
        }
        return _state->runningTask == 0;
    }

    //! Takes the current run's source out and cancels it.
    void CancelPreviousRun() noexcept { Cancel(_state->runnerSource.exchange(nullptr)); }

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

    //! Follows `runningTask`, the run reserved as `run`, to its end, completing `completionSource`.
    [[nodiscard]] QCoro::Task<TResult> SetupRunner(QCoro::Task<TResult> runningTask,
                                                   std::shared_ptr<RunSource> runSource,
                                                   Common::Threading::TaskCompletionSource<TResult> completionSource,
                                                   std::uint64_t run)
    {
        if (detail::IsEmptyTask(runningTask))
            throw Common::System::InvalidOperationException(QStringLiteral(
                "Invalid runner implementation: The underlying runner callback returned no task instance"));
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

    // Completes the run's completion from the runner's own outcome: a run counts as cancelled
    // only when it ends by cancellation, so a superseded run that still returns a result delivers
    // it. A newer run's token never decides.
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
        (void)runSource; // kept alive (with its link to the caller's token) until the run ends
        if (canceled)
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

    static void Cancel(const std::shared_ptr<RunSource>& source) noexcept
    {
        if (source && !source->source.stop_requested())
            source->source.request_stop();
    }

    std::shared_ptr<State> _state = std::make_shared<State>();
    const ExclusiveTaskBehaviour _behaviour;
};

} // namespace Lumivast::ContentModel::Threading

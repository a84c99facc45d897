#pragma once

#include "Lumivast.Common/System/Event.h"
#include "Lumivast.Common/System/TimeSpan.h"
#include "Lumivast.ContentModel/Threading/ExceptionEventArgs.h"

#include <QCoro/QCoroTask>

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

namespace Lumivast::ContentModel::Threading {

//! A debounced job: a request starts a wait, after which the runner runs once. A further request
//! during the wait restarts the wait with the delay it asks for; requests during a run ask for
//! exactly one more cycle after it. A failing run is not raised to anyone: it faults the cycle's
//! `Completion` and is reported through `ExceptionOccured`.
//!
//! Settled races: every request is served by exactly one run. A request that comes after the
//! wait has ended but before the run has started restarts the wait instead of being lost; a
//! dispatch loop that `Cancel` has ended never takes over a newer loop's cycle, so no request
//! runs twice. A `Completion` taken before a restarted wait completes with the run that follows
//! it; one taken before `Cancel` ends cancelled.
//!
//! Any thread may request and cancel. The dispatch loop runs on the event loop of the thread
//! whose request started it (the application's thread when that thread has none): the wait and
//! the runner start there. The task must outlive nothing: its loop keeps what it needs, and
//! destroying the task cancels the current cycle and raises no further events.
class DeferredTask
{
public:
    enum class State : std::int32_t
    {
        Initial = 0,
        WaitingForExecution = 1,
        Running = 2,
        ReScheduled = 3,
    };
    BOOST_DESCRIBE_NESTED_ENUM(State, Initial, WaitingForExecution, Running, ReScheduled)

    using Runner = std::function<QCoro::Task<void>(std::stop_token)>;
    //! Raised on the loop's thread with the task and the failure of a run.
    using ExceptionEvent = Common::System::Event<const DeferredTask&, const ExceptionEventArgs&>;

    //! ArgumentNullException("runner") for an empty runner; ArgumentException
    //! "defaultDeferralInMilliseconds should be greater than zero" for a deferral of 0 or less.
    DeferredTask(Runner runner, std::int32_t defaultDeferralInMilliseconds);
    //! The whole milliseconds of `defaultDeferral`, truncated toward zero.
    DeferredTask(Runner runner, Common::System::TimeSpan defaultDeferral);
    ~DeferredTask();
    DeferredTask(const DeferredTask&) = delete;
    DeferredTask& operator=(const DeferredTask&) = delete;

    [[nodiscard]] ExceptionEvent& ExceptionOccured() noexcept;

    //! Completes when the current cycle (or, between cycles, the next one) has run.
    [[nodiscard]] QCoro::Task<void> Completion() const;

    //! Requests a run after the default deferral.
    void Schedule();
    //! Requests a run after `deferral`, truncated to whole milliseconds; 0 or less runs at once.
    void Schedule(Common::System::TimeSpan deferral);
    //! Requests a run without delay.
    void ScheduleInstant();
    //! Ends the current cycle: a waiting run does not run, a running one is cancelled, and the
    //! task is back in Initial.
    void Cancel();

    //! The state, for diagnostics and tests; it may have changed by the time it is read.
    [[nodiscard]] State CurrentState() const;

    struct Impl;

private:
    void ScheduleInternal(std::int32_t deferralInMilliseconds);

    std::shared_ptr<Impl> _impl;
};

} // namespace Lumivast::ContentModel::Threading

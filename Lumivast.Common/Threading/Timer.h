#pragma once

#include "Lumivast.Common/System/TimeSpan.h"
#include "Lumivast.Common/Threading/TimerCallback.h"

#include <any>
#include <memory>
#include <thread>

namespace Lumivast::Common::Threading {

namespace detail {
struct TimerState;
}

//! A one-shot or periodic timer with the calling conventions of the classic thread timer: a due
//! time and a period in milliseconds, -1 meaning never. Each timer waits on a thread of its own
//! with a cancellable wait; the callback runs on that thread. The period is measured from the end
//! of one callback to the start of the next wait, so callbacks of one timer never overlap.
//!
//! A callback that throws ends the series; its failure is logged at Error and goes no further.
//! A Change made while a callback runs replaces the schedule: the running tick then schedules
//! no successor of its own. Change and Dispose may be called from any thread, the callback
//! included. The destructor disposes the timer and waits for a running callback, except when the
//! callback itself destroys the timer.
class Timer
{
public:
    //! No tick is scheduled until Change; the callback gets the timer itself (a Timer*) as
    //! state. Throws ArgumentNullException("callback") for an empty callback.
    explicit Timer(TimerCallback callback);
    //! Schedules the first tick after `dueTime` ms and then one every `period` ms. Throws
    //! ArgumentOutOfRangeException("dueTime" first, then "period") for values below -1, then
    //! ArgumentNullException("callback").
    Timer(TimerCallback callback, std::any state, int dueTime, int period);
    //! As above with time spans cut to whole milliseconds (the fraction dropped); spans beyond
    //! the 32-bit millisecond range are out of range too.
    Timer(TimerCallback callback, std::any state, System::TimeSpan dueTime, System::TimeSpan period);
    ~Timer();

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    Timer(Timer&&) = delete;
    Timer& operator=(Timer&&) = delete;

    //! Cancels the pending tick and schedules the next after `dueTime` with the new period;
    //! returns true. Throws ObjectDisposedException after Dispose, then validates as the
    //! constructor does.
    bool Change(int dueTime, int period);
    bool Change(System::TimeSpan dueTime, System::TimeSpan period);

    //! Cancels the pending tick; no further tick starts. A second call does nothing. A callback
    //! already running finishes.
    void Dispose() noexcept;

private:
    void Schedule(int dueTime, int period, bool validateDisposed);

    std::shared_ptr<detail::TimerState> _state;
    std::jthread _thread;
};

} // namespace Lumivast::Common::Threading

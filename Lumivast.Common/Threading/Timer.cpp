/*
 * Runs a callback at a due time and optionally again after a period, on one thread per timer.
 * `Schedule` writes the due time and period into a shared state and wakes the thread; `Run` waits
 * for that due time, calls back and sets the next one. The mutex guards the schedule, and a
 * generation number tells `Run` whether its schedule was replaced while it waited or called back.
 * Callback and state must be set before the first `Schedule`, as the thread reads them without the
 * lock.
 */
#include "Lumivast.Common/Threading/Timer.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <stop_token>

namespace Lumivast::Common::Threading {

namespace detail {

//! Shared by the timer and its thread, so the thread may outlive a timer destroyed by its own
//! callback. Everything but the callback and the state is guarded by `mutex`.
struct TimerState
{
    using Clock = std::chrono::steady_clock;

    TimerCallback callback;
    std::any state;

    std::mutex mutex;
    std::condition_variable_any wake;
    // In milliseconds; -1 means no tick follows the scheduled one.
    int period = -1;
    bool disposed = false;
    //! Counts schedules; a wait or a tick of an older schedule sees it changed and stands down.
    std::uint64_t generation = 0;
    // Empty while no tick is pending; the thread then sleeps without a deadline.
    std::optional<Clock::time_point> due;
};

namespace {

void Run(const std::shared_ptr<TimerState>& timer, const std::stop_token& stop)
{
    std::unique_lock lock(timer->mutex);
    while (!stop.stop_requested() && !timer->disposed) {
        if (!timer->due) {
            timer->wake.wait(lock, stop, [&] { return timer->due.has_value() || timer->disposed; });
            continue;
        }
        const std::uint64_t generation = timer->generation;
        // False means the due time arrived with the schedule unchanged. If generation 3 was read
        // and a Change makes it 4, the result is true and the loop starts over with the new due
        // time.
        const bool changed = timer->wake.wait_until(lock, stop, *timer->due, [&] {
            return timer->generation != generation || timer->disposed;
        });
        if (changed || stop.stop_requested()) {
            continue;
        }

        // Cleared before unlocking, so a due time found after the callback can only come from a
        // Change made meanwhile.
        timer->due.reset();
        // The callback may call Change or Dispose, which lock this non-recursive mutex; holding it
        // here would deadlock.
        lock.unlock();
        bool failed = false;
        try {
            timer->callback(timer->state);
        } catch (...) {
            failed = true;
            Debugging::Logger::Error(QStringLiteral("Timer callback failed, the timer stops: ")
                                     + System::ExceptionFullText(std::current_exception()));
        }
        lock.lock();
        // The successor starts after the callback, with the period current now; a Change made
        // meanwhile has scheduled already.
        if (!failed && !timer->disposed && timer->generation == generation && timer->period != -1) {
            // With a period of 100 ms and a callback taking 30 ms, ticks start about 130 ms apart.
            // A period of 0 makes the next tick due at once.
            timer->due = TimerState::Clock::now() + std::chrono::milliseconds(timer->period);
        }
    }
}

} // namespace

} // namespace detail

namespace {

void ValidateTimes(std::int64_t dueTime, std::int64_t period)
{
    const auto valid = [](std::int64_t value) {
        return value >= -1 && value <= std::numeric_limits<int>::max();
    };
    if (!valid(dueTime)) {
        throw System::ArgumentOutOfRangeException(QStringLiteral("dueTime"));
    }
    if (!valid(period)) {
        throw System::ArgumentOutOfRangeException(QStringLiteral("period"));
    }
}

std::int64_t WholeMilliseconds(System::TimeSpan span) noexcept
{
    // Division truncates toward zero: 1.9 ms becomes 1, and -1.5 ms becomes -1, which means never.
    return span.Ticks() / System::TimeSpan::TicksPerMillisecond;
}

} // namespace

Timer::Timer(TimerCallback callback)
    : _state(std::make_shared<detail::TimerState>())
{
    if (!callback) {
        throw System::ArgumentNullException(QStringLiteral("callback"));
    }
    _state->callback = std::move(callback);
    // The pointer stays valid for the timer's lifetime because timers can be neither copied nor
    // moved.
    _state->state = this;
}

Timer::Timer(TimerCallback callback, std::any state, int dueTime, int period)
    : _state(std::make_shared<detail::TimerState>())
{
    ValidateTimes(dueTime, period);
    if (!callback) {
        throw System::ArgumentNullException(QStringLiteral("callback"));
    }
    _state->callback = std::move(callback);
    _state->state = std::move(state);
    Schedule(dueTime, period, false);
}

Timer::Timer(TimerCallback callback, std::any state, System::TimeSpan dueTime,
             System::TimeSpan period)
    : _state(std::make_shared<detail::TimerState>())
{
    ValidateTimes(WholeMilliseconds(dueTime), WholeMilliseconds(period));
    if (!callback) {
        throw System::ArgumentNullException(QStringLiteral("callback"));
    }
    _state->callback = std::move(callback);
    _state->state = std::move(state);
    Schedule(int(WholeMilliseconds(dueTime)), int(WholeMilliseconds(period)), false);
}

Timer::~Timer()
{
    // Marking the state disposed wakes the thread and ends its loop, so the join below waits at
    // most for a running callback.
    Dispose();
    if (_thread.joinable()) {
        _thread.request_stop();
        if (_thread.get_id() == std::this_thread::get_id()) {
            // Destroyed by its own callback: the thread ends by itself once the callback returns
            // and keeps the shared state alive until then.
            _thread.detach();
        } else {
            _thread.join();
        }
    }
}

bool Timer::Change(int dueTime, int period)
{
    Schedule(dueTime, period, true);
    return true;
}

bool Timer::Change(System::TimeSpan dueTime, System::TimeSpan period)
{
    {
        // A disposed timer is reported before a bad time. The lock ends with this block because
        // `Schedule` takes it again, and repeats the check in case Dispose came in between.
        std::scoped_lock lock(_state->mutex);
        if (_state->disposed) {
            throw System::ObjectDisposedException(System::FullTypeName<Timer>());
        }
    }
    ValidateTimes(WholeMilliseconds(dueTime), WholeMilliseconds(period));
    return Change(int(WholeMilliseconds(dueTime)), int(WholeMilliseconds(period)));
}

void Timer::Schedule(int dueTime, int period, bool validateDisposed)
{
    std::scoped_lock lock(_state->mutex);
    if (validateDisposed && _state->disposed) {
        throw System::ObjectDisposedException(System::FullTypeName<Timer>());
    }
    // Validated before any field changes, so a rejected call leaves the current schedule running.
    ValidateTimes(dueTime, period);
    _state->period = period;
    ++_state->generation;
    if (dueTime == -1) {
        _state->due.reset();
    } else {
        _state->due = detail::TimerState::Clock::now() + std::chrono::milliseconds(dueTime);
        // The thread is created with the first real due time and reused afterwards; a timer only
        // ever given -1 has none. It blocks on the mutex until this method returns.
        if (!_thread.joinable()) {
            _thread = std::jthread([state = _state](std::stop_token stop) { detail::Run(state, stop); });
        }
    }
    _state->wake.notify_all();
}

void Timer::Dispose() noexcept
{
    std::scoped_lock lock(_state->mutex);
    if (_state->disposed) {
        return;
    }
    _state->disposed = true;
    _state->due.reset();
    ++_state->generation;
    _state->wake.notify_all();
}

} // namespace Lumivast::Common::Threading

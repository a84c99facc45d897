#pragma once

#include "Lumivast.Common/System/TimeSpan.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace Lumivast::Common::Debugging {

//! Measures elapsed time over one or more start/stop intervals. Readings are whole milliseconds
//! of a steadily increasing clock, kept in 100-ns units, so the resolution is one millisecond.
//! One owner: not safe for concurrent use; copies measure on independently.
class Stopwatch
{
public:
    //! The time since some fixed point of a steadily increasing clock.
    using TimeSource = std::function<std::chrono::nanoseconds()>;

    //! Stopped, nothing elapsed, reading std::chrono::steady_clock.
    Stopwatch();
    //! Stopped, nothing elapsed, reading `timeSource` (which must not be empty).
    explicit Stopwatch(TimeSource timeSource);

    //! A new stopwatch, already started.
    [[nodiscard]] static Stopwatch StartNew();
    [[nodiscard]] static Stopwatch StartNew(TimeSource timeSource);

    //! Starts if stopped; does nothing while running, so the first start reading stays.
    void Start();
    //! Adds the running interval to the elapsed time and stops; does nothing when stopped.
    void Stop();
    //! Stopped, nothing elapsed, start reading 0.
    void Reset() noexcept;
    //! Reset, then Start.
    void Restart();

    [[nodiscard]] bool IsRunning() const noexcept { return _isRunning; }
    //! The elapsed time in 100-ns units, including the running interval.
    [[nodiscard]] std::int64_t ElapsedTicks() const;
    //! ElapsedTicks in whole milliseconds, the remainder dropped.
    [[nodiscard]] std::int64_t ElapsedMilliseconds() const;
    //! A time span of ElapsedMilliseconds whole milliseconds.
    [[nodiscard]] System::TimeSpan Elapsed() const;

private:
    // The time source in whole milliseconds, as 100-ns units.
    [[nodiscard]] std::int64_t Reading() const;

    TimeSource _timeSource;
    std::int64_t _startTick = 0;
    std::int64_t _elapsed = 0;
    bool _isRunning = false;
};

} // namespace Lumivast::Common::Debugging

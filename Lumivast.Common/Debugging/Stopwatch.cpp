#include "Lumivast.Common/Debugging/Stopwatch.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <utility>

namespace Lumivast::Common::Debugging {

namespace {

std::chrono::nanoseconds SteadyClock()
{
    return std::chrono::steady_clock::now().time_since_epoch();
}

} // namespace

Stopwatch::Stopwatch()
    : _timeSource(&SteadyClock)
{
}

Stopwatch::Stopwatch(TimeSource timeSource)
    : _timeSource(std::move(timeSource))
{
    if (!_timeSource)
        throw System::ArgumentNullException(QStringLiteral("timeSource"));
}

Stopwatch Stopwatch::StartNew()
{
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

Stopwatch Stopwatch::StartNew(TimeSource timeSource)
{
    Stopwatch stopwatch(std::move(timeSource));
    stopwatch.Start();
    return stopwatch;
}

std::int64_t Stopwatch::Reading() const
{
    // 64 bits of milliseconds: no wrap, unlike a 32-bit tick count.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(_timeSource());
    return milliseconds.count() * System::TimeSpan::TicksPerMillisecond;
}

void Stopwatch::Start()
{
    if (_isRunning)
        return;
    _startTick = Reading();
    _isRunning = true;
}

void Stopwatch::Stop()
{
    if (!_isRunning)
        return;
    _elapsed += Reading() - _startTick;
    _isRunning = false;
}

void Stopwatch::Reset() noexcept
{
    _elapsed = 0;
    _startTick = 0;
    _isRunning = false;
}

void Stopwatch::Restart()
{
    Reset();
    Start();
}

std::int64_t Stopwatch::ElapsedTicks() const
{
    return _isRunning ? _elapsed + (Reading() - _startTick) : _elapsed;
}

std::int64_t Stopwatch::ElapsedMilliseconds() const
{
    return ElapsedTicks() / System::TimeSpan::TicksPerMillisecond;
}

System::TimeSpan Stopwatch::Elapsed() const
{
    return System::TimeSpan(ElapsedMilliseconds() * System::TimeSpan::TicksPerMillisecond);
}

} // namespace Lumivast::Common::Debugging

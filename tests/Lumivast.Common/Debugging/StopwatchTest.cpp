/*
 * Takes the stopwatch through start, stop, reset and restart on a clock moved by hand, so the
 * expected readings are exact and no test has to wait. The stopwatch calls its time source for the
 * current time, and the tests advance that time between calls. Results are compared as
 * milliseconds, ticks and TimeSpan values.
 */
#include "Lumivast.Common/Debugging/Stopwatch.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;
using Lumivast::Common::Debugging::Stopwatch;
using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::TimeSpan;

namespace {

// A clock that moves only when the test moves it.
struct ManualClock
{
    // Starts at one hour rather than zero, so an absolute reading taken for elapsed time would
    // stand out.
    std::chrono::nanoseconds now{1h};

    Stopwatch::TimeSource Source()
    {
        // Captures this, so the clock must outlive the stopwatch and stay at the same address.
        return [this] { return now; };
    }
};

TEST(StopwatchTest, StartsStoppedWithNothingElapsed)
{
    ManualClock clock;
    Stopwatch stopwatch(clock.Source());
    clock.now += 5s;
    EXPECT_FALSE(stopwatch.IsRunning());
    EXPECT_EQ(stopwatch.ElapsedTicks(), 0);
    EXPECT_EQ(stopwatch.Elapsed(), TimeSpan::Zero);
    EXPECT_FALSE(Stopwatch().IsRunning());
    EXPECT_TRUE(Stopwatch::StartNew().IsRunning());
    // An empty time source is refused on construction, not at the first reading.
    EXPECT_THROW(Stopwatch(Stopwatch::TimeSource()), ArgumentNullException);
}

TEST(StopwatchTest, AccumulatesIntervalsAndIgnoresRepeatedStartAndStop)
{
    ManualClock clock;
    Stopwatch stopwatch = Stopwatch::StartNew(clock.Source());
    clock.now += 40ms;
    stopwatch.Start(); // keeps the first start reading
    clock.now += 60ms;
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 100); // read while running
    stopwatch.Stop();
    clock.now += 50ms; // the pause does not count
    stopwatch.Stop();
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 100);
    stopwatch.Start();
    clock.now += 100ms;
    stopwatch.Stop();
    EXPECT_FALSE(stopwatch.IsRunning());
    // The first run gave 40 + 60 ms and the second adds 100; the 50 ms between them are left out.
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 200);
    EXPECT_EQ(stopwatch.ElapsedTicks(), 200 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(stopwatch.Elapsed(), TimeSpan(0, 0, 0, 0, 200));
}

TEST(StopwatchTest, ReadingsAreWholeMilliseconds)
{
    ManualClock clock;
    clock.now = 10ms;
    Stopwatch stopwatch = Stopwatch::StartNew(clock.Source());
    // 1.9 ms reads as 1, because the fraction is dropped rather than rounded, in ticks and
    // TimeSpan as well.
    clock.now += 1900us;
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 1);
    EXPECT_EQ(stopwatch.ElapsedTicks(), TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(stopwatch.Elapsed(), TimeSpan(0, 0, 0, 0, 1));

    // A start late in a millisecond loses that millisecond's remainder, not more.
    clock.now = 20ms + 999us;
    stopwatch.Restart();
    clock.now = 22ms;
    // Only 1.001 ms have passed, yet the result is 2: both clock readings are cut to whole
    // milliseconds before the subtraction, 22 - 20.
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 2);
}

TEST(StopwatchTest, ResetAndRestart)
{
    ManualClock clock;
    Stopwatch stopwatch = Stopwatch::StartNew(clock.Source());
    clock.now += 30ms;
    stopwatch.Reset();
    EXPECT_FALSE(stopwatch.IsRunning());
    EXPECT_EQ(stopwatch.ElapsedTicks(), 0);
    clock.now += 30ms;
    EXPECT_EQ(stopwatch.ElapsedTicks(), 0);

    stopwatch.Start();
    clock.now += 30ms;
    stopwatch.Restart();
    EXPECT_TRUE(stopwatch.IsRunning());
    // Restart discarded the 30 ms before it and kept the stopwatch running, so only these 7 count.
    clock.now += 7ms;
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 7);
}

TEST(StopwatchTest, LongRunsDoNotWrap)
{
    // Beyond the 24.8 days after which a signed 32-bit millisecond count wraps.
    ManualClock clock;
    Stopwatch stopwatch = Stopwatch::StartNew(clock.Source());
    // 60 days are 5,184,000,000 ms, which is beyond an unsigned 32-bit count too.
    clock.now += 24h * 60;
    EXPECT_EQ(stopwatch.Elapsed(), TimeSpan(60, 0, 0, 0));
}

} // namespace

/*
 * Runs Timer in real time and checks when its callback is called, with which state, and which
 * arguments are refused. The test thread blocks in TickCounter, so the ticks have to come from
 * another thread and the counter carries them across. A tick that must come is waited for up to
 * Patience, while one that must not come is watched for during QuietWindow. Counters are declared
 * before the timers whose callbacks use them, so the timers are destroyed first.
 */
#include "Lumivast.Common/Threading/Timer.h"

#include "Lumivast.Common/Debugging/Log/InMemoryLogTarget.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

using Lumivast::Common::Threading::Timer;
namespace System = Lumivast::Common::System;
namespace Debugging = Lumivast::Common::Debugging;
using namespace std::chrono_literals;

namespace {

// Upper bound for waiting on something that must happen; never a measured duration.
constexpr auto Patience = 10s;
// How long to watch for something that must not happen.
constexpr auto QuietWindow = 150ms;

//! Counts ticks and lets the test wait for a given count.
class TickCounter
{
public:
    // The count changes under the mutex, so a waiter cannot read the old count and then miss the
    // notification.
    void Tick()
    {
        std::scoped_lock lock(_mutex);
        ++_count;
        _changed.notify_all();
    }
    // False means the count was not reached within Patience. True means at least this many ticks,
    // so a test for an exact number also needs Count after a quiet window.
    [[nodiscard]] bool WaitFor(int count)
    {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, Patience, [&] { return _count >= count; });
    }
    [[nodiscard]] int Count()
    {
        std::scoped_lock lock(_mutex);
        return _count;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    int _count = 0;
};

TEST(TimerTest, DueTimeZeroTicksOnceWithItsState)
{
    TickCounter ticks;
    std::any seen;
    Timer timer(
        [&](const std::any& state) {
            // Written before the tick is counted: the counter's mutex then makes the value visible
            // to the test thread, which reads it after WaitFor.
            seen = state;
            ticks.Tick();
        },
        std::any(42), 0, -1);
    ASSERT_TRUE(ticks.WaitFor(1));
    std::this_thread::sleep_for(QuietWindow);
    EXPECT_EQ(ticks.Count(), 1);
    EXPECT_EQ(std::any_cast<int>(seen), 42);
}

TEST(TimerTest, NeverTicksUntilChanged)
{
    TickCounter ticks;
    // A due time of -1 means never, so the period of 5 ms starts nothing until Change gives a due
    // time.
    Timer timer([&](const std::any&) { ticks.Tick(); }, std::any(), -1, 5);
    std::this_thread::sleep_for(QuietWindow);
    EXPECT_EQ(ticks.Count(), 0);
    EXPECT_TRUE(timer.Change(0, -1));
    ASSERT_TRUE(ticks.WaitFor(1));
}

TEST(TimerTest, CallbackOnlyTimerPassesItselfAsState)
{
    TickCounter ticks;
    Timer* seen = nullptr;
    Timer timer([&](const std::any& state) {
        seen = std::any_cast<Timer*>(state);
        ticks.Tick();
    });
    std::this_thread::sleep_for(QuietWindow);
    EXPECT_EQ(ticks.Count(), 0);
    timer.Change(0, -1);
    ASSERT_TRUE(ticks.WaitFor(1));
    EXPECT_EQ(seen, &timer);
}

TEST(TimerTest, ChangeToNoPeriodStopsTheSeriesAfterTheNextTick)
{
    TickCounter ticks;
    Timer timer([&](const std::any& state) {
        ticks.Tick();
        // A change made inside the callback replaces the schedule: the running tick adds no
        // successor of its own, so exactly one tick follows.
        if (ticks.Count() == 3) {
            std::any_cast<Timer*>(state)->Change(1, -1);
        }
    });
    // Ticks 1, 2 and 3 come from this schedule. The third sets a due time of 1 ms and no period,
    // which gives tick 4; a successor added by the running tick as well would make it 5.
    timer.Change(0, 1);
    ASSERT_TRUE(ticks.WaitFor(4));
    std::this_thread::sleep_for(QuietWindow);
    EXPECT_EQ(ticks.Count(), 4);
}

TEST(TimerTest, FailingCallbackEndsTheSeriesAndIsLogged)
{
    // The target is shared by all users of the logger, so the former one is kept and put back
    // before the assertions that follow.
    const auto previous = Debugging::Logger::Target();
    const auto memory = std::make_shared<Debugging::Log::InMemoryLogTarget>();
    Debugging::Logger::SetTarget(memory);

    TickCounter ticks;
    {
        // With a period of 1 ms the quiet window has room for many more ticks, so a count of 1
        // shows that the exception ended the series.
        Timer timer(
            [&](const std::any&) {
                ticks.Tick();
                throw std::runtime_error("broken tick");
            },
            std::any(), 0, 1);
        ASSERT_TRUE(ticks.WaitFor(1));
        std::this_thread::sleep_for(QuietWindow);
    }
    Debugging::Logger::SetTarget(previous);
    EXPECT_EQ(ticks.Count(), 1);
    bool logged = false;
    for (const auto& entry : memory->Entries()) {
        logged = logged || (entry.Severity == Debugging::Severity::Error && entry.Message.contains(u"broken tick"));
    }
    EXPECT_TRUE(logged);
}

TEST(TimerTest, ValidationOrder)
{
    const auto callback = [](const std::any&) {};
    // The parameter is the name the exception has to carry. Where a row has two bad arguments, it
    // tells which one is checked first.
    struct Case
    {
        const char* name;
        std::function<void()> construct;
        const char* parameter;
    };
    // The rows with two faults show that the due time is checked before the period and before the
    // callback. In the span rows, -21'000 ticks are -2.1 ms and are cut to -2, while 30 days are
    // 2,592,000,000 ms, more than a timer accepts.
    const Case cases[] = {
        {"DueTime", [&] { Timer t(callback, {}, -2, -1); }, "dueTime"},
        {"Period", [&] { Timer t(callback, {}, 0, -2); }, "period"},
        {"DueTimeBeforePeriod", [&] { Timer t(callback, {}, -2, -2); }, "dueTime"},
        {"DueTimeBeforeCallback", [] { Timer t(nullptr, {}, -3, 0); }, "dueTime"},
        {"Callback", [] { Timer t(nullptr, {}, 0, 0); }, "callback"},
        {"CallbackOnly", [] { Timer t(nullptr); }, "callback"},
        {"SpanBelowMinusOne", [&] { Timer t(callback, {}, System::TimeSpan(-21'000), System::TimeSpan(-1)); }, "dueTime"},
        {"SpanBeyondRange", [&] { Timer t(callback, {}, System::TimeSpan(0), System::TimeSpan(30, 0, 0, 0)); }, "period"},
    };
    for (const Case& c : cases) {
        try {
            c.construct();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const System::ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), QString::fromLatin1(c.parameter)) << c.name;
        }
    }
}

TEST(TimerTest, TimeSpansAreCutToWholeMilliseconds)
{
    TickCounter ticks;
    // -1.9 ms becomes -1 ms, "never"; -2.1 ms becomes -2 ms, out of range.
    Timer timer([&](const std::any&) { ticks.Tick(); }, std::any(), System::TimeSpan(-19'000),
                System::TimeSpan(-19'000));
    // The refused Change has to leave the old schedule as it was, which is why no tick may come in
    // the window that follows.
    EXPECT_THROW(timer.Change(System::TimeSpan(-21'000), System::TimeSpan(0)), System::ArgumentOutOfRangeException);
    std::this_thread::sleep_for(QuietWindow);
    EXPECT_EQ(ticks.Count(), 0);
    // The period of -1 tick is a ten-thousandth of a millisecond below zero; it is cut to 0 and so
    // accepted.
    timer.Change(System::TimeSpan(19'000), System::TimeSpan(-1)); // 1.9 ms: a tick after 1 ms
    ASSERT_TRUE(ticks.WaitFor(1));
}

TEST(TimerTest, DisposeStopsTicksAndChangeThenFails)
{
    TickCounter ticks;
    Timer timer([&](const std::any&) { ticks.Tick(); }, std::any(), 0, 1);
    ASSERT_TRUE(ticks.WaitFor(2));
    timer.Dispose();
    const int afterDispose = ticks.Count();
    std::this_thread::sleep_for(QuietWindow);
    EXPECT_LE(ticks.Count(), afterDispose + 1); // a tick already running may finish
    timer.Dispose();
    try {
        // Both arguments are valid, so only the disposed state can make this fail.
        timer.Change(0, 0);
        FAIL() << "Change after Dispose was accepted";
    } catch (const System::ObjectDisposedException& e) {
        EXPECT_EQ(e.ObjectName(), QStringLiteral("Lumivast.Common.Threading.Timer"));
    }
    // The disposed state is reported before invalid arguments.
    EXPECT_THROW(timer.Change(-5, -5), System::ObjectDisposedException);
    // The same order holds for the TimeSpan form: -50'000 ticks are -5 ms, which would be out of
    // range on a live timer.
    EXPECT_THROW(timer.Change(System::TimeSpan(-50'000), System::TimeSpan(0)), System::ObjectDisposedException);
}

TEST(TimerTest, CallbackMayDisposeOrDestroyItsTimer)
{
    TickCounter disposed;
    // Dispose is called from within the timer's own tick, so it must not wait for running
    // callbacks to end, or it would wait for itself.
    Timer timer([&](const std::any& state) {
        std::any_cast<Timer*>(state)->Dispose();
        disposed.Tick();
    });
    timer.Change(0, 1);
    ASSERT_TRUE(disposed.WaitFor(1));
    std::this_thread::sleep_for(QuietWindow);
    EXPECT_EQ(disposed.Count(), 1);

    TickCounter destroyed;
    std::unique_ptr<Timer> owned;
    // The callback destroys the timer that is calling it and then still uses its captures, so the
    // callable has to stay alive until the call returns. A timer built from a callback alone does
    // not tick before Change, so the assignment to the pointer is complete by the first tick.
    owned = std::make_unique<Timer>([&](const std::any&) {
        owned.reset();
        destroyed.Tick();
    });
    owned->Change(0, 1);
    ASSERT_TRUE(destroyed.WaitFor(1));
    std::this_thread::sleep_for(QuietWindow);
    EXPECT_EQ(destroyed.Count(), 1);
    EXPECT_EQ(owned, nullptr);
}

} // namespace

/*
 * Exercises a gate that decides whether a sync run may start, from three reported conditions.
 * Enter returns whether the gate is open together with a stop token, which the runs of one open
 * period share and which is stopped when the gate closes. Reopening hands out a new token.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationLock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

// The gate is open when internet && (view || background) holds, so being reachable is required and
// either of the other two is enough.
TEST(SynchronizationLockTest, OpenOnlyWhileReachableAndAllowedByTheScreenOrTheBackground)
{
    struct Case
    {
        const char* name;
        bool internet, view, background, open;
    };
    const Case cases[] = {
        {"nothing reported", false, false, false, false},
        {"reachable, screen never allowed", true, false, false, false},
        {"screen allows, unreachable", false, true, false, false},
        {"reachable and screen allows", true, true, false, true},
        {"reachable and in background", true, false, true, true},
        {"in background, unreachable", false, false, true, false},
    };
    for (const Case& c : cases) {
        // A new gate for each row, so that no report carries over from the row before.
        SynchronizationLock gate;
        gate.SetInternetAvailable(c.internet);
        gate.SetViewAllowsSync(c.view);
        gate.SetAppIsInBackground(c.background);
        EXPECT_EQ(gate.Enter().first, c.open) << c.name;
    }
}

// A refused caller gets a token without a stop state, one that can never be stopped.
TEST(SynchronizationLockTest, AFreshGateIsClosed)
{
    SynchronizationLock gate;
    const auto [entered, token] = gate.Enter();
    EXPECT_FALSE(entered);
    EXPECT_FALSE(token.stop_possible());
}

TEST(SynchronizationLockTest, ClosingCancelsTheRunsOfTheOpenPeriod)
{
    SynchronizationLock gate;
    gate.SetInternetAvailable(true);
    gate.SetViewAllowsSync(true);
    const auto [first, token] = gate.Enter();
    const auto [second, sameToken] = gate.Enter();
    ASSERT_TRUE(first && second);
    // Equal tokens share one stop state, so a single stop reaches both runs.
    EXPECT_EQ(token, sameToken);
    EXPECT_FALSE(token.stop_requested());

    int cancellations = 0;
    // The callback runs on the thread that requests the stop, here inside
    // SetInternetAvailable(false). Its call to Enter would hang if the setter still held a plain
    // mutex at that moment.
    std::stop_callback onStop(token, [&] {
        ++cancellations;
        // A stop callback runs inside the setter; the gate stays usable from it.
        EXPECT_FALSE(gate.Enter().first);
    });
    gate.SetInternetAvailable(false);
    gate.SetInternetAvailable(false); // one block only
    EXPECT_TRUE(token.stop_requested());
    EXPECT_EQ(cancellations, 1);
    EXPECT_FALSE(gate.Enter().first);

    gate.SetInternetAvailable(true); // one report reopens it
    const auto [again, fresh] = gate.Enter();
    EXPECT_TRUE(again);
    // A requested stop cannot be taken back, so the new period needs a stop state of its own; with
    // the old token the new runs would be cancelled from the start.
    EXPECT_NE(fresh, token);
    EXPECT_FALSE(fresh.stop_requested());
}

// What the gate answers during the race is not checked, only that it still follows reports once
// the threads are done.
TEST(SynchronizationLockTest, SettersFromManyThreadsLeaveTheGateInLineWithTheLastReports)
{
    SynchronizationLock gate;
    gate.SetViewAllowsSync(true);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&gate, t] {
            for (int i = 0; i < 500; ++i) {
                // Even and odd threads start with opposite values: at i = 0, thread 0 reports true
                // and thread 1 false. The 8 threads make 4000 reports in all.
                gate.SetInternetAvailable((i + t) % 2 == 0);
                (void)gate.Enter();
            }
        });
    for (auto& thread : threads)
        thread.join();
    // After the joins no other thread reports any more, so the two answers below depend only on
    // these calls and the view setting made at the start.
    gate.SetInternetAvailable(true);
    EXPECT_TRUE(gate.Enter().first);
    gate.SetInternetAvailable(false);
    EXPECT_FALSE(gate.Enter().first);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

/*
 * Checks the counter's arithmetic, its callback and its behaviour under contention. The callback
 * receives the value after each change, so the tests compare the sequence or the number of
 * callbacks with the operations performed.
 */
#include "Lumivast.ContentModel/Threading/InterlockedCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

using Lumivast::ContentModel::Threading::InterlockedCounter;

namespace {

TEST(InterlockedCounter, TellsTheCallbackEveryNewValue)
{
    std::vector<std::int32_t> told;
    InterlockedCounter counter([&told](std::int32_t value) { told.push_back(value); }, 0);
    EXPECT_FALSE(counter.HasValue());
    EXPECT_EQ(counter.Increment(), 1);
    EXPECT_TRUE(counter.HasValue());
    EXPECT_EQ(counter.Decrement(), 0);
    EXPECT_EQ(counter.Decrement(), -1);
    EXPECT_FALSE(counter.HasValue());
    // Both prefix and postfix forms return the counter itself, not an old value.
    EXPECT_EQ(&++counter, &counter);
    EXPECT_EQ(&counter++, &counter);
    EXPECT_EQ(&--counter, &counter);
    counter.Exchange(5);
    counter.Reset();
    EXPECT_EQ(counter.Value(), 0);
    // In order: Increment 1, two Decrements 0 and -1, the three operators 0, 1 and 0, Exchange 5,
    // Reset 0.
    EXPECT_EQ(told, (std::vector<std::int32_t>{1, 0, -1, 0, 1, 0, 5, 0}));
}

TEST(InterlockedCounter, StartsAtItsInitialValueWithOrWithoutCallback)
{
    InterlockedCounter counter({}, 3);
    EXPECT_TRUE(counter.HasValue());
    EXPECT_EQ(counter.Decrement(), 2);
    InterlockedCounter top({}, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(top.Increment(), std::numeric_limits<std::int32_t>::min()) << "wraps like the atomic";
}

TEST(InterlockedCounter, CountsEveryChangeFromSeveralThreads)
{
    std::atomic<int> callbacks{0};
    InterlockedCounter counter([&callbacks](std::int32_t) { ++callbacks; });
    constexpr int Threads = 4;
    constexpr int Changes = 10000;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&counter, t] {
            for (int i = 0; i < Changes; ++i) {
                // Odd threads go up twice and down once, so a round nets 1 in either branch while
                // costing one or three callbacks.
                if (t % 2 == 0)
                    counter.Increment();
                else
                    counter.Increment(), counter.Increment(), counter.Decrement();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter.Value(), Threads * Changes);
    // 20000 callbacks from the two even threads and 60000 from the two odd ones, although the
    // value ends at 40000.
    EXPECT_EQ(callbacks.load(), 2 * Changes + 2 * 3 * Changes);
}

} // namespace

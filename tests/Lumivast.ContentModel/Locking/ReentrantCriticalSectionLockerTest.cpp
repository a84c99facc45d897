/*
 * Exercises a gate that work passes with TryEnter and that Block closes until the returned
 * unlocker is disposed or destroyed. Entered work receives a stop token shared by its open period,
 * and the next Block cancels it. Blocks add up, so the gate opens when the last one is released,
 * or at once through Clear. The fixture gives each test a fresh locker and calls it through its
 * interface.
 */
#include "Lumivast.ContentModel/Locking/ReentrantCriticalSectionLocker.h"

#include "Lumivast.ContentModel/Locking/CriticalSectionUnlocker.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::InvalidOperationException;
using Lumivast::Common::System::ObjectDisposedException;
using Lumivast::ContentModel::Locking::CriticalSectionUnlocker;
using Lumivast::ContentModel::Locking::ICriticalSectionLocker;
using Lumivast::ContentModel::Locking::ReentrantCriticalSectionLocker;

namespace {

class CriticalSectionLockerTest : public testing::Test
{
protected:
    // Enters and answers the token, or nullopt when refused.
    std::optional<std::stop_token> Enter()
    {
        std::stop_token token;
        if (!gate.TryEnter(token))
            return std::nullopt;
        return token;
    }

    // Block needs a locker owned by a shared pointer, so a plain member would not do. This field
    // must stay above `gate`, which binds to *locker during initialisation.
    std::shared_ptr<ReentrantCriticalSectionLocker> locker
        = std::make_shared<ReentrantCriticalSectionLocker>();
    ICriticalSectionLocker& gate = *locker;
};

TEST_F(CriticalSectionLockerTest, EntriesOfOnePeriodShareOneTokenThatTheNextBlockCancels)
{
    EXPECT_FALSE(gate.IsBlocked());
    const auto first = Enter();
    const auto second = Enter();
    ASSERT_TRUE(first && second);
    // Stop tokens compare equal when they share one stop state, so one request reaches both
    // entries.
    EXPECT_EQ(*first, *second);
    EXPECT_FALSE(first->stop_requested());

    auto unlocker = gate.Block();
    EXPECT_TRUE(first->stop_requested());
    EXPECT_TRUE(gate.IsBlocked());
    std::stop_token untouched = *first;
    EXPECT_FALSE(gate.TryEnter(untouched));
    EXPECT_EQ(untouched, *first) << "a refused entry leaves the token alone";

    unlocker.Dispose();
    EXPECT_FALSE(gate.IsBlocked());
    const auto later = Enter();
    ASSERT_TRUE(later);
    // A stop request can't be taken back. Reusing the old stop state would hand new work a token
    // that is already cancelled.
    EXPECT_NE(*later, *first);
    EXPECT_FALSE(later->stop_requested());
}

TEST_F(CriticalSectionLockerTest, StaysClosedUntilEveryBlockIsReleased)
{
    auto one = gate.Block(); // no work entered: nothing to cancel
    auto two = gate.Block();
    one.Dispose();
    EXPECT_TRUE(gate.IsBlocked());
    EXPECT_FALSE(Enter());
    two.Dispose();
    EXPECT_FALSE(gate.IsBlocked());
    EXPECT_TRUE(Enter());
}

TEST_F(CriticalSectionLockerTest, ClearOpensAtOnceAndMakesOlderUnlockersInert)
{
    auto one = gate.Block();
    auto two = gate.Block();
    gate.Clear();
    EXPECT_FALSE(gate.IsBlocked());
    EXPECT_TRUE(Enter());

    // One block is held in the new stage while two old unlockers are disposed. If either still
    // counted, the gate would open too early.
    auto fresh = gate.Block();
    one.Dispose();
    two.Dispose();
    EXPECT_TRUE(gate.IsBlocked()) << "old unlockers release nothing of the new stage";
    fresh.Dispose();
    EXPECT_FALSE(gate.IsBlocked());

    gate.Clear(); // on an open gate: nothing changes
    auto after = gate.Block();
    EXPECT_TRUE(gate.IsBlocked());
    after.Dispose();
    EXPECT_FALSE(gate.IsBlocked());
}

TEST_F(CriticalSectionLockerTest, ASecondDisposalFailsAndChangesNothing)
{
    // The extra block exposes a double release: two blocks minus one disposal leaves one, and a
    // wrongly counted second disposal would bring it to zero and open the gate.
    auto held = gate.Block();
    auto unlocker = gate.Block();
    unlocker.Dispose();
    try {
        unlocker.Dispose();
        FAIL() << "a second disposal must fail";
    } catch (const ObjectDisposedException& e) {
        EXPECT_EQ(e.Message(),
            QStringLiteral("This CriticalSectionUnlocker was already disposed. Don't "
                           "call Dispose on a IDisposable returned by an "
                           "ICriticalSectionLocker"));
    }
    EXPECT_TRUE(gate.IsBlocked()) << "the other block is still held";
    held.Dispose();
    EXPECT_FALSE(gate.IsBlocked());
}

TEST_F(CriticalSectionLockerTest, AnUnlockerReleasesWhenDestroyedAndOnceWhenMoved)
{
    {
        auto forgotten = gate.Block();
        EXPECT_TRUE(gate.IsBlocked());
    }
    EXPECT_FALSE(gate.IsBlocked());
    {
        auto disposed = gate.Block();
        disposed.Dispose();
        // `other` is destroyed before `disposed`. The destructor of the latter must stay quiet
        // where a second Dispose throws, because an exception leaving a destructor normally ends
        // the program.
        auto other = gate.Block();
    } // the disposed one releases nothing more when destroyed
    EXPECT_FALSE(gate.IsBlocked());

    auto original = gate.Block();
    CriticalSectionUnlocker moved = std::move(original);
    // A moved-from unlocker acts like a disposed one: the release now belongs to `moved`, and the
    // gate stays closed.
    EXPECT_THROW(original.Dispose(), ObjectDisposedException);
    EXPECT_TRUE(gate.IsBlocked());
    auto replaced = gate.Block();
    // Two blocks are held before this assignment. It releases the one `replaced` had and takes
    // over the one from `moved`, leaving one, which the Dispose below releases.
    replaced = std::move(moved); // releases the block `replaced` held
    EXPECT_TRUE(gate.IsBlocked());
    replaced.Dispose();
    EXPECT_FALSE(gate.IsBlocked());
}

TEST_F(CriticalSectionLockerTest, StopCallbacksRunInsideBlockAndMayUseTheLocker)
{
    const auto entered = Enter();
    ASSERT_TRUE(entered);
    bool blockedSeenByCallback = false;
    // A stop callback runs synchronously in the thread that requests the stop, here inside Block.
    // Block must therefore count itself before cancelling, and must not hold a non-recursive mutex
    // at that point, or these calls into the locker would deadlock.
    std::stop_callback callback(*entered, [&] {
        blockedSeenByCallback = gate.IsBlocked();
        std::stop_token ignored;
        EXPECT_FALSE(gate.TryEnter(ignored));
    });
    auto unlocker = gate.Block();
    EXPECT_TRUE(blockedSeenByCallback);
}

TEST_F(CriticalSectionLockerTest, RefusesWorkFromEveryThreadWhileAnyBlockIsHeld)
{
    std::atomic<int> wrongEntries{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                // Each thread tries to enter while holding its own block, so any success is wrong
                // however the four threads interleave.
                auto unlocker = gate.Block();
                std::stop_token token;
                if (gate.TryEnter(token))
                    ++wrongEntries;
                unlocker.Dispose();
            }
        });
    // The joins must come before the checks below: the threads use locals by reference, and the
    // gate is sure to be open only once all 8000 blocks are released.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrongEntries.load(), 0);
    EXPECT_FALSE(gate.IsBlocked());
    EXPECT_TRUE(Enter());
}

TEST(CriticalSectionUnlocker, RefusesAnAbsentLockerAndALockerNotOwnedBySharedPointer)
{
    try {
        CriticalSectionUnlocker unlocker(nullptr, 0);
        FAIL() << "an absent locker must be refused";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("locker"));
    }
    // A locker on the stack has no owning shared pointer, so Block fails. It must fail without
    // closing the gate, since the caller gets no unlocker to open it again.
    ReentrantCriticalSectionLocker unowned;
    EXPECT_THROW((void)unowned.Block(), InvalidOperationException);
    EXPECT_FALSE(unowned.IsBlocked());
}

} // namespace

/*
 * Checks how TimedLock takes and gives back a std::recursive_timed_mutex: time-outs, re-entry,
 * release, and which negative time-outs are allowed. The mutex lets its owner lock it again, so
 * the test thread cannot find out alone whether it is still held. OtherHolder therefore takes the
 * mutex on a second thread, and FreeForAnotherThread probes it from a third.
 */
#include "Lumivast.Common/Threading/TimedLock.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/LockTimeoutException.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using Lumivast::Common::System::ArgumentOutOfRangeException;
using Lumivast::Common::System::TimeSpan;
using Lumivast::Common::Threading::LockTimeoutException;
using Lumivast::Common::Threading::TimedLock;

namespace {

// Holds a mutex on its own thread until told to let go.
class OtherHolder
{
public:
    // Returns only after the new thread has reported that it owns the mutex, so a test can count
    // on the lock being taken.
    explicit OtherHolder(std::recursive_timed_mutex& mutex)
        : _thread([&mutex, this]() {
            std::lock_guard guard(mutex);
            _held.set_value();
            _release.get_future().wait();
        })
    {
        _held.get_future().wait();
    }
    // Release has to come before the join: the thread waits for it while holding the mutex, and a
    // join alone would never return.
    ~OtherHolder()
    {
        Release();
        _thread.join();
    }
    void Release()
    {
        // A promise throws when it is set twice, and the destructor calls this again after an
        // explicit Release.
        if (!_released) {
            _released = true;
            _release.set_value();
        }
    }

private:
    std::promise<void> _held;
    std::promise<void> _release;
    bool _released = false;
    // Declared last so that the promises exist before the thread starts, as it uses them at once.
    std::thread _thread;
};

// The async policy forces another thread; on the owner's thread try_lock could succeed although
// the mutex is held. A successful probe unlocks again, so the mutex is left as it was.
bool FreeForAnotherThread(std::recursive_timed_mutex& mutex)
{
    return std::async(std::launch::async, [&mutex]() {
               if (!mutex.try_lock())
                   return false;
               mutex.unlock();
               return true;
           })
        .get();
}

TEST(TimedLock, FailsWithLockTimeoutWhenAnotherThreadHoldsTheLockAndHoldsNothingAfterwards)
{
    std::recursive_timed_mutex mutex;
    {
        OtherHolder other(mutex);
        try {
            auto held = TimedLock::Lock(mutex, TimeSpan::FromMilliseconds(30));
            ADD_FAILURE() << "Lock should time out";
        } catch (const LockTimeoutException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Timeout waiting for lock"));
        }
    }
    EXPECT_TRUE(FreeForAnotherThread(mutex));
}

// Waits the full default time-out of 10 seconds.
TEST(TimedLock, TheDefaultTimeOutEndsTheWaitToo)
{
    std::recursive_timed_mutex mutex;
    OtherHolder other(mutex);
    EXPECT_THROW(auto held = TimedLock::Lock(mutex), LockTimeoutException);
}

TEST(TimedLock, IsReentrantAndReleasedByDisposeOrScopeExit)
{
    std::recursive_timed_mutex mutex;
    {
        auto outer = TimedLock::Lock(mutex);
        {
            auto inner = TimedLock::Lock(mutex, TimeSpan::Zero); // held already: enters at once
            EXPECT_FALSE(FreeForAnotherThread(mutex));
        }
        // Two locks and one unlock so far: the inner scope has ended, but the outer lock still
        // counts.
        EXPECT_FALSE(FreeForAnotherThread(mutex));
        TimedLock moved = std::move(outer);
        outer.Dispose(); // moved-from: releases nothing
        EXPECT_FALSE(FreeForAnotherThread(mutex));
        moved.Dispose();
        moved.Dispose(); // a second Dispose does nothing
        EXPECT_TRUE(FreeForAnotherThread(mutex));
    }
    EXPECT_TRUE(FreeForAnotherThread(mutex));
}

TEST(TimedLock, AnInfiniteTimeOutWaitsForTheHolderAndOtherNegativesAreRejected)
{
    std::recursive_timed_mutex mutex;
    {
        OtherHolder other(mutex);
        std::thread releaser([&other]() {
            std::this_thread::sleep_for(20ms);
            other.Release();
        });
        auto held = TimedLock::Lock(mutex, TimedLock::InfiniteTimeout);
        EXPECT_FALSE(FreeForAnotherThread(mutex));
        held.Dispose();
        // The thread refers to the holder, so it must end first; destroying a std::thread that is
        // still joinable would also terminate the program.
        releaser.join();
    }
    // Nobody holds the mutex here, so the exception comes from the argument and not from a wait
    // that ran out.
    EXPECT_THROW(auto held = TimedLock::Lock(mutex, TimeSpan::FromMilliseconds(-5)),
                 ArgumentOutOfRangeException);
    EXPECT_TRUE(FreeForAnotherThread(mutex));
}

} // namespace

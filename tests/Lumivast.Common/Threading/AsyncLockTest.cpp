/*
 * Exercises a lock that coroutines await instead of blocking their thread. A successful wait
 * yields a releaser that holds the lock until it is released or destroyed, and the lock then
 * passes straight to the longest waiting coroutine. The tests record who holds the lock in a log,
 * a flag or atomic counters, and compare that record once the coroutines have ended. They also
 * cover cancelled waits, releases from other threads, and a lock destroyed while it is in use.
 */
#include "Lumivast.Common/Threading/AsyncLock.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Delay.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "tests/support/AsyncTest.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Lumivast::Common::System::ObjectDisposedException;
using Lumivast::Common::System::OperationCanceledException;
using Lumivast::Common::Threading::AsyncLock;
using Lumivast::Common::Threading::Delay;
using Lumivast::Common::Threading::TaskCompletionSource;
using Lumivast::Testing::EventLoopThread;
using Lumivast::Testing::RunAsync;

namespace {

// Takes the lock, notes +id, keeps it for `hold`, notes -id and releases it.
QCoro::Task<void> HoldFor(AsyncLock& lock, std::vector<int>& log, int id,
                          std::chrono::milliseconds hold)
{
    // The releaser lives in the coroutine frame and lets go only at the end of the body, after -id
    // is noted. No other holder's entry can therefore fall between id and -id.
    auto releaser = co_await lock.LockAsync();
    log.push_back(id);
    co_await Delay(hold);
    log.push_back(-id);
}

// Waits for the lock and reports how the wait ended: 1 acquired (and released), 0 canceled.
QCoro::Task<int> WaitForLock(AsyncLock& lock, std::stop_token token)
{
    try {
        // The releaser goes out of scope with the return, so a granted lock is passed on at once.
        auto releaser = co_await lock.LockAsync(std::move(token));
        co_return 1;
    } catch (const OperationCanceledException&) {
        co_return 0;
    }
}

TEST(AsyncLock, ASecondCoroutineWaitsUntilTheFirstReleases)
{
    AsyncLock lock;
    std::vector<int> log;
    const auto run = RunAsync([&]() -> QCoro::Task<void> {
        // The first call takes the free lock at once and keeps it across its 20 ms delay, so the
        // second is bound to find it held.
        auto first = HoldFor(lock, log, 1, 20ms);
        auto second = HoldFor(lock, log, 2, 0ms);
        EXPECT_FALSE(second.isReady());
        EXPECT_TRUE(lock.IsLocked());
        co_await first;
        co_await second;
    });
    EXPECT_EQ(log, (std::vector<int>{1, -1, 2, -2}));
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_GT(run.loopTurns, 0);
}

TEST(AsyncLock, WaitersAcquireInArrivalOrderAndNobodyOvertakesAHandOver)
{
    AsyncLock lock;
    std::vector<int> log;
    RunAsync([&]() -> QCoro::Task<void> {
        // Holding the lock here lets all four waiters line up before the first hand-over.
        auto holder = lock.TryLock();
        EXPECT_TRUE(holder.has_value());
        std::vector<QCoro::Task<void>> waiters;
        for (int id = 1; id <= 4; ++id)
            waiters.push_back(HoldFor(lock, log, id, 1ms));
        holder->Release();
        // The lock now belongs to waiter 1, whose resumption is still queued on this thread.
        EXPECT_FALSE(lock.TryLock().has_value());
        for (auto& waiter : waiters)
            co_await waiter;
    });
    // Each id stands directly beside its negative, so no two holds overlapped, and the ids rise in
    // the order of the calls.
    EXPECT_EQ(log, (std::vector<int>{1, -1, 2, -2, 3, -3, 4, -4}));
    EXPECT_FALSE(lock.IsLocked());
}

enum class StopMoment { BeforeTheCall, WhileWaiting, WhileWaitingFromAnotherThread, AfterTheGrant };

struct CancellationCase
{
    const char* name;
    StopMoment moment;
    int expected; // 1 the waiter holds the lock once, 0 it is canceled
};

void PrintTo(const CancellationCase& value, std::ostream* out)
{
    *out << value.name;
}

class AsyncLockCancellation : public ::testing::TestWithParam<CancellationCase>
{
};

TEST_P(AsyncLockCancellation, LeavesNoLockBehindAndKeepsTheQueueOrder)
{
    const auto& param = GetParam();
    AsyncLock lock;
    std::vector<int> log;
    int outcome = -1;
    RunAsync([&]() -> QCoro::Task<void> {
        std::stop_source stop;
        // Held in all cases at first, so that the waiter really has to wait. Only BeforeTheCall
        // gives it up again, which shows that a stopped token is refused even when the lock is
        // free.
        auto holder = lock.TryLock();
        if (param.moment == StopMoment::BeforeTheCall) {
            holder->Release();
            stop.request_stop();
        }
        auto waiter = WaitForLock(lock, stop.get_token());
        // Queues up behind the waiter. Its 7, -7 in the log proves that the lock gets past the
        // waiter, whether that one was cancelled or had its turn.
        auto behind = HoldFor(lock, log, 7, 0ms);
        switch (param.moment) {
        case StopMoment::BeforeTheCall:
            break;
        case StopMoment::WhileWaiting:
            co_await Delay(5ms);
            stop.request_stop();
            // The woken waiter resumes through the event loop, so this coroutine has to give it a
            // turn before checking.
            co_await Delay(5ms);
            EXPECT_TRUE(waiter.isReady()); // woken by the stop, not by a release
            holder->Release();
            break;
        case StopMoment::WhileWaitingFromAnotherThread:
            // After the join the stop has been requested for certain; the delay then lets the
            // resumption run on this thread.
            std::thread([&stop]() { stop.request_stop(); }).join();
            co_await Delay(5ms);
            EXPECT_TRUE(waiter.isReady());
            holder->Release();
            break;
        case StopMoment::AfterTheGrant:
            // The order matters: the release grants the lock to the waiter, and the stop arrives
            // before the waiter has resumed. The grant wins, so the expected outcome is 1.
            holder->Release();
            stop.request_stop(); // the lock is the waiter's already
            break;
        }
        outcome = co_await waiter;
        co_await behind;
        // Free again: a new caller gets it at once.
        EXPECT_TRUE(lock.TryLock().has_value());
    });
    EXPECT_EQ(outcome, param.expected);
    EXPECT_EQ(log, (std::vector<int>{7, -7}));
    EXPECT_FALSE(lock.IsLocked());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, AsyncLockCancellation,
    ::testing::Values(CancellationCase{"BeforeTheCall", StopMoment::BeforeTheCall, 0},
                      CancellationCase{"WhileWaiting", StopMoment::WhileWaiting, 0},
                      CancellationCase{"WhileWaitingFromAnotherThread",
                                       StopMoment::WhileWaitingFromAnotherThread, 0},
                      CancellationCase{"AfterTheGrant", StopMoment::AfterTheGrant, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AsyncLock, AReleaseOnAnotherThreadResumesTheWaiterOnItsOwnThread)
{
    AsyncLock lock;
    QThread* resumedOn = nullptr;
    RunAsync([&]() -> QCoro::Task<void> {
        auto holder = co_await lock.LockAsync();
        // The references are parameters and not captures, because parameters are kept in the
        // coroutine frame. Captures would live in the temporary lambda, which is gone once this
        // statement ends, while the coroutine is still waiting.
        auto waiter = [](AsyncLock& lock, QThread*& resumedOn) -> QCoro::Task<void> {
            auto releaser = co_await lock.LockAsync();
            resumedOn = QThread::currentThread();
        }(lock, resumedOn);
        // Moving the holder into the thread makes the release happen there. The lambda is mutable
        // because Release changes the captured handle.
        std::thread([releaser = std::move(holder)]() mutable { releaser.Release(); }).join();
        co_await waiter;
    });
    EXPECT_EQ(resumedOn, QThread::currentThread());
    EXPECT_FALSE(lock.IsLocked());
}

QCoro::Task<void> WaitOnWorker(AsyncLock& lock, TaskCompletionSource<> queued,
                               TaskCompletionSource<QThread*> done)
{
    // The call joins the queue of waiters right away, and only then is queued set. The test
    // therefore cannot release the lock before this wait exists.
    auto pending = lock.LockAsync();
    queued.SetResult();
    auto releaser = co_await pending;
    done.SetResult(QThread::currentThread());
}

TEST(AsyncLock, AWaiterOnAWorkerThreadContinuesThere)
{
    AsyncLock lock;
    EventLoopThread worker;
    QThread* resumedOn = nullptr;
    RunAsync([&]() -> QCoro::Task<void> {
        auto holder = co_await lock.LockAsync();
        TaskCompletionSource<> queued;
        TaskCompletionSource<QThread*> done;
        worker.Post([&lock, queued, done]() {
            // Runs to its first suspension here; the frame lives until it finishes.
            auto task = WaitOnWorker(lock, queued, done);
        });
        // Suspends this coroutine until the worker is in line for the lock.
        co_await queued.Task();
        holder.Release();
        resumedOn = co_await done.Task();
    });
    EXPECT_EQ(resumedOn, worker.Thread());
    EXPECT_FALSE(lock.IsLocked());
}

QCoro::Task<void> Contend(AsyncLock& lock, std::atomic<int>& inside, std::atomic<int>& overlaps,
                          int rounds, TaskCompletionSource<> done)
{
    for (int round = 0; round < rounds; ++round) {
        auto releaser = co_await lock.LockAsync();
        // fetch_add returns the count from before the call, so anything but 0 means that another
        // coroutine was inside at the same time.
        if (inside.fetch_add(1) != 0)
            overlaps.fetch_add(1);
        // Rounds 0, 8, 16 and so on up to 96 suspend while holding the lock, 13 of 100, which
        // gives the other threads time to pile up as waiters.
        if (round % 8 == 0)
            co_await Delay(1ms);
        inside.fetch_sub(1);
    }
    // The releaser of the last round is already gone here, so a finished contender no longer holds
    // the lock.
    done.SetResult();
}

TEST(AsyncLock, CoroutinesOnSeveralThreadsNeverHoldItTogether)
{
    constexpr int Threads = 4;
    constexpr int Rounds = 100;
    AsyncLock lock;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    // Declared after the lock and the counters, so the worker threads are destroyed before the
    // things they refer to.
    std::vector<std::unique_ptr<EventLoopThread>> workers;
    RunAsync([&]() -> QCoro::Task<void> {
        std::vector<TaskCompletionSource<>> finished(Threads);
        for (int i = 0; i < Threads; ++i) {
            workers.push_back(std::make_unique<EventLoopThread>());
            // The copy of finished[i] is made now and shares its result with the original; reading
            // i later on the worker would race with the loop.
            workers.back()->Post([&, done = finished[i]]() {
                auto task = Contend(lock, inside, overlaps, Rounds, done);
            });
        }
        // The test thread contends as well.
        TaskCompletionSource<> own;
        co_await Contend(lock, inside, overlaps, Rounds, own);
        for (auto& done : finished)
            co_await done.Task();
    });
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_FALSE(lock.IsLocked());
}

TEST(AsyncLock, DestroyingTheLockFailsItsWaitersAndKeepsTheHolderValid)
{
    // Held by pointer so that the lock can be destroyed in the middle of the test.
    auto lock = std::make_unique<AsyncLock>();
    bool disposed = false;
    RunAsync([&]() -> QCoro::Task<void> {
        auto holder = co_await lock->LockAsync();
        auto waiter = [](AsyncLock& lock, bool& disposed) -> QCoro::Task<void> {
            try {
                auto releaser = co_await lock.LockAsync();
            } catch (const ObjectDisposedException&) {
                disposed = true;
            }
        }(*lock, disposed);
        // Happens while one coroutine holds the lock and another waits: the waiter must fail, and
        // the holder's handle must stay usable.
        lock.reset();
        co_await waiter;
        holder.Release(); // the lock is gone; releasing its handle is harmless
        EXPECT_FALSE(holder.IsHeld());
    });
    EXPECT_TRUE(disposed);
}

TEST(AsyncLock, TheReleaserHandleMovesTheHoldAndReleasesOnce)
{
    AsyncLock lock;
    auto first = lock.TryLock();
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(lock.TryLock().has_value());

    // The hold moves with the handle, so exactly one of the two reports it afterwards.
    AsyncLock::Releaser moved = std::move(*first);
    EXPECT_FALSE(first->IsHeld());
    EXPECT_TRUE(moved.IsHeld());
    first.reset(); // a moved-from handle releases nothing
    EXPECT_TRUE(lock.IsLocked());

    moved.Release();
    // The second call finds nothing left to release and must do no harm.
    moved.Release();
    EXPECT_FALSE(lock.IsLocked());

    auto again = lock.TryLock();
    ASSERT_TRUE(again.has_value());
    *again = AsyncLock::Releaser(); // assigning over a held handle releases it
    EXPECT_FALSE(lock.IsLocked());
}

} // namespace

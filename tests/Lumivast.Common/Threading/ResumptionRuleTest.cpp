// Where a suspended coroutine can be resumed: on the application's thread, or on a thread whose
// event loop runs. Everywhere else the co_await that would suspend is refused.

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/AsyncLock.h"
#include "Lumivast.Common/Threading/Delay.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "tests/support/AsyncTest.h"

#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

using namespace std::chrono_literals;
using Lumivast::Common::System::InvalidOperationException;
using Lumivast::Common::Threading::AsyncLock;
using Lumivast::Common::Threading::Delay;
using Lumivast::Common::Threading::TaskCompletionSource;
using Lumivast::Testing::EventLoopThread;

namespace {

// What a coroutine started on a thread without a running loop ends with.
enum class Ending { Refused, Acquired, Elapsed, Other };

QCoro::Task<void> WaitForLock(AsyncLock& lock, std::shared_ptr<std::promise<Ending>> ending)
{
    try {
        {
            auto releaser = co_await lock.LockAsync();
        }
        ending->set_value(Ending::Acquired); // after the lock is given back
    } catch (const InvalidOperationException&) {
        ending->set_value(Ending::Refused);
    } catch (...) {
        ending->set_value(Ending::Other);
    }
}

QCoro::Task<void> WaitForDelay(std::shared_ptr<std::promise<Ending>> ending)
{
    try {
        co_await Delay(5ms);
        ending->set_value(Ending::Elapsed);
    } catch (const InvalidOperationException&) {
        ending->set_value(Ending::Refused);
    } catch (...) {
        ending->set_value(Ending::Other);
    }
}

using ThreadRunner = std::function<void(std::function<void()>)>;

void OnPoolWorker(std::function<void()> work)
{
    QThreadPool pool;
    pool.start(std::move(work));
    pool.waitForDone();
}

void OnPlainThread(std::function<void()> work)
{
    std::thread(std::move(work)).join();
}

} // namespace

TEST(ResumptionRule, WaitingOnAThreadWithoutARunningLoopIsRefused)
{
    const std::vector<std::pair<const char*, ThreadRunner>> threads = {{"pool worker", OnPoolWorker},
                                                                       {"plain thread", OnPlainThread}};
    for (const auto& [name, run] : threads) {
        SCOPED_TRACE(name);
        AsyncLock lock;
        auto holder = Lumivast::Testing::WaitFor(lock.LockAsync());
        auto lockEnding = std::make_shared<std::promise<Ending>>();
        auto delayEnding = std::make_shared<std::promise<Ending>>();
        std::future<Ending> lockEnded = lockEnding->get_future();
        std::future<Ending> delayEnded = delayEnding->get_future();
        run([&lock, lockEnding, delayEnding]() {
            auto waiting = WaitForLock(lock, lockEnding);
            auto delaying = WaitForDelay(delayEnding);
        });
        holder.Release();
        ASSERT_EQ(lockEnded.wait_for(2s), std::future_status::ready);
        EXPECT_EQ(lockEnded.get(), Ending::Refused);
        ASSERT_EQ(delayEnded.wait_for(2s), std::future_status::ready);
        EXPECT_EQ(delayEnded.get(), Ending::Refused);
        EXPECT_FALSE(lock.IsLocked());
    }
}

// The lock is handed to a coroutine of a thread whose loop has stopped before it could resume
// it: the resumption still runs there as the thread ends, so the lock is not left held.
TEST(ResumptionRule, AResumptionQueuedAsTheThreadEndsStillRuns)
{
    AsyncLock lock;
    auto holder = Lumivast::Testing::WaitFor(lock.LockAsync());
    auto ending = std::make_shared<std::promise<Ending>>();
    std::future<Ending> ended = ending->get_future();
    std::promise<void> handedOver;
    std::shared_future<void> handOverDone = handedOver.get_future().share();
    std::promise<void> queued;
    {
        EventLoopThread worker;
        worker.Post([&lock, ending, &queued]() {
            auto task = WaitForLock(lock, ending);
            queued.set_value();
        });
        queued.get_future().wait();
        // The loop is told to stop, then the lock is handed over while the thread is still inside
        // this event: its resumption is posted behind a loop that will not turn again.
        worker.Post([thread = worker.Thread(), handOverDone]() {
            thread->quit();
            handOverDone.wait();
        });
        std::this_thread::sleep_for(20ms);
        holder.Release();
        handedOver.set_value();
    }
    ASSERT_EQ(ended.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(ended.get(), Ending::Acquired);
    EXPECT_FALSE(lock.IsLocked());
}

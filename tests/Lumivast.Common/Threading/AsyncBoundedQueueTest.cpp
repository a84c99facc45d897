/*
 * Exercises a queue of fixed capacity whose pushes wait while it is full and whose pops wait while
 * it is empty. Each test starts several coroutines on one event loop, or on two threads, and
 * checks which of them wait, in what order they resume and how they end. Items flow from producers
 * to consumers until Complete closes the entry and lets the rest drain, or Fail drops the rest and
 * hands its exception to both sides. Tasks run up to their first suspension when called, so the
 * order of the calls in a test fixes the arrival order in the queue.
 */
#include "Lumivast.Common/Threading/AsyncBoundedQueue.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Delay.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "tests/support/AsyncTest.h"

#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::ArgumentOutOfRangeException;
using Lumivast::Common::System::InvalidOperationException;
using Lumivast::Common::System::IOException;
using Lumivast::Common::System::ObjectDisposedException;
using Lumivast::Common::System::OperationCanceledException;
using Lumivast::Common::Threading::AsyncBoundedQueue;
using Lumivast::Common::Threading::Delay;
using Lumivast::Common::Threading::TaskCompletionSource;
using Lumivast::Testing::EventLoopThread;
using Lumivast::Testing::Failure;
using Lumivast::Testing::FailureOf;
using Lumivast::Testing::Holds;
using Lumivast::Testing::RunAsync;

namespace {

using Queue = AsyncBoundedQueue<int>;

// Pushes `item` and notes it in `resumed` once the push has been accepted.
QCoro::Task<void> PushAndNote(Queue& queue, int item, std::vector<int>& resumed)
{
    // If the push fails, the exception leaves here and the item is not noted.
    co_await queue.PushAsync(item);
    resumed.push_back(item);
}

QCoro::Task<std::vector<int>> Drain(Queue& queue)
{
    std::vector<int> items;
    // An empty optional means completed and drained, which ends the loop; a failed queue throws
    // out of the await instead.
    while (auto item = co_await queue.PopAsync())
        items.push_back(*item);
    co_return items;
}

TEST(AsyncBoundedQueue, AFullQueueBlocksItsProducersAndResumesThemInArrivalOrder)
{
    Queue queue(2);
    std::vector<int> resumed;
    std::vector<int> popped;
    const auto run = RunAsync([&]() -> QCoro::Task<void> {
        // With a capacity of 2, the pushes of 1 and 2 finish inside the loop, while 3, 4 and 5 are
        // left waiting in that order.
        std::vector<QCoro::Task<void>> producers;
        for (int item = 1; item <= 5; ++item)
            producers.push_back(PushAndNote(queue, item, resumed));
        EXPECT_TRUE(producers[0].isReady());
        EXPECT_TRUE(producers[1].isReady());
        for (int i = 2; i < 5; ++i)
            EXPECT_FALSE(producers[i].isReady()) << "producer " << i + 1 << " should wait";
        EXPECT_EQ(queue.Count(), 2U);

        co_await Delay(5ms); // blocked producers stay blocked while nobody pops
        EXPECT_EQ(resumed, (std::vector<int>{1, 2}));

        for (int i = 0; i < 5; ++i) {
            const auto item = co_await queue.PopAsync();
            // No producer pushes -1, so a queue that ended too early would show up in the
            // comparison below.
            popped.push_back(item.value_or(-1));
            // Hands control to the event loop, so that a producer admitted by this pop can resume
            // and note its item before the next pop.
            co_await Delay(1ms);
        }
        // Awaiting finished tasks as well brings out an exception that a producer may have ended
        // with.
        for (auto& producer : producers)
            co_await producer;
    });
    EXPECT_EQ(popped, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(resumed, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(queue.Count(), 0U);
    // Shows that the waits went through the event loop and did not block the thread.
    EXPECT_GT(run.loopTurns, 0);
}

TEST(AsyncBoundedQueue, CompleteLetsConsumersDrainThenEndsThem)
{
    Queue queue(4);
    RunAsync([&]() -> QCoro::Task<void> {
        // A consumer already waiting on the empty queue is ended by Complete.
        Queue empty(1);
        auto waiting = empty.PopAsync();
        EXPECT_FALSE(waiting.isReady());
        empty.Complete();
        const auto ended = co_await waiting;
        EXPECT_FALSE(ended.has_value());

        co_await queue.PushAsync(1);
        co_await queue.PushAsync(2);
        queue.Complete();
        queue.Complete(); // harmless
        EXPECT_TRUE(queue.IsCompleted());
        // FailureOf turns the exception into a value, so this coroutine carries on to the drain
        // checks. Completion closes only the entry: 1 and 2 were accepted before it and must still
        // come out.
        const auto rejected = co_await FailureOf(queue.PushAsync(3));
        EXPECT_TRUE(Holds<InvalidOperationException>(rejected));

        const auto items = co_await Drain(queue);
        EXPECT_EQ(items, (std::vector<int>{1, 2}));
        const auto afterDrain = co_await queue.PopAsync();
        EXPECT_FALSE(afterDrain.has_value());

        // A producer blocked on the full queue fails with Complete; its item never arrives.
        Queue full(1);
        co_await full.PushAsync(1);
        auto blocked = full.PushAsync(2);
        EXPECT_FALSE(blocked.isReady());
        full.Complete();
        // The task is moved into FailureOf and awaited there, so blocked must not be used
        // afterwards.
        const auto refused = co_await FailureOf(std::move(blocked));
        EXPECT_TRUE(Holds<InvalidOperationException>(refused));
        const auto left = co_await Drain(full);
        EXPECT_EQ(left, (std::vector<int>{1}));
    });
}

// A consumer stage that takes one item and then dies; its failure ends the queue.
QCoro::Task<void> DyingConsumer(Queue& queue)
{
    try {
        const auto item = co_await queue.PopAsync();
        co_await Delay(2ms);
        throw IOException(QStringLiteral("disk full while writing page %1").arg(item.value_or(-1)));
    } catch (...) {
        // Must come before the rethrow. Without it a producer waiting for a free place would never
        // be woken, because no consumer is left to pop. The rethrow then lets this consumer's own
        // task fail too.
        queue.Fail(std::current_exception());
        throw;
    }
}

QCoro::Task<void> Producer(Queue& queue, int count)
{
    for (int item = 1; item <= count; ++item)
        co_await queue.PushAsync(item);
    // Reached only when all pushes were accepted; a failing push leaves the loop with its
    // exception.
    queue.Complete();
}

TEST(AsyncBoundedQueue, AProducerWhoseConsumersAllFailIsWokenWithTheirFailure)
{
    Queue queue(1);
    Failure producerFailure;
    Failure consumerFailures[2];
    RunAsync([&]() -> QCoro::Task<void> {
        // The three start in this order. The producer fills the single place with 1 and waits with
        // 2, then the first consumer takes 1, which is why its message names page 1. The two
        // consumers take far fewer than 100 items, so the producer is still pushing when they
        // fail.
        auto producer = FailureOf(Producer(queue, 100));
        auto first = FailureOf(DyingConsumer(queue));
        auto second = FailureOf(DyingConsumer(queue));
        consumerFailures[0] = co_await first;
        consumerFailures[1] = co_await second;
        producerFailure = co_await producer;
    });
    EXPECT_TRUE(Holds<IOException>(consumerFailures[0]));
    EXPECT_TRUE(Holds<IOException>(consumerFailures[1]));
    // Stops the test here on a mismatch, since the message comparisons below need a real
    // IOException.
    ASSERT_TRUE(Holds<IOException>(producerFailure));
    // The first failure is the one everybody sees.
    EXPECT_EQ(producerFailure.Message(), consumerFailures[0].Message());
    EXPECT_EQ(producerFailure.Message(), QStringLiteral("disk full while writing page 1"));
}

enum class Blocked { Producer, Consumer, Nobody };

struct FailCase
{
    const char* name;
    Blocked blocked;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const FailCase& value, std::ostream* out)
{
    *out << value.name;
}

class AsyncBoundedQueueFail : public ::testing::TestWithParam<FailCase>
{
};

TEST_P(AsyncBoundedQueueFail, WakesEveryWaiterAndFailsEveryLaterCall)
{
    Queue queue(1);
    RunAsync([&]() -> QCoro::Task<void> {
        // Stays empty when nobody is blocked, so both loops over it do nothing and only the later
        // calls are checked.
        std::vector<QCoro::Task<Failure>> waiters;
        if (GetParam().blocked == Blocked::Producer) {
            // Takes the only place, so that both following pushes have to wait.
            co_await queue.PushAsync(0);
            waiters.push_back(FailureOf(queue.PushAsync(1)));
            waiters.push_back(FailureOf(queue.PushAsync(2)));
        } else if (GetParam().blocked == Blocked::Consumer) {
            waiters.push_back(FailureOf(queue.PopAsync()));
            waiters.push_back(FailureOf(queue.PopAsync()));
        }
        for (auto& waiter : waiters)
            EXPECT_FALSE(waiter.isReady());

        queue.Fail(std::make_exception_ptr(IOException(QStringLiteral("gone"))));
        queue.Fail(std::make_exception_ptr(InvalidOperationException())); // the first one stays

        for (auto& waiter : waiters) {
            const auto failure = co_await waiter;
            EXPECT_TRUE(Holds<IOException>(failure));
        }
        // The failure is lasting: calls that begin after Fail get the stored exception too, and
        // not just those that were waiting.
        const auto push = co_await FailureOf(queue.PushAsync(3));
        const auto pop = co_await FailureOf(queue.PopAsync());
        EXPECT_TRUE(Holds<IOException>(push));
        EXPECT_TRUE(Holds<IOException>(pop));
        // In the producer case item 0 was still queued when Fail came.
        EXPECT_EQ(queue.Count(), 0U); // queued items are dropped
        EXPECT_TRUE(queue.IsCompleted());
    });
}

INSTANTIATE_TEST_SUITE_P(Waiters, AsyncBoundedQueueFail,
                         ::testing::Values(FailCase{"BlockedProducers", Blocked::Producer},
                                           FailCase{"BlockedConsumers", Blocked::Consumer},
                                           FailCase{"NobodyWaiting", Blocked::Nobody}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AsyncBoundedQueue, ACanceledProducerAddsNothingAndACanceledConsumerTakesNothing)
{
    Queue queue(1);
    RunAsync([&]() -> QCoro::Task<void> {
        // Producers: 1 is queued, 2 and 3 wait; 2 is canceled.
        co_await queue.PushAsync(1);
        std::stop_source stopSecond;
        auto second = FailureOf(queue.PushAsync(2, stopSecond.get_token()));
        auto third = FailureOf(queue.PushAsync(3));
        stopSecond.request_stop();
        // The cancellation is settled before the first pop frees a place, so that place can only
        // go to 3.
        const auto canceled = co_await second;
        EXPECT_TRUE(Holds<OperationCanceledException>(canceled));
        const auto first = co_await queue.PopAsync();
        const auto next = co_await queue.PopAsync();
        EXPECT_EQ(first, 1);
        EXPECT_EQ(next, 3);
        // The pop of 1 let the third push in, so it must end without an exception.
        const auto thirdFailure = co_await third;
        EXPECT_FALSE(thirdFailure.exception);

        // Consumers: both wait on the empty queue; the first is canceled from another thread,
        // so the next item goes to the second.
        std::stop_source stopFirstConsumer;
        auto firstConsumer = queue.PopAsync(stopFirstConsumer.get_token());
        auto secondConsumer = queue.PopAsync();
        // The join makes sure the stop has been requested before 4 is pushed; otherwise the first
        // consumer might still receive it.
        std::thread([&stopFirstConsumer]() { stopFirstConsumer.request_stop(); }).join();
        const auto consumerCanceled = co_await FailureOf(std::move(firstConsumer));
        EXPECT_TRUE(Holds<OperationCanceledException>(consumerCanceled));
        co_await queue.PushAsync(4);
        const auto received = co_await secondConsumer;
        EXPECT_EQ(received, 4);
        EXPECT_EQ(queue.Count(), 0U);
    });
}

// The completion source is taken by value: its copies share one result, and this copy lives in the
// coroutine frame after the posting lambda has returned.
QCoro::Task<void> ProduceOnWorker(AsyncBoundedQueue<std::unique_ptr<int>>& queue, int count,
                                  TaskCompletionSource<> done)
{
    for (int item = 0; item < count; ++item)
        co_await queue.PushAsync(std::make_unique<int>(item));
    queue.Complete();
    // Comes last because the test may destroy the queue once this is set.
    done.SetResult();
}

TEST(AsyncBoundedQueue, CarriesMoveOnlyItemsInOrderBetweenThreads)
{
    constexpr int Count = 500;
    AsyncBoundedQueue<std::unique_ptr<int>> queue(2);
    // Declared after the queue and therefore destroyed before it, so the worker does not outlive
    // the queue it uses.
    EventLoopThread worker;
    std::vector<int> received;
    int resumedElsewhere = 0;
    RunAsync([&]() -> QCoro::Task<void> {
        QThread* const own = QThread::currentThread();
        TaskCompletionSource<> produced;
        worker.Post([&queue, produced]() { auto task = ProduceOnWorker(queue, Count, produced); });
        while (auto item = co_await queue.PopAsync()) {
            received.push_back(**item);
            if (QThread::currentThread() != own)
                ++resumedElsewhere;
        }
        // The loop can end while the worker is still inside Complete. Waiting here keeps the queue
        // alive until the worker has finished with it.
        co_await produced.Task();
    });
    // Pushes happen on the worker, yet each pop must continue on the thread that awaited it.
    EXPECT_EQ(resumedElsewhere, 0);
    ASSERT_EQ(received.size(), std::size_t(Count));
    for (int i = 0; i < Count; ++i)
        ASSERT_EQ(received[std::size_t(i)], i);
}

TEST(AsyncBoundedQueue, RejectsAZeroCapacityAndANullFailure)
{
    EXPECT_THROW(Queue(0), ArgumentOutOfRangeException);
    Queue queue(1);
    // The refused call must leave the queue open, which the next check confirms.
    EXPECT_THROW(queue.Fail(nullptr), ArgumentNullException);
    EXPECT_FALSE(queue.IsCompleted());
}

TEST(AsyncBoundedQueue, DestroyingTheQueueFailsItsWaiters)
{
    RunAsync([&]() -> QCoro::Task<void> {
        auto queue = std::make_unique<Queue>(1);
        auto consumer = FailureOf(queue->PopAsync());
        // Destroys the queue under a waiting consumer, which must be woken with an exception
        // instead of being left suspended for good.
        queue.reset();
        const auto failure = co_await consumer;
        EXPECT_TRUE(Holds<ObjectDisposedException>(failure));
    });
}

} // namespace

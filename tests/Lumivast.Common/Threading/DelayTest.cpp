/*
 * Checks an awaitable delay that leaves the event loop running while it waits. The cancellation
 * cases start a long delay, stop it in advance, from a timer or from a second thread, and then
 * look at the exception and at the thread the coroutine continues on. The remaining tests cover a
 * delay that simply elapses, one of zero length, and lengths that are refused.
 */
#include "Lumivast.Common/Threading/Delay.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/AsyncTest.h"

#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <thread>

using namespace std::chrono_literals;
using Lumivast::Common::System::ArgumentOutOfRangeException;
using Lumivast::Common::System::OperationCanceledException;
using Lumivast::Common::System::TimeSpan;
using Lumivast::Common::Threading::Delay;
using Lumivast::Common::Threading::InfiniteDelay;
using Lumivast::Testing::FailureOf;
using Lumivast::Testing::Holds;
using Lumivast::Testing::RunAsync;

namespace {

TEST(Delay, ElapsesWithoutBlockingTheEventLoop)
{
    bool elapsed = false;
    const auto run = RunAsync([&]() -> QCoro::Task<void> {
        // Nobody requests a stop, so this covers a delay that could be cancelled but runs its full
        // time.
        std::stop_source stop;
        co_await Delay(TimeSpan::FromMilliseconds(20), stop.get_token());
        elapsed = true;
    });
    EXPECT_TRUE(elapsed);
    EXPECT_GT(run.loopTurns, 0);
}

enum class CancelBy { AlreadyStopped, TimerOnThisThread, AnotherThread };

struct DelayCancellationCase
{
    const char* name;
    CancelBy by;
    TimeSpan delay;
};

void PrintTo(const DelayCancellationCase& value, std::ostream* out)
{
    *out << value.name;
}

class DelayCancellation : public ::testing::TestWithParam<DelayCancellationCase>
{
};

// A delay of an hour (or for ever) that is cancelled ends with the cancellation, long before it
// would elapse, and continues on the thread that started it.
TEST_P(DelayCancellation, EndsAtOnceWithOperationCanceledOnTheStartingThread)
{
    const auto& param = GetParam();
    bool canceled = false;
    QThread* resumedOn = nullptr;
    RunAsync([&]() -> QCoro::Task<void> {
        std::stop_source stop;
        std::thread canceller;
        switch (param.by) {
        case CancelBy::AlreadyStopped:
            stop.request_stop();
            break;
        case CancelBy::TimerOnThisThread:
            // Runs on the same event loop as the delay, so it can fire only if the delay does not
            // block the thread.
            QTimer::singleShot(10ms, [&stop]() { stop.request_stop(); });
            break;
        case CancelBy::AnotherThread:
            // Captures stop by reference, so the thread has to be joined before stop goes out of
            // scope.
            canceller = std::thread([&stop]() {
                std::this_thread::sleep_for(10ms);
                stop.request_stop();
            });
            break;
        }
        try {
            co_await Delay(param.delay, stop.get_token());
        } catch (const OperationCanceledException&) {
            canceled = true;
        }
        // Read after the await has ended, so it names the thread the coroutine was resumed on.
        resumedOn = QThread::currentThread();
        // Only one way of cancelling starts the thread. Destroying a std::thread that is still
        // joinable would terminate the program.
        if (canceller.joinable())
            canceller.join();
    });
    EXPECT_TRUE(canceled);
    EXPECT_EQ(resumedOn, QThread::currentThread());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayCancellation,
    ::testing::Values(
        DelayCancellationCase{"AlreadyStopped", CancelBy::AlreadyStopped, TimeSpan(1, 0, 0)},
        DelayCancellationCase{"TimerOnThisThread", CancelBy::TimerOnThisThread, TimeSpan(1, 0, 0)},
        DelayCancellationCase{"AnotherThread", CancelBy::AnotherThread, TimeSpan(1, 0, 0)},
        DelayCancellationCase{"InfiniteFromAnotherThread", CancelBy::AnotherThread, InfiniteDelay}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Delay, ZeroCompletesAtOnceAndInvalidDelaysAreRejected)
{
    // No event loop has been started here, so the task has to be finished when the call returns.
    auto zero = Delay(0ms);
    EXPECT_TRUE(zero.isReady());

    RunAsync([&]() -> QCoro::Task<void> {
        // The refusal arrives through the task when it is awaited, so FailureOf can pick it up.
        const auto negative = co_await FailureOf(Delay(-2ms));
        EXPECT_TRUE(Holds<ArgumentOutOfRangeException>(negative));
        // For ever without a way to cancel would be a hang.
        const auto uncancellable = co_await FailureOf(Delay(InfiniteDelay));
        EXPECT_TRUE(Holds<ArgumentOutOfRangeException>(uncancellable));
    });
}

} // namespace

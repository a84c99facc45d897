/*
 * Checks that WaitFor returns a task's value or rethrows its exception, using coroutines that
 * suspend on a 20 ms timer.
 */
#include "tests/support/AsyncTest.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

using namespace Lumivast::Testing;
using Lumivast::Common::System::TimeoutException;

namespace {

QCoro::Task<int> AfterDelay(int value)
{
    QTimer timer;
    timer.start(std::chrono::milliseconds(20));
    co_await timer;
    co_return value;
}

QCoro::Task<int> FailsAfterDelay()
{
    // Puts the throw after a real suspension, so the exception has to travel through the task.
    co_await AfterDelay(0);
    throw TimeoutException(QStringLiteral("late"));
}

TEST(WaitFor, ReturnsTheResultWhileTheLoopRuns)
{
    // Created before the wait, so that it can tick during it.
    EventLoopTicker ticker;
    EXPECT_EQ(WaitFor(AfterDelay(7)), 7);
    EXPECT_GT(ticker.Ticks(), 0);
}

TEST(WaitFor, RethrowsTheFailureOfTheTask)
{
    EXPECT_THROW(WaitFor(FailsAfterDelay()), TimeoutException);
}

} // namespace

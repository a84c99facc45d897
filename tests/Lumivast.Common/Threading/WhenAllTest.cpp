/*
 * Checks that WhenAll gives results and failures in task order and waits for all its tasks. The
 * helper coroutine notes its value when its delay is over, so the notes show the order of ending
 * while the outcome of WhenAll shows the order of the tasks.
 */
#include "tests/support/AsyncTest.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Delay.h"
#include "Lumivast.Common/Threading/WhenAll.h"

#include <gtest/gtest.h>

namespace Lumivast::Common::Threading::Testing {
namespace {

using namespace std::chrono_literals;
using Lumivast::Testing::WaitFor;
using Lumivast::Testing::WaitForFailure;

// The note is made before the throw, so failing tasks are counted too. The vector is held by
// reference and must outlive the task.
QCoro::Task<int> After(std::chrono::milliseconds delay, int value, std::vector<int>& ended, bool fail = false)
{
    co_await Delay(delay);
    ended.push_back(value);
    if (fail)
        throw System::InvalidOperationException(QString::number(value));
    co_return value;
}

TEST(WhenAllTest, ResultsComeInTaskOrderWhateverOrderTheTasksEndIn)
{
    std::vector<int> ended;
    std::vector<QCoro::Task<int>> tasks;
    tasks.push_back(After(30ms, 1, ended));
    tasks.push_back(After(1ms, 2, ended));
    tasks.push_back(After(10ms, 3, ended));
    EXPECT_EQ(WaitFor(WhenAll(std::move(tasks))), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ended, (std::vector<int>{2, 3, 1})) << "the tasks ran side by side";
}

TEST(WhenAllTest, AFailureIsRaisedOnlyAfterEveryTaskHasEnded)
{
    std::vector<int> ended;
    std::vector<QCoro::Task<int>> tasks;
    tasks.push_back(After(1ms, 1, ended));
    tasks.push_back(After(5ms, 2, ended, true));
    // Ends after about 1 ms, before task 2 fails at 5 ms; the message "2" therefore shows that
    // position decides, not time.
    tasks.push_back(After(1ms, 3, ended, true));
    tasks.push_back(After(40ms, 4, ended));
    const auto failure = WaitForFailure(WhenAll(std::move(tasks)));
    EXPECT_EQ(System::ExceptionMessage(failure), QStringLiteral("2")) << "the first in task order";
    // The fourth task ends long after both failures, so four notes prove that it was waited for.
    EXPECT_EQ(ended.size(), 4u);

    // With no tasks there is nothing to wait for, and the await has to end by itself.
    std::vector<QCoro::Task<void>> none;
    WaitFor(WhenAll(std::move(none)));
}

} // namespace
} // namespace Lumivast::Common::Threading::Testing

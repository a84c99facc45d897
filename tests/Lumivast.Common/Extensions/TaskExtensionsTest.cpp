/*
 * Checks that tasks started without an awaiting caller still have their failures logged, with the
 * place they were launched from, and that AnyContext leaves results and exceptions alone. The
 * tests combine three conditions: whether the task fails before or after its first suspension,
 * whether it is launched from the application thread or a pool thread, and whether a task or a
 * factory is handed over. LogCapture collects the entries, so it is created before the launch in
 * each test. Tasks that sleep need a running event loop, which the waiting helpers drive by hand.
 */
#include "Lumivast.Common/Extensions/TaskExtensions.h"

#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "tests/Lumivast.Common/Debugging/LogCapture.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Lumivast::Common::Debugging::Severity;
using Lumivast::Common::Debugging::Testing::LogCapture;
using Lumivast::Common::Extensions::TaskExtensions;
namespace System = Lumivast::Common::System;

namespace {

// Runs the event loop until `condition` holds or five seconds have passed.
bool WaitUntil(const std::function<bool()>& condition)
{
    // Timers and queued calls for this thread are delivered only while events are processed, so a
    // plain sleep would hang the tasks being waited for. Each round is limited to 10 ms so that
    // the condition is looked at often.
    QDeadlineTimer deadline(5s);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Evaluated once more because the last round of events may have fulfilled it just as the
    // deadline passed.
    return condition();
}

// Lets queued events and timers run for a short while, for checks that nothing happened.
void Settle()
{
    QDeadlineTimer deadline(50ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Suspends before doing anything, so the caller gets back an unfinished task. The parameters are
// taken by value because a coroutine copies those into its frame, where they outlive the call.
QCoro::Task<void> EndAfterAwait(std::shared_ptr<std::atomic<bool>> ended, std::exception_ptr failure)
{
    co_await QCoro::sleepFor(1ms);
    // Set before the rethrow; otherwise the failing cases would leave the flag false and the test
    // would wait until its deadline.
    ended->store(true);
    if (failure)
        std::rethrow_exception(failure);
}

// Gives a task that has already failed when it is returned, because a QCoro task runs at once up
// to its first suspension and this one has none.
QCoro::Task<int> FailAtOnce(std::exception_ptr failure)
{
    std::rethrow_exception(failure);
    // Not reached, but it makes the function a coroutine. Without it the exception would leave the
    // call directly instead of being stored in the task.
    co_return 0;
}

const QString fullBoom = QStringLiteral("System.InvalidOperationException: boom");

struct FailureCase
{
    const char* name;
    std::exception_ptr failure; // null: the task succeeds
    // One text per expected log entry, in order; an empty list means that nothing may be logged.
    QStringList expectedFailureTexts;
};

class FireAndForgetTest : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(FireAndForgetTest, LogsEachInnerFailureWithTheCallersLocation)
{
    const FailureCase& c = GetParam();
    LogCapture capture;
    // Shared with the coroutine, so the flag stays valid even if a failed assertion ends the test
    // while the task is still suspended.
    auto ended = std::make_shared<std::atomic<bool>>(false);

    TaskExtensions::FireAndForget(EndAfterAwait(ended, c.failure), QStringLiteral("RunSync"), 42,
                                  QStringLiteral("/src/Sync/SynchronizationService"));
    // The timer cannot have fired yet, since no events have been processed since the launch.
    EXPECT_FALSE(ended->load()) << "FireAndForget waited for the task";

    ASSERT_TRUE(WaitUntil([&] { return ended->load(); }));
    // The flag is set before the task ends, so the failure may not be logged yet. The pause lets
    // that happen and also gives unwanted extra entries a chance to appear.
    Settle();
    const auto entries = capture.Entries();
    // Has to stop the test on a mismatch, because the loop below indexes the entries by the
    // expected count.
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(c.expectedFailureTexts.size()));
    for (qsizetype i = 0; i < c.expectedFailureTexts.size(); ++i) {
        const auto& entry = entries[static_cast<std::size_t>(i)];
        // Only the last part of the given path appears in the message.
        EXPECT_EQ(entry.Message, "Task called at SynchronizationService#RunSync@42 failed: "
                                     + c.expectedFailureTexts[i]);
        EXPECT_EQ(entry.Severity, Severity::Error);
        // The entry's own location is that of the logging handler; the launch site is found in the
        // message text alone.
        EXPECT_EQ(entry.Caller, QStringLiteral("HandleTaskFailure"));
        EXPECT_TRUE(entry.Path.endsWith(QStringLiteral("TaskExtensions.cpp"))) << entry.Path.toStdString();
    }
}

// Both kinds of cancellation are silent. An aggregate is logged as one entry per inner failure, in
// order; an empty one has no inner failure to show and so is logged itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, FireAndForgetTest,
    ::testing::Values(
        FailureCase{"Success", nullptr, {}},
        FailureCase{"Cancelled",
                    std::make_exception_ptr(System::OperationCanceledException()), {}},
        FailureCase{"TaskCancelled", std::make_exception_ptr(System::TaskCanceledException()), {}},
        FailureCase{"OneFailure",
                    std::make_exception_ptr(System::InvalidOperationException(QStringLiteral("boom"))),
                    {fullBoom}},
        FailureCase{"AggregateOfTwoInOrder",
                    std::make_exception_ptr(System::AggregateException(
                        {std::make_exception_ptr(
                             System::InvalidOperationException(QStringLiteral("boom"))),
                         std::make_exception_ptr(System::TimeoutException())})),
                    {fullBoom, QStringLiteral("System.TimeoutException: The operation has timed out.")}},
        FailureCase{"EmptyAggregateIsLoggedAsItself",
                    std::make_exception_ptr(
                        System::AggregateException(std::vector<std::exception_ptr>{})),
                    {QStringLiteral("System.AggregateException: One or more errors occurred.")}},
        FailureCase{"ForeignException", std::make_exception_ptr(std::runtime_error("disk")),
                    {QStringLiteral("std.runtime_error: disk")}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SynchronizationService
{
    int RunSync(std::exception_ptr failure)
    {
        // Holds the line number of the FireAndForget call, so that call must stay directly below:
        // a line put between the two makes the expected number wrong. The method's name is part of
        // the expected message as well.
        const int line = __LINE__ + 1;
        TaskExtensions::FireAndForget(FailAtOnce(std::move(failure)));
        return line;
    }
};

TEST(FireAndForget, AnAlreadyFailedTaskIsLoggedWithTheCallSiteTakenFromTheCall)
{
    LogCapture capture;
    // The task has failed before FireAndForget sees it, so the entry is there as soon as the call
    // returns and no events need processing.
    const int line = SynchronizationService().RunSync(
        std::make_exception_ptr(System::InvalidOperationException(QStringLiteral("boom"))));

    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Message, QStringLiteral("Task called at TaskExtensionsTest.cpp#RunSync@%1 failed: ")
                                          .arg(line)
                                      + fullBoom);
}

TEST(FireAndForget, FromAPoolThreadAFactoryRunsItsTaskOnTheApplicationThread)
{
    LogCapture capture;
    std::atomic<QThread*> ranOn{nullptr};
    // The job only launches the factory and then ends; the pool thread runs no event loop on which
    // the factory's sleep could finish.
    QThreadPool::globalInstance()->start([&ranOn] {
        TaskExtensions::FireAndForget(
            [&ranOn]() -> QCoro::Task<void> {
                ranOn = QThread::currentThread();
                co_await QCoro::sleepFor(1ms); // needs the event loop of the thread it runs on
                throw System::InvalidOperationException(QStringLiteral("boom"));
            },
            QStringLiteral("Flush"), 7, QStringLiteral("src/SqlLogTarget"));
    });

    // Processing events here is also what lets the factory run, since it is passed on to this
    // thread.
    ASSERT_TRUE(WaitUntil([&] { return !capture.Entries().empty(); }));
    EXPECT_EQ(ranOn.load(), QCoreApplication::instance()->thread());
    EXPECT_EQ(capture.Entries()[0].Message,
              "Task called at SqlLogTarget#Flush@7 failed: " + fullBoom);
    // The job refers to locals of this test, so it must be over before they go out of scope.
    QThreadPool::globalInstance()->waitForDone();
}

TEST(FireAndForget, FromAPoolThreadAStartedTaskThatFailsIsLoggedThere)
{
    LogCapture capture;
    QThreadPool::globalInstance()->start([] {
        TaskExtensions::FireAndForget(
            FailAtOnce(std::make_exception_ptr(System::TimeoutException())),
            QStringLiteral("Write"), 3, QStringLiteral("Writer"));
    });
    // Enough without an event loop: the task fails at once, and its entry is written on the pool
    // thread before the job ends.
    QThreadPool::globalInstance()->waitForDone();

    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].Message.startsWith(QStringLiteral("Task called at Writer#Write@3 failed: ")));
}

// A factory that is a coroutine lambda reads its captures after its first suspension: they must
// still be there, wherever the factory was handed over.
TEST(FireAndForget, ACoroutineFactoryKeepsItsCapturesUntilItsTaskHasEnded)
{
    LogCapture capture;
    const auto start = [](std::atomic<int>* seen) {
        // A lambda's captures live in the closure object and not in the coroutine frame.
        // FireAndForget therefore has to keep the closure until the task ends, or the read of the
        // value after the sleep would touch a destroyed pointer.
        TaskExtensions::FireAndForget(
            [value = std::make_shared<int>(42), seen]() -> QCoro::Task<void> {
                co_await QCoro::sleepFor(1ms);
                seen->store(*value);
                throw System::InvalidOperationException(QString::number(*value));
            },
            QStringLiteral("Run"), 1, QStringLiteral("Job"));
    };
    std::atomic<int> onApplicationThread{0};
    std::atomic<int> fromPoolThread{0};
    start(&onApplicationThread);
    QThreadPool::globalInstance()->start([&] { start(&fromPoolThread); });

    // Waiting for both entries also keeps the two atomics alive long enough, since each task
    // stores its value before it throws.
    ASSERT_TRUE(WaitUntil([&] { return capture.Entries().size() == 2; }));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(onApplicationThread.load(), 42);
    EXPECT_EQ(fromPoolThread.load(), 42);
    // Both launches produce the same text, so the order in which they finish does not matter.
    for (const auto& entry : capture.Entries()) {
        EXPECT_EQ(entry.Message, QStringLiteral("Task called at Job#Run@1 failed: "
                                                "System.InvalidOperationException: 42"));
    }
}

TEST(FireAndForget, AThrowingFactoryIsLoggedAndNeverReachesTheCaller)
{
    LogCapture capture;
    EXPECT_NO_THROW(TaskExtensions::FireAndForget(
        []() -> QCoro::Task<void> {
            // The co_return after the throw is not reached but makes the lambda a coroutine, so
            // the exception ends up in the task it returns.
            throw System::InvalidOperationException(QStringLiteral("boom"));
            co_return;
        },
        QStringLiteral("Start"), 1, QStringLiteral("Job")));
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Message, "Task called at Job#Start@1 failed: " + fullBoom);
}

QCoro::Task<int> Seven()
{
    co_await QCoro::sleepFor(1ms);
    co_return 7;
}

// The references point to locals of the caller, which is sound only because the caller blocks
// until this coroutine has ended.
QCoro::Task<void> AwaitAnyContext(int& result, bool& failed)
{
    result = co_await TaskExtensions::AnyContext(Seven());
    // Passes a named task, where the call above passed a temporary; each adds 7, which gives the
    // 14 expected below.
    QCoro::Task<int> named = Seven();
    result += co_await TaskExtensions::AnyContext(named);
    try {
        // The failure must arrive with its own type; wrapped in another exception it would miss
        // the handler below and escape.
        co_await TaskExtensions::AnyContext(FailAtOnce(std::make_exception_ptr(System::TimeoutException())));
    } catch (const System::TimeoutException&) {
        failed = true;
    }
}

TEST(AnyContext, PassesResultsAndFailuresThroughUnchanged)
{
    int result = 0;
    bool failed = false;
    // Runs an event loop until the task is done, which the sleeps inside it need.
    QCoro::waitFor(AwaitAnyContext(result, failed));
    EXPECT_EQ(result, 14);
    EXPECT_TRUE(failed);
}

} // namespace

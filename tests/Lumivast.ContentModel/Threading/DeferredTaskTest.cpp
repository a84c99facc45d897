/*
 * Checks a task that runs its work after a delay and merges requests that arrive meanwhile. A
 * request starts a wait, a run follows, and Completion gives the outcome of that cycle; requests
 * made during the run lead to one more cycle. Runs counts the runs and can hold, fail or cancel
 * them, and WaitFor drives the event loop until an awaited task ends. Most tests use a default
 * delay of an hour, so a run that does happen must come from the request under test. One test
 * makes requests from a second thread.
 */
#include "Lumivast.ContentModel/Threading/DeferredTask.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TimeSpan.h"
#include "Lumivast.Common/Threading/Delay.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "tests/support/AsyncTest.h"

#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <functional>
#include <memory>
#include <ostream>
#include <stop_token>
#include <string>
#include <vector>

using Lumivast::Common::System::ArgumentException;
using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::Exception;
using Lumivast::Common::System::InvalidOperationException;
using Lumivast::Common::System::OperationCanceledException;
using Lumivast::Common::System::TimeSpan;
using Lumivast::Common::Threading::Delay;
using Lumivast::Common::Threading::TaskCompletionSource;
using Lumivast::ContentModel::Threading::DeferredTask;
using Lumivast::ContentModel::Threading::ExceptionEventArgs;
using Lumivast::Testing::WaitFor;

namespace {

using State = DeferredTask::State;

// Far longer than any test runs: a wait of this length must never be what ends a test.
constexpr std::int32_t Hour = 60 * 60 * 1000;

// Counts the runs; the first `blocked` runs wait for their gate; a run may fail or be cancelled
// by a token of its own.
struct Runs
{
    // Runs started so far; the value after the increment is also the number of the run, beginning
    // with 1.
    int count = 0;
    int blocked = 0;
    // Indexed by run number, so entry 0 is unused and at most seven runs can be blocked.
    std::vector<TaskCompletionSource<void>> gates{8};
    bool fail = false;
    bool cancelOnItsOwn = false;
};

// The shared pointer is taken by value, so the counters live as long as the suspended coroutine.
// The stop token has no name because these runs ignore it.
QCoro::Task<void> RunOnce(std::shared_ptr<Runs> runs, std::stop_token)
{
    // The number is stored before the wait, since a later run may raise the count while this one
    // is suspended.
    const int number = ++runs->count;
    if (number <= runs->blocked)
        co_await runs->gates[static_cast<std::size_t>(number)].Task();
    // The flags are read after the gate, so a test may still change them while the run is held. If
    // both are set, the failure wins.
    if (runs->fail)
        throw InvalidOperationException(QStringLiteral("run %1 failed").arg(number));
    if (runs->cancelOnItsOwn)
        throw OperationCanceledException();
}

DeferredTask::Runner RunnerOf(const std::shared_ptr<Runs>& runs)
{
    // Calls a separate coroutine and passes it the pointer, so the coroutine does not depend on
    // the captures of this lambda.
    return [runs](std::stop_token token) { return RunOnce(runs, std::move(token)); };
}

std::string Outcome(QCoro::Task<void> completion)
{
    // The cancellation handler comes first; behind the general one it would never be reached, and
    // a cancelled cycle would show its message instead of "cancelled".
    try {
        WaitFor(std::move(completion));
        return "ran";
    } catch (const OperationCanceledException&) {
        return "cancelled";
    } catch (const Exception& e) {
        return e.Message().toStdString();
    }
}

// Lets the event loop turn for a while, so that a run that should not happen would have.
void Settle()
{
    WaitFor(Delay(std::chrono::milliseconds(30)));
}

TEST(DeferredTaskTest, RequestsDuringTheWaitRunOnceWithTheLatestDelay)
{
    auto runs = std::make_shared<Runs>();
    DeferredTask task(RunnerOf(runs), Hour);
    task.Schedule();
    // Taken before the later requests, to show that a completion already handed out follows the
    // changed delay.
    auto completion = task.Completion();
    task.Schedule();
    EXPECT_EQ(task.CurrentState(), State::WaitingForExecution);
    // The latest request's delay applies: the hour of the first two is never waited.
    task.Schedule(TimeSpan::FromMilliseconds(1));
    EXPECT_EQ(Outcome(std::move(completion)), "ran");
    EXPECT_EQ(runs->count, 1);
    // Gives a surplus run the chance to appear before the count is checked again.
    Settle();
    EXPECT_EQ(runs->count, 1);
    EXPECT_EQ(task.CurrentState(), State::Initial);
}

TEST(DeferredTaskTest, RequestsDuringARunGiveExactlyOneMoreRun)
{
    auto runs = std::make_shared<Runs>();
    // Both expected runs stop at their gates, so the test decides when each one ends and can look
    // at the state in between.
    runs->blocked = 2;
    DeferredTask task(RunnerOf(runs), Hour);
    task.ScheduleInstant();
    auto first = task.Completion();
    // The request returns before the run starts, so the loop has to turn until run 1 is waiting at
    // its gate.
    while (runs->count == 0)
        WaitFor(Delay(std::chrono::milliseconds(1)));
    EXPECT_EQ(task.CurrentState(), State::Running);
    // Three requests during the run are remembered as a single one, which leads to two runs in
    // total and not four.
    task.ScheduleInstant();
    task.ScheduleInstant();
    task.ScheduleInstant();
    EXPECT_EQ(task.CurrentState(), State::ReScheduled);

    runs->gates[1].SetResult();
    EXPECT_EQ(Outcome(std::move(first)), "ran");
    // After a cycle, Completion is the next cycle's: the one the requests asked for.
    auto second = task.Completion();
    // The second run has already started by now and is held at gate 2, so its completion is still
    // open.
    EXPECT_EQ(runs->count, 2);
    runs->gates[2].SetResult();
    EXPECT_EQ(Outcome(std::move(second)), "ran");
    Settle();
    EXPECT_EQ(runs->count, 2);
    EXPECT_EQ(task.CurrentState(), State::Initial);
}

TEST(DeferredTaskTest, ImmediateRequestsDoNotWait)
{
    struct Case
    {
        const char* name;
        std::function<void(DeferredTask&)> request;
    };
    // A tick is 100 nanoseconds, so 9999 ticks are just under one millisecond and come to zero
    // whole milliseconds. Zero and negative spans likewise mean no wait. If the default delay were
    // used instead, the case would hang for an hour.
    const Case cases[] = {
        {"ScheduleInstant", [](DeferredTask& task) { task.ScheduleInstant(); }},
        {"ZeroSpan", [](DeferredTask& task) { task.Schedule(TimeSpan::FromTicks(0)); }},
        {"NegativeSpan", [](DeferredTask& task) { task.Schedule(TimeSpan::FromMilliseconds(-5)); }},
        {"SubMillisecondSpan", [](DeferredTask& task) { task.Schedule(TimeSpan::FromTicks(9999)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto runs = std::make_shared<Runs>();
        DeferredTask task(RunnerOf(runs), Hour);
        c.request(task);
        EXPECT_EQ(runs->count, 0); // the request returns before anything runs
        EXPECT_EQ(Outcome(task.Completion()), "ran");
        EXPECT_EQ(runs->count, 1);
    }
}

TEST(DeferredTaskTest, CancelDuringTheWait)
{
    auto runs = std::make_shared<Runs>();
    DeferredTask task(RunnerOf(runs), Hour);
    task.Schedule();
    // Has to be fetched before Cancel to belong to the cycle that is cancelled.
    auto cancelled = task.Completion();
    task.Cancel();
    // The state is back to Initial as soon as Cancel returns, without the event loop having
    // turned.
    EXPECT_EQ(task.CurrentState(), State::Initial);
    EXPECT_EQ(Outcome(std::move(cancelled)), "cancelled");
    EXPECT_EQ(runs->count, 0);

    // A later request starts a new loop, and the ended one never comes back to run it again.
    task.ScheduleInstant();
    EXPECT_EQ(Outcome(task.Completion()), "ran");
    Settle();
    EXPECT_EQ(runs->count, 1);
}

TEST(DeferredTaskTest, CancelThenScheduleRunsOnce)
{
    auto runs = std::make_shared<Runs>();
    DeferredTask task(RunnerOf(runs), Hour);
    task.Schedule();
    // The event loop does not turn between these calls, so the cancelled wait has not ended yet
    // when the new request arrives. The old and the new request together must still give one run.
    task.Cancel();
    task.ScheduleInstant();
    EXPECT_EQ(Outcome(task.Completion()), "ran");
    Settle();
    EXPECT_EQ(runs->count, 1);
    EXPECT_EQ(task.CurrentState(), State::Initial);
}

TEST(DeferredTaskTest, CompletionTakenBeforeARestartCompletesWithTheRun)
{
    auto runs = std::make_shared<Runs>();
    DeferredTask task(RunnerOf(runs), Hour);
    task.Schedule();
    auto completion = task.Completion();
    // Replaces the hour of the first request; the completion taken before it must end with this
    // run and not be left open or cancelled.
    task.ScheduleInstant();
    EXPECT_EQ(Outcome(std::move(completion)), "ran");
    EXPECT_EQ(runs->count, 1);
}

TEST(DeferredTaskTest, FailingRunIsReportedNotRaised)
{
    auto runs = std::make_shared<Runs>();
    runs->fail = true;
    DeferredTask task(RunnerOf(runs), Hour);
    std::vector<std::string> reported;
    const DeferredTask* sender = nullptr;
    // The subscription is held in a variable because a scoped one ends with its owner; it must
    // last until both runs are over.
    auto subscription = task.ExceptionOccured().SubscribeScoped(
        [&](const DeferredTask& from, const ExceptionEventArgs& args) {
            sender = &from;
            try {
                // The event carries an exception pointer, and rethrowing it is the way to read the
                // message.
                std::rethrow_exception(args.OccuredException());
            } catch (const Exception& e) {
                reported.push_back(e.Message().toStdString());
            }
        });
    task.ScheduleInstant();
    // The failure reaches the caller twice, through the awaited completion and through the event,
    // and the task is then ready for another request.
    EXPECT_EQ(Outcome(task.Completion()), "run 1 failed");
    EXPECT_EQ(reported, std::vector<std::string>{"run 1 failed"});
    EXPECT_EQ(sender, &task);
    EXPECT_EQ(task.CurrentState(), State::Initial);

    // A run cancelled by something else than the task ends its cycle cancelled, silently.
    runs->fail = false;
    runs->cancelOnItsOwn = true;
    task.ScheduleInstant();
    EXPECT_EQ(Outcome(task.Completion()), "cancelled");
    // Still the one entry from the failed run: a cancellation raises no event.
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(task.CurrentState(), State::Initial);
}

// Unlike RunOnce, this run passes the token on to its delay, and it counts only once the delay is
// over, so a run stopped halfway is not counted. The counter is atomic because the other thread
// reads it.
QCoro::Task<void> CountedRun(std::shared_ptr<std::atomic<int>> completed, std::stop_token token)
{
    co_await Delay(std::chrono::milliseconds(2), token);
    ++*completed;
}

// A request made on another thread just as the wait ends is never lost: some run completes
// after it. Each round times the second request around the end of the first one's wait.
TEST(DeferredTaskTest, ARequestFromAnotherThreadAsTheWaitEndsIsNotLost)
{
    auto completed = std::make_shared<std::atomic<int>>(0);
    DeferredTask task([completed](std::stop_token token) { return CountedRun(completed, std::move(token)); }, Hour);
    // Declared after the task and therefore destroyed before it, as the posted work refers to the
    // task.
    Lumivast::Testing::EventLoopThread other;
    int lost = 0;
    for (int round = 0; round < 300; ++round) {
        // Stays at -1 until the other thread has taken its reading, since a real count is never
        // negative.
        std::atomic<int> before{-1};
        task.Schedule(TimeSpan::FromMilliseconds(2));
        // Steps through 40 pauses from 1800 to 2190 microseconds, so the second request lands
        // shortly before, at or after the end of the 2 millisecond wait.
        const auto pause = std::chrono::microseconds(1800 + (round % 40) * 10);
        other.Post([&task, &before, completed, pause]() {
            std::this_thread::sleep_for(pause);
            // Read before the request is made; read afterwards, it could already include the run
            // that the request caused.
            before = completed->load();
            task.Schedule(TimeSpan::FromMilliseconds(1));
        });
        // Limits a round to two seconds, so a task that never returns to Initial fails the
        // assertion below instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while ((before.load() < 0 || task.CurrentState() != State::Initial) && std::chrono::steady_clock::now() < deadline)
            WaitFor(Delay(std::chrono::milliseconds(1)));
        ASSERT_EQ(task.CurrentState(), State::Initial);
        // With a reading of 5, a final count of 5 means that no run completed after it, while 6 or
        // more means one did.
        if (completed->load() <= before.load())
            ++lost;
    }
    EXPECT_EQ(lost, 0);
}

TEST(DeferredTaskTest, ConstructionChecksItsArguments)
{
    try {
        DeferredTask task(DeferredTask::Runner(), 10);
        FAIL() << "no exception";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName().toStdString(), "runner");
    }
    auto runs = std::make_shared<Runs>();
    // A default delay under one millisecond is refused at construction, including 9999 ticks,
    // whereas Schedule accepts such spans and runs without waiting.
    for (const TimeSpan deferral : {TimeSpan::FromTicks(0), TimeSpan::FromTicks(9999), TimeSpan::FromMilliseconds(-3)}) {
        try {
            DeferredTask task(RunnerOf(runs), deferral);
            ADD_FAILURE() << "no exception";
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.Message().toStdString(), "defaultDeferralInMilliseconds should be greater than zero");
        }
    }
    // 10000 ticks are exactly one millisecond, one tick more than the refused span above.
    EXPECT_NO_THROW(DeferredTask(RunnerOf(runs), TimeSpan::FromTicks(10000)));
    EXPECT_THROW(ExceptionEventArgs(nullptr), ArgumentNullException);
}

} // namespace

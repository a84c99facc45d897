/*
 * Drives ExclusiveTask through its two behaviours, joining the run in flight or cancelling it, and
 * through caller tokens, failure, completion, disposal and empty runners. Many tests build the
 * runner with RunnerOf over a shared Runs record: it numbers the run, files the run's token and
 * returns RunOnce's coroutine, which stays suspended until the test opens the gate of that number
 * or the token is stopped. Outcome then waits for a returned task and flattens result,
 * cancellation or failure into one string to compare. A gated run cannot finish before its gate is
 * set, so a test sets the gate first and waits afterwards.
 */
#include "Lumivast.ContentModel/Threading/ExclusiveTask.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Delay.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "tests/support/AsyncTest.h"

#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::Exception;
using Lumivast::Common::System::InvalidOperationException;
using Lumivast::Common::System::OperationCanceledException;
using Lumivast::Common::Threading::Delay;
using Lumivast::Common::Threading::InfiniteDelay;
using Lumivast::Common::Threading::TaskCompletionSource;
using Lumivast::ContentModel::Threading::ExclusiveTask;
using Lumivast::ContentModel::Threading::ExclusiveTaskBehaviour;
using Lumivast::Testing::WaitFor;

namespace {

// One runner whose runs are told apart by number: run n waits for its gate, then either yields
// n, honours its token, or fails.
struct Runs
{
    enum class Mode { Result, HonourToken, Fail };

    // Incremented before use, so runs are numbered from 1 and slot 0 of both vectors stays unused.
    // The slots are indexed without a bounds check, which limits one Runs to seven runs.
    std::atomic<int> started{0};
    std::vector<TaskCompletionSource<void>> gates{8};
    std::vector<std::stop_token> tokens{8};
    // Read when a run begins and again after its gate opens, so a test may change it between two
    // runs.
    Mode mode = Mode::Result;
};

// The parameters are taken by value because the coroutine outlives the runner call: its frame then
// holds its own share of the gates while it is suspended.
QCoro::Task<int> RunOnce(std::shared_ptr<Runs> runs, int number, std::stop_token token)
{
    if (runs->mode == Runs::Mode::HonourToken) {
        // This delay has no end of its own, so the run leaves it through the cancellation
        // exception. The -1 would show up in the outcome if the delay ever returned normally.
        co_await Delay(InfiniteDelay, token);
        co_return -1;
    }
    co_await runs->gates[static_cast<std::size_t>(number)].Task();
    // Failing only after the gate lets a test attach several callers before the exception is
    // thrown.
    if (runs->mode == Runs::Mode::Fail)
        throw InvalidOperationException(QStringLiteral("run %1 failed").arg(number));
    co_return number;
}

ExclusiveTask<int>::Runner RunnerOf(const std::shared_ptr<Runs>& runs)
{
    return [runs](std::stop_token token) {
        const int number = ++runs->started;
        // The token is copied into its slot before the next line moves it away, so the test can
        // ask later whether this particular run was told to stop.
        runs->tokens[static_cast<std::size_t>(number)] = token;
        return RunOnce(runs, number, std::move(token));
    };
}

// Cancellation gives a fixed word whatever its message says, while other library exceptions give
// their message. Exceptions of foreign types pass through and fail the test.
std::string Outcome(QCoro::Task<int> task)
{
    try {
        return std::to_string(WaitFor(std::move(task)));
    } catch (const OperationCanceledException&) {
        return "cancelled";
    } catch (const Exception& e) {
        return e.Message().toStdString();
    }
}

TEST(ExclusiveTaskTest, IgnoreWhileRunningSharesTheRunInFlight)
{
    auto runs = std::make_shared<Runs>();
    ExclusiveTask<int> task(RunnerOf(runs), ExclusiveTaskBehaviour::IgnoreWhileRunning);
    std::stop_source joinerToken;

    auto first = task.Run();
    auto second = task.Run(joinerToken.get_token());
    auto third = task.Run();
    // A joiner's token does not reach the run it joined.
    joinerToken.request_stop();
    // Three requests but one start: the second and third calls were given run 1 without the runner
    // being invoked.
    EXPECT_EQ(runs->started, 1);

    runs->gates[1].SetResult();
    EXPECT_EQ(Outcome(std::move(first)), "1");
    EXPECT_EQ(Outcome(std::move(second)), "1");
    EXPECT_EQ(Outcome(std::move(third)), "1");

    // Joining lasts only as long as the run does. With run 1 finished, this request invokes the
    // runner again and gets number 2.
    auto after = task.Run();
    EXPECT_EQ(runs->started, 2);
    runs->gates[2].SetResult();
    EXPECT_EQ(Outcome(std::move(after)), "2");
}

TEST(ExclusiveTaskTest, CancelPreviousRunCancelsTheRunInFlight)
{
    struct Case
    {
        const char* name;
        Runs::Mode firstRun;
        std::string firstOutcome;
    };
    // A superseded run is judged by how it ends: cancelled when its runner honours the token,
    // with its result when the runner returns one after all.
    for (const Case& c : {Case{"HonoursToken", Runs::Mode::HonourToken, "cancelled"},
                          Case{"IgnoresToken", Runs::Mode::Result, "1"}}) {
        SCOPED_TRACE(c.name);
        auto runs = std::make_shared<Runs>();
        runs->mode = c.firstRun;
        ExclusiveTask<int> task(RunnerOf(runs), ExclusiveTaskBehaviour::CancelPreviousRun);

        auto first = task.Run();
        // The coroutine runs eagerly up to its first suspension, so run 1 has already chosen its
        // branch from the old mode. Only run 2 sees this value, and it waits for gate 2.
        runs->mode = Runs::Mode::Result;
        auto second = task.Run();
        EXPECT_EQ(runs->started, 2);
        // Each run has a stop state of its own: superseding run 1 stops token 1 and must not touch
        // token 2.
        EXPECT_TRUE(runs->tokens[1].stop_requested());
        EXPECT_FALSE(runs->tokens[2].stop_requested());

        // In the HonoursToken case run 1 is not waiting for this gate and the call changes
        // nothing. In the IgnoresToken case it lets run 1 return 1 although its stop was
        // requested.
        runs->gates[1].SetResult();
        EXPECT_EQ(Outcome(std::move(first)), c.firstOutcome);
        // The older run's end leaves the newer one alone.
        runs->gates[2].SetResult();
        EXPECT_EQ(Outcome(std::move(second)), "2");
    }
}

QCoro::Task<int> UntilStopped(std::stop_token token)
{
    co_await Delay(InfiniteDelay, token);
    co_return -1;
}

QCoro::Task<int> At(int value)
{
    co_return value;
}

// Neither the runner's synchronous part nor the stop callbacks of the run it supersedes run
// inside the task's lock: another thread can make a request meanwhile.
TEST(ExclusiveTaskTest, TheRunnerAndTheSupersededRunsStopRunOutsideTheLock)
{
    // The probe needs the task before it is constructed, so it goes through this pointer, which is
    // set before the first Run.
    ExclusiveTask<int>* task = nullptr;
    std::vector<std::future<void>> probes; // kept: a probe blocked on the lock must not be waited for here
    // Enters the task from a second thread and allows it one second. If the calling thread held
    // the lock, the probe would time out and give false instead of deadlocking. The future is
    // stored because the destructor of a future from std::async blocks until its thread has ended.
    auto othersCanEnter = [&]() {
        probes.push_back(std::async(std::launch::async, [&task]() { (void)task->Completion(); }));
        return probes.back().wait_for(std::chrono::seconds(1)) == std::future_status::ready;
    };
    std::vector<bool> inRunner;
    std::vector<bool> inStopCallback;
    // A stop_callback can be neither copied nor moved, and its token exists only once the runner
    // is called, hence the optional that is filled in place.
    std::optional<std::stop_callback<std::function<void()>>> onStop;
    ExclusiveTask<int> exclusive(
        [&](std::stop_token token) {
            inRunner.push_back(othersCanEnter());
            // The size counts runner calls, this one included: at 1 the run goes on to wait for
            // its stop, at 2 it returns a finished task.
            if (inRunner.size() > 1)
                return At(2);
            // The callback is executed on the thread that requests the stop, which here is the one
            // inside the second Run.
            onStop.emplace(token, std::function<void()>([&]() { inStopCallback.push_back(othersCanEnter()); }));
            return UntilStopped(token);
        },
        ExclusiveTaskBehaviour::CancelPreviousRun);
    task = &exclusive;

    auto first = exclusive.Run();
    auto second = exclusive.Run();
    EXPECT_EQ(Outcome(std::move(first)), "cancelled");
    EXPECT_EQ(Outcome(std::move(second)), "2");
    EXPECT_EQ(inRunner, (std::vector<bool>{true, true}));
    // One entry, since only the first run was superseded and only it registered a callback.
    EXPECT_EQ(inStopCallback, (std::vector<bool>{true}));
    // The callback and the probes refer to locals, and the probes call into the task, which is
    // destroyed first at the end of the scope. Both are finished off before that.
    onStop.reset();
    for (std::future<void>& probe : probes)
        probe.wait();
}

TEST(ExclusiveTaskTest, CallerTokenCancelsTheRunItStarted)
{
    auto runs = std::make_shared<Runs>();
    runs->mode = Runs::Mode::HonourToken;
    ExclusiveTask<int> task(RunnerOf(runs), ExclusiveTaskBehaviour::IgnoreWhileRunning);
    std::stop_source caller;

    // The first caller starts the run, so its token governs it. The joiner passes no token and is
    // still cancelled, because it shares that run.
    auto started = task.Run(caller.get_token());
    auto joined = task.Run();
    caller.request_stop();
    EXPECT_EQ(Outcome(std::move(started)), "cancelled");
    EXPECT_EQ(Outcome(std::move(joined)), "cancelled");
}

TEST(ExclusiveTaskTest, FailureReachesEveryCallerOfTheRun)
{
    auto runs = std::make_shared<Runs>();
    runs->mode = Runs::Mode::Fail;
    ExclusiveTask<int> task(RunnerOf(runs), ExclusiveTaskBehaviour::IgnoreWhileRunning);
    auto first = task.Run();
    auto second = task.Run();
    runs->gates[1].SetResult();
    EXPECT_EQ(Outcome(std::move(first)), "run 1 failed");
    EXPECT_EQ(Outcome(std::move(second)), "run 1 failed");
    // Completion carries the failure as well, even after both callers have already received it.
    EXPECT_THROW(WaitFor(task.Completion()), InvalidOperationException);
}

// The flag is set only if the completion ends without an exception. The pointer must stay valid
// until this coroutine has finished.
QCoro::Task<void> SetWhenDone(QCoro::Task<void> completion, bool* done)
{
    co_await std::move(completion);
    *done = true;
}

TEST(ExclusiveTaskTest, CompletionFollowsTheLastRun)
{
    auto runs = std::make_shared<Runs>();
    ExclusiveTask<int> task(RunnerOf(runs), ExclusiveTaskBehaviour::IgnoreWhileRunning);
    WaitFor(task.Completion()); // never ran: completed already

    auto run = task.Run();
    bool completed = false;
    // The watcher runs at once as far as its co_await, so a flag still false on the next line
    // means that the completion is pending while gate 1 is closed.
    auto watch = SetWhenDone(task.Completion(), &completed);
    EXPECT_FALSE(completed);
    runs->gates[1].SetResult();
    EXPECT_EQ(Outcome(std::move(run)), "1");
    // The run's result may arrive before the watcher has been resumed, so the flag is read only
    // after waiting for the watcher itself.
    WaitFor(std::move(watch));
    EXPECT_TRUE(completed);
}

TEST(ExclusiveTaskTest, DisposeCancelsTheRunInFlight)
{
    auto runs = std::make_shared<Runs>();
    runs->mode = Runs::Mode::HonourToken;
    ExclusiveTask<int> task(RunnerOf(runs), ExclusiveTaskBehaviour::IgnoreWhileRunning);
    auto run = task.Run();
    // No gate is opened and no caller token exists, so disposal is the only thing that can end
    // this run.
    task.Dispose();
    EXPECT_EQ(Outcome(std::move(run)), "cancelled");
}

TEST(ExclusiveTaskTest, RunnerWithoutTaskFailsAndLeavesNothingInFlight)
{
    int calls = 0;
    ExclusiveTask<int> task(
        [&calls](std::stop_token) {
            ++calls;
            // A default-constructed task has no coroutine behind it. The exception leaves Run
            // itself, which is why the test catches it without awaiting anything.
            return QCoro::Task<int>();
        },
        ExclusiveTaskBehaviour::IgnoreWhileRunning);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            (void)task.Run();
            FAIL() << "no exception";
        } catch (const InvalidOperationException& e) {
            EXPECT_EQ(e.Message().toStdString(),
                      "Invalid runner implementation: The underlying runner callback returned no task instance");
        }
        // The second attempt must reach the runner again. Had the failed start been kept as the
        // run in flight, this behaviour would have joined it and the count would have stayed at 1.
        EXPECT_EQ(calls, attempt);
    }
}

QCoro::Task<QString> Describe(int number, std::stop_token)
{
    co_return QStringLiteral("mould %1").arg(number);
}

QCoro::Task<void> Count(int* counter, std::stop_token)
{
    ++*counter;
    co_return;
}

TEST(ExclusiveTaskTest, RunnersWithAnArgumentOrWithoutResult)
{
    // With two type arguments the first is the runner's argument and the second its result: 7 goes
    // in and "mould 7" comes out.
    ExclusiveTask<int, QString> describe(&Describe, ExclusiveTaskBehaviour::IgnoreWhileRunning);
    EXPECT_EQ(WaitFor(describe.Run(7)), "mould 7");

    int counter = 0;
    ExclusiveTask<> count([&counter](std::stop_token token) { return Count(&counter, std::move(token)); },
                          ExclusiveTaskBehaviour::CancelPreviousRun);
    WaitFor(count.Run());
    WaitFor(count.Run());
    EXPECT_EQ(counter, 2);
    // WrapRunner turns a runner without result into one whose task yields a true value. It is
    // called directly here with an empty token, after the counter was checked, so its extra
    // increment does not disturb the 2 above.
    EXPECT_TRUE(WaitFor(ExclusiveTask<>::WrapRunner(
        [&counter](std::stop_token token) { return Count(&counter, std::move(token)); })({})));
}

TEST(ExclusiveTaskTest, EmptyRunnerIsRejected)
{
    for (int form = 0; form < 3; ++form) {
        try {
            if (form == 0)
                ExclusiveTask<int>({}, ExclusiveTaskBehaviour::IgnoreWhileRunning);
            else if (form == 1)
                ExclusiveTask<int, int>({}, ExclusiveTaskBehaviour::IgnoreWhileRunning);
            else
                ExclusiveTask<>(ExclusiveTask<>::VoidRunner(), ExclusiveTaskBehaviour::IgnoreWhileRunning);
            // ADD_FAILURE records the error without leaving the test, so the remaining forms are
            // still tried.
            ADD_FAILURE() << "no exception for form " << form;
        } catch (const ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName().toStdString(), "runner");
        }
    }
}

} // namespace

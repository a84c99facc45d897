/*
 * Follows an outcome from the completing call on a TaskCompletionSource to the coroutines that
 * await it, and checks what they see when the source is abandoned instead. In the parameterised
 * test, Observe coroutines suspend on the source first, Complete then sets one outcome from this
 * thread or another, and each awaiter writes what it saw into its own Observed slot. The slots are
 * compared only after RunAsync has returned, when the awaiters are finished.
 */
#include "Lumivast.Common/Threading/TaskCompletionSource.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/AsyncTest.h"

#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <thread>
#include <vector>

using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::FormatException;
using Lumivast::Common::System::InvalidOperationException;
using Lumivast::Common::System::OperationCanceledException;
using Lumivast::Common::System::TaskCanceledException;
using Lumivast::Common::Threading::TaskCompletionSource;
using Lumivast::Testing::Failure;
using Lumivast::Testing::FailureOf;
using Lumivast::Testing::Holds;
using Lumivast::Testing::RunAsync;

namespace {

enum class Completion { Result, Exception, Canceled };

// One row of the parameterised test. The name also becomes the test's suffix, so it must be unique
// and hold only characters that gtest accepts in test names.
struct CompletionCase
{
    const char* name;
    Completion completion;
    bool fromAnotherThread;
};

// Found by gtest through argument-dependent lookup; it prints the case name where gtest would
// otherwise dump the bytes of the struct.
void PrintTo(const CompletionCase& value, std::ostream* out)
{
    *out << value.name;
}

// The two texts set here are compared again in the outcome test, so they have to change together.
void Complete(TaskCompletionSource<QString>& source, Completion completion)
{
    switch (completion) {
    case Completion::Result:
        source.SetResult(QStringLiteral("page 7"));
        break;
    case Completion::Exception:
        source.SetException(std::make_exception_ptr(FormatException(QStringLiteral("bad page"))));
        break;
    case Completion::Canceled:
        source.SetCanceled();
        break;
    }
}

// What one awaiter saw: a value or a failure. The thread stays null until the awaiter has got past
// its co_await, so one that never resumed fails the thread check.
struct Observed
{
    std::optional<QString> value;
    Failure failure;
    QThread* thread = nullptr;
};

// The source is taken by value, so the coroutine frame keeps its own copy. The slot is a reference
// and must stay in place while the coroutine is suspended. Failures are stored instead of leaving
// the coroutine, so awaiting it later does not throw.
QCoro::Task<void> Observe(TaskCompletionSource<QString> source, Observed& observed)
{
    try {
        observed.value = co_await source.Task();
    } catch (...) {
        observed.failure.exception = std::current_exception();
    }
    observed.thread = QThread::currentThread();
}

class TaskCompletionSourceOutcome : public ::testing::TestWithParam<CompletionCase>
{
};

TEST_P(TaskCompletionSourceOutcome, ReachesEveryAwaiterOnItsOwnThreadAndStaysFixed)
{
    const auto& param = GetParam();
    // Sized up front because the awaiters keep references to the slots; the vector grows only
    // after they have all ended.
    std::vector<Observed> observed(3);
    Observed late;
    RunAsync([&]() -> QCoro::Task<void> {
        TaskCompletionSource<QString> source;
        std::vector<QCoro::Task<void>> awaiters;
        // A QCoro task starts at once, so each call runs up to its co_await and suspends there, as
        // the source is still open.
        for (auto& slot : observed)
            awaiters.push_back(Observe(source, slot));
        EXPECT_FALSE(source.IsCompleted());

        // The join means the completing call has returned before the checks below, so they hold
        // for both kinds of case.
        if (param.fromAnotherThread)
            std::thread([&]() { Complete(source, param.completion); }).join();
        else
            Complete(source, param.completion);
        // Awaiters continue later from the event loop, never inside the completing call.
        EXPECT_FALSE(awaiters[0].isReady());
        EXPECT_TRUE(source.IsCompleted());

        // A second completion of any kind is refused and changes nothing.
        EXPECT_FALSE(source.TrySetResult(QStringLiteral("other")));
        EXPECT_FALSE(source.TrySetCanceled());
        EXPECT_THROW(source.SetResult(QStringLiteral("other")), InvalidOperationException);
        EXPECT_THROW(source.SetException(std::make_exception_ptr(InvalidOperationException())),
                     InvalidOperationException);

        for (auto& awaiter : awaiters)
            co_await awaiter;
        // Awaiting a completed source returns at once.
        auto lateAwaiter = Observe(source, late);
        EXPECT_TRUE(lateAwaiter.isReady());
    });
    observed.push_back(late);
    for (const auto& slot : observed) {
        // The awaiters have to resume on the thread that awaited, even where another thread
        // completed the source.
        EXPECT_EQ(slot.thread, QThread::currentThread());
        switch (param.completion) {
        case Completion::Result:
            EXPECT_EQ(slot.value, QStringLiteral("page 7"));
            break;
        case Completion::Exception:
            EXPECT_TRUE(Holds<FormatException>(slot.failure));
            EXPECT_EQ(slot.failure.Message(), QStringLiteral("bad page"));
            break;
        case Completion::Canceled:
            EXPECT_TRUE(Holds<TaskCanceledException>(slot.failure));
            // The one failure has to answer to both types, so a handler for the wider one sees the
            // cancellation too.
            EXPECT_TRUE(Holds<OperationCanceledException>(slot.failure));
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Completions, TaskCompletionSourceOutcome,
    ::testing::Values(CompletionCase{"Result", Completion::Result, false},
                      CompletionCase{"Exception", Completion::Exception, false},
                      CompletionCase{"Canceled", Completion::Canceled, false},
                      CompletionCase{"ResultFromAnotherThread", Completion::Result, true},
                      CompletionCase{"ExceptionFromAnotherThread", Completion::Exception, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskCompletionSource, WithoutAResultCompletesAndRefusesANullException)
{
    RunAsync([&]() -> QCoro::Task<void> {
        TaskCompletionSource<> source;
        auto first = FailureOf(source.Task());
        auto second = FailureOf(source.Task());
        // A refused null must leave the source open; otherwise the SetResult below would throw and
        // the two awaiters would not end without a failure.
        EXPECT_THROW(source.SetException(nullptr), ArgumentNullException);
        EXPECT_FALSE(source.IsCompleted());
        source.SetResult();
        EXPECT_THROW(source.SetResult(), InvalidOperationException);
        const auto firstFailure = co_await first;
        const auto secondFailure = co_await second;
        EXPECT_FALSE(firstFailure.exception);
        EXPECT_FALSE(secondFailure.exception);
    });
}

TEST(TaskCompletionSource, AbandoningItFailsItsAwaitersInsteadOfLeavingThemWaiting)
{
    RunAsync([&]() -> QCoro::Task<void> {
        // The optionals let the test end the life of each copy at a chosen point.
        std::optional<TaskCompletionSource<int>> source(std::in_place);
        auto awaiter = FailureOf(source->Task());
        std::optional<TaskCompletionSource<int>> copy(*source);
        source.reset(); // copies share the source: only the last one abandons it
        EXPECT_FALSE(copy->IsCompleted());
        // Taken while the last copy is alive but awaited only after it is gone, so abandoning has
        // to reach tasks that nobody awaits yet.
        auto lateTask = copy->Task();
        copy.reset();
        const auto failure = co_await awaiter;
        EXPECT_TRUE(Holds<InvalidOperationException>(failure));
        const auto lateFailure = co_await FailureOf(std::move(lateTask));
        EXPECT_TRUE(Holds<InvalidOperationException>(lateFailure));
    });
}

} // namespace

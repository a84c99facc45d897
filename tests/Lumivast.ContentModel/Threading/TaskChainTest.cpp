/*
 * Runs chains of scripted functions and checks the value that comes out, the progress reports, the
 * moment at which cancellation is noticed and what happens on failure or a missing function. A
 * chain feeds each output to the next function and reports the number of finished steps, into
 * which it folds the running function's own state. A RecordingProgress sink collects those reports
 * for comparison after WaitFor has driven the run to its end. The last tests cover TaskFunction
 * itself: the sink it substitutes and its handling of move-only input.
 */
#include "Lumivast.ContentModel/Threading/TaskChain.h"
#include "Lumivast.ContentModel/Threading/TaskChainHelper.h"

#include "Lumivast.ContentModel/Progress/ProgressState.h"
#include "Lumivast.ContentModel/Threading/NoopProgress.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "tests/Lumivast.ContentModel/Progress/RecordingProgress.h"
#include "tests/Lumivast.ContentModel/Threading/ScriptedFunction.h"
#include "tests/support/AsyncTest.h"

#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stop_token>
#include <vector>

using namespace std::chrono_literals;
using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::InvalidOperationException;
using Lumivast::Common::System::OperationCanceledException;
using Lumivast::ContentModel::Progress::ProgressState;
using Lumivast::ContentModel::Tests::Adding;
using Lumivast::ContentModel::Tests::Call;
using Lumivast::ContentModel::Tests::RecordingProgress;
using Lumivast::ContentModel::Tests::Reported;
using Lumivast::ContentModel::Tests::Scripted;
using Lumivast::ContentModel::Tests::ScriptedFunction;
using Lumivast::ContentModel::Threading::NoopProgress;
using Lumivast::ContentModel::Threading::ProgressSink;
using Lumivast::ContentModel::Threading::TaskChain;
using Lumivast::ContentModel::Threading::TaskChainHelper;
using Lumivast::ContentModel::Threading::TaskFunction;
using Lumivast::Testing::WaitFor;

namespace {

using IntFunction = ScriptedFunction<int, int>;

// A function that reports `states` one after another and then adds one; it waits a little
// first, so the chain really suspends between its steps.
std::shared_ptr<IntFunction> ReportingThenAdding(std::vector<ProgressState> states)
{
    IntFunction::Script script;
    // The states are captured by copy because the body runs long after this function has returned.
    script.body = [states](int value, const Call& call) {
        for (const ProgressState& state : states)
            call.progress->Report(state);
        return value + 1;
    };
    script.delay = [](const int&) { return 1ms; };
    return Scripted<int, int>(std::move(script));
}

TEST(TaskChain, ReportsEachStepWithTheRunningFunctionsStateAsItsOnlyChild)
{
    // The outer functions report nothing, so their steps show only the chain's own reports, while
    // the middle two add theirs in between.
    auto chain = TaskChainHelper::Of(ReportingThenAdding({}),
        ReportingThenAdding({ProgressState(1, 2), ProgressState(2, 2)}),
        ReportingThenAdding({ProgressState(1, 4)}), ReportingThenAdding({}));
    auto sink = std::make_shared<RecordingProgress>();
    EXPECT_EQ(WaitFor(chain->Run(10, {}, sink)), 14);
    // A running function's fraction fills its quarter: 1 of 2 in the second step gives 0.25 + 0.5
    // / 4 = 0.375, and 1 of 4 in the third gives 0.5 + 0.25 / 4 = 0.5625. The second step's 2 of 2
    // reaches 0.5 with one step counted as finished, and the chain's own report then repeats 0.5
    // with two.
    EXPECT_EQ(sink->Reports(),
        (std::vector<Reported>{{0, 4, 0.0}, {1, 4, 0.25}, {1, 4, 0.25 + 0.5 / 4}, {1, 4, 0.5},
            {2, 4, 0.5}, {2, 4, 0.5 + 0.25 / 4}, {3, 4, 0.75}, {4, 4, 1.0}}));
}

TEST(TaskChain, OfOneFunctionReportsItsStatesAsChildrenOfStepZero)
{
    auto chain = std::make_shared<TaskChain<int, int>>(ReportingThenAdding({ProgressState(1, 2)}));
    auto sink = std::make_shared<RecordingProgress>();
    EXPECT_EQ(WaitFor(chain->Run(1, {}, sink)), 2);
    // With a single step the function's fraction is the chain's fraction, so 1 of 2 gives 0.5
    // while the finished count is still 0.
    EXPECT_EQ(sink->Reports(), (std::vector<Reported>{{0, 1, 0.0}, {0, 1, 0.5}, {1, 1, 1.0}}));
}

TEST(TaskChain, PassesEachOutputOnAsTheNextInputAcrossTypes)
{
    auto toText
        = Scripted<int, QString>({[](int value, const Call&) { return QString::number(value); }});
    auto length = Scripted<QString, int>(
        {[](QString text, const Call&) { return static_cast<int>(text.size()); }});
    auto chain = TaskChainHelper::Of(Adding(1000), toText, length);
    // Only the first input and the last output appear in the chain's type; the QString in the
    // middle does not.
    static_assert(std::is_same_v<decltype(chain), std::shared_ptr<TaskChain<int, int>>>);
    EXPECT_EQ(WaitFor(chain->Run(5)), 4); // "1005"

    auto eight = TaskChainHelper::Of(
        Adding(1), Adding(2), Adding(3), Adding(4), Adding(5), Adding(6), Adding(7), Adding(8));
    auto sink = std::make_shared<RecordingProgress>();
    // 1 to 8 add up to 36, so a function that was skipped or run twice would change the sum.
    EXPECT_EQ(WaitFor(eight->Run(0, {}, sink)), 36);
    EXPECT_EQ(sink->Reports().size(), 9U) << "(0 of 8) and one report after each step";
    EXPECT_EQ(sink->Reports().back(), (Reported{8, 8, 1.0}));
}

// Whether `Add` accepts a function of type F on a chain of type C.
template <typename C, typename F>
concept Addable = requires(const C& chain, std::shared_ptr<F> function)
{
    // The call is only checked for validity and never executed. A mismatched function makes the
    // concept false instead of stopping the build, which is what allows the negative assertion
    // below.
    chain.Add(function);
};

static_assert(Addable<TaskChain<int, QString>, ScriptedFunction<QString, int>>);
static_assert(!Addable<TaskChain<int, QString>, ScriptedFunction<int, int>>,
    "a function whose input is not the chain's output must not compile");

TEST(TaskChain, AddLeavesTheChainItExtendsUnchanged)
{
    int calls = 0;
    auto counted = [&calls](int amount) {
        // The amount is copied since the inner lambda outlives this call, whereas the counter is
        // shared by reference across all the functions made here.
        return Scripted<int, int>({.body = [&calls, amount](int value, const Call&) {
            ++calls;
            return value + amount;
        }});
    };
    auto prefix = TaskChainHelper::Of(counted(1), counted(10));
    auto extendedOnce = prefix->Add(counted(100));
    // The chain from the first Add is a temporary that is gone after this line, so the longer
    // chain must keep what it needs from it.
    auto extendedOtherwise = prefix->Add(counted(1000))->Add(counted(10000));

    EXPECT_EQ(WaitFor(prefix->Run(0)), 11);
    // Two calls, not more: the functions added to the extended chains are not run by the prefix.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(WaitFor(extendedOnce->Run(0)), 111);
    // 1 + 10 + 1000 + 10000 = 11011. The 100 is absent, so the two extensions do not see each
    // other.
    EXPECT_EQ(WaitFor(extendedOtherwise->Run(0)), 11011);
    EXPECT_EQ(WaitFor(prefix->Run(0)), 11) << "the prefix is still usable";
}

TEST(TaskChain, ChecksTheTokenOnlyAfterEachFunction)
{
    struct Case
    {
        const char* name;
        bool cancelBeforeStart;
        // The function (0-based) that cancels the token itself and carries on; -1: none.
        int cancellingFunction;
        int expectedCalls;
        // One more than the calls: the opening report with 0 finished steps, then one for each
        // function that ran.
        std::size_t expectedReports;
    };
    // A stop requested beforehand still costs one call. In the last case all three functions
    // finish and four reports are made, yet the run throws and its result is lost.
    const std::vector<Case> cases{
        {"cancelled before the start: the first function still runs", true, -1, 1, 2},
        {"cancelled during the first function", false, 0, 1, 2},
        {"cancelled during the last function, which ignores it", false, 2, 3, 4},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::stop_source source;
        if (testCase.cancelBeforeStart)
            source.request_stop();
        int calls = 0;
        // The index is copied because this call ends before the body runs. The other captures are
        // references to variables that live until the end of the loop round.
        auto step = [&](int index) {
            return Scripted<int, int>({.body = [&, index](int value, const Call&) {
                ++calls;
                if (index == testCase.cancellingFunction)
                    source.request_stop();
                return value + 1;
            }});
        };
        auto chain = TaskChainHelper::Of(step(0), step(1), step(2));
        auto sink = std::make_shared<RecordingProgress>();
        EXPECT_THROW(WaitFor(chain->Run(0, source.get_token(), sink)), OperationCanceledException);
        EXPECT_EQ(calls, testCase.expectedCalls);
        const auto reports = sink->Reports();
        // An assertion that ends the test, so that back() below is not reached with an unexpected
        // number of reports.
        ASSERT_EQ(reports.size(), testCase.expectedReports);
        EXPECT_EQ(reports.back().current, testCase.expectedCalls)
            << "the step in which the token was found cancelled was reported";
    }
}

TEST(TaskChain, AFailingFunctionEndsTheChainAtOnce)
{
    int laterCalls = 0;
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    auto failing = Scripted<int, int>({.body = [](int, const Call&) -> int {
        throw InvalidOperationException(QStringLiteral("step failed"));
    }});
    auto later = Scripted<int, int>({.body = [&laterCalls](int value, const Call&) {
        ++laterCalls;
        return value;
    }});
    auto chain = TaskChainHelper::Of(Adding(1), failing, later);
    auto sink = std::make_shared<RecordingProgress>();
    try {
        WaitFor(chain->Run(0, {}, sink));
        FAIL() << "the chain must fail";
    } catch (const InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("step failed"));
    }
    EXPECT_EQ(laterCalls, 0);
    // The second report comes from the finished Adding(1). The failing function adds none, so the
    // count stops at 1 of 3.
    EXPECT_EQ(sink->Reports(), (std::vector<Reported>{{0, 3, 0.0}, {1, 3, 1.0 / 3}}));
}

TEST(TaskChain, RefusesAbsentFunctions)
{
    // The pointer is null but typed, which lets Add and Of deduce the function's types and fail at
    // run time rather than at compile time.
    const std::shared_ptr<TaskFunction<int, int>> none;
    // Each construction is wrapped in a callable so that it throws inside the try block of the
    // loop and not while the table is being built.
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"constructor", [&] { TaskChain<int, int> chain(none); }},
        {"Add", [&] { (void)TaskChain<int, int>(Adding(1)).Add(none); }},
        {"Of, first", [&] { (void)TaskChainHelper::Of(none, Adding(1)); }},
        {"Of, later", [&] { (void)TaskChainHelper::Of(Adding(1), Adding(1), none); }},
    };
    for (const auto& [name, construct] : cases) {
        try {
            construct();
            ADD_FAILURE() << name << ": an absent function must be refused";
        } catch (const ArgumentNullException& e) {
            // All four ways in must name the same parameter, including the case where the absent
            // function is the last of three.
            EXPECT_EQ(e.ParamName(), QStringLiteral("func")) << name;
        }
    }
}

TEST(TaskFunction, RunPutsTheSharedDoNothingSinkInPlaceOfAnAbsentOne)
{
    ProgressSink received;
    auto function = Scripted<int, int>({.body = [&received](int value, const Call& call) {
        received = call.progress;
        // Reporting through the sink shows that the body can use it without a null check even
        // though the caller passed none.
        call.progress->Report(ProgressState(1, 1));
        return value;
    }});
    EXPECT_EQ(WaitFor(function->Run(3)), 3);
    // Identity is compared, not behaviour: the body must receive the shared instance itself.
    EXPECT_EQ(received, NoopProgress::Get());
    EXPECT_EQ(NoopProgress::Get(), ProgressSink(NoopProgress::Instance()));
}

TEST(TaskFunction, RunsOverMoveOnlyTypes)
{
    // A unique_ptr cannot be copied, so a copy of the parameter anywhere between Run and Execute
    // would keep this test from compiling. Execute is protected, so the call has to go through
    // Run.
    struct Unwrap : TaskFunction<std::unique_ptr<int>, int>
    {
    protected:
        QCoro::Task<int> Execute(
            std::unique_ptr<int> parameter, std::stop_token, ProgressSink) override
        {
            co_return *parameter;
        }
    };
    Unwrap unwrap;
    EXPECT_EQ(WaitFor(unwrap.Run(std::make_unique<int>(9))), 9);
}

} // namespace

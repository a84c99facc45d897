/*
 * Runs an int function over a list of inputs with limited concurrency and checks what the caller
 * gets back. Outputs must follow input order even when later inputs finish earlier, and a failure
 * or a cancellation must surface as an exception instead of a shortened list. The tests script the
 * function's delay and body to force a finishing order, an error or a stop request at a chosen
 * input.
 */
#include "Lumivast.ContentModel/Threading/TaskList.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "tests/Lumivast.ContentModel/Progress/RecordingProgress.h"
#include "tests/Lumivast.ContentModel/Threading/ScriptedFunction.h"
#include "tests/support/AsyncTest.h"

#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

using namespace std::chrono_literals;
using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::Exception;
using Lumivast::Common::System::InvalidOperationException;
using Lumivast::Common::System::OperationCanceledException;
using Lumivast::ContentModel::Tests::Call;
using Lumivast::ContentModel::Tests::RecordingProgress;
using Lumivast::ContentModel::Tests::Reported;
using Lumivast::ContentModel::Tests::Scripted;
using Lumivast::ContentModel::Tests::ScriptedFunction;
using Lumivast::ContentModel::Threading::ProgressSink;
using Lumivast::ContentModel::Threading::TaskFunction;
using Lumivast::ContentModel::Threading::TaskList;
using Lumivast::Testing::WaitFor;

namespace {

// Names its input after a delay that shrinks as the input grows, so later inputs finish first.
std::shared_ptr<TaskFunction<int, QString>> NamingLateInputsFirst(std::vector<int>& finishOrder)
{
    // The script keeps a reference to finishOrder, so the vector must outlive every run of the
    // function.
    ScriptedFunction<int, QString>::Script script;
    script.body = [&finishOrder](int value, const Call&) {
        finishOrder.push_back(value);
        return QStringLiteral("#%1").arg(value);
    };
    // Input 1 waits 3 * (6 - 1) = 15 ms and input 5 waits 3 ms. Inputs above 6 would give a
    // negative delay.
    script.delay = [](const int& value) { return std::chrono::milliseconds(3 * (6 - value)); };
    return Scripted<int, QString>(std::move(script));
}

TEST(TaskList, ReturnsTheOutputsInInputOrderWhateverTheOrderOfCompletion)
{
    for (const int concurrency : {1, 2, 5, 8}) {
        SCOPED_TRACE(concurrency);
        std::vector<int> finishOrder;
        auto list = std::make_shared<TaskList<int, QString>>(
            NamingLateInputsFirst(finishOrder), concurrency);
        auto sink = std::make_shared<RecordingProgress>();
        const std::vector<QString> outputs = WaitFor(list->Run({1, 2, 3, 4, 5}, {}, sink));
        EXPECT_EQ(outputs,
            (std::vector<QString>{QStringLiteral("#1"), QStringLiteral("#2"), QStringLiteral("#3"),
                QStringLiteral("#4"), QStringLiteral("#5")}));
        // Only with a worker for each of the five inputs do all delays start together, which makes
        // the finishing order the exact reverse. With fewer workers the starts are staggered, so
        // only the outputs are checked.
        if (concurrency >= 5) {
            EXPECT_EQ(finishOrder, (std::vector<int>{5, 4, 3, 2, 1})) << "all ran at once";
        }
        EXPECT_EQ(sink->Reports().front(), (Reported{0, 5, 0.0}));
        EXPECT_EQ(sink->Reports().back(), (Reported{5, 5, 1.0}));
    }
}

TEST(TaskList, AnEmptyInputGivesAnEmptyOutput)
{
    std::vector<int> finishOrder;
    TaskList<int, QString> list(NamingLateInputsFirst(finishOrder), 2);
    EXPECT_TRUE(WaitFor(list.Run({})).empty());
}

TEST(TaskList, ReturnsNoPartialResultsOnFailureOrCancellation)
{
    // Input 3 fails while 1 and 2 have results and 4 is still to come, so a list that kept partial
    // results would return normally and reach FAIL.
    auto failingOnThree = Scripted<int, int>({.body = [](int value, const Call&) {
        if (value == 3)
            throw InvalidOperationException(QStringLiteral("three failed"));
        return value;
    }});
    TaskList<int, int> failing(failingOnThree, 2);
    try {
        (void)WaitFor(failing.Run({1, 2, 3, 4}));
        FAIL() << "the list must fail";
    } catch (const InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("three failed"));
    }

    std::stop_source source;
    // The body asks for the stop but still returns 2 normally, so the cancellation does not come
    // from the body itself. With a concurrency of 1, inputs 3 and 4 are still outstanding at that
    // moment.
    auto cancellingOnTwo = Scripted<int, int>({.body = [&source](int value, const Call&) {
        if (value == 2)
            source.request_stop();
        return value;
    }});
    TaskList<int, int> cancelled(cancellingOnTwo, 1);
    EXPECT_THROW(
        (void)WaitFor(cancelled.Run({1, 2, 3, 4}, source.get_token())), OperationCanceledException);
}

TEST(TaskList, ChecksTheConcurrencyFirstThenItsFunction)
{
    try {
        // Both arguments are wrong, so the kind of exception shows which check runs first. The
        // null case has its own handler ahead of the general one, so a wrong order is reported as
        // such and not as a wrong message.
        TaskList<int, int> list(nullptr, 0);
        FAIL() << "concurrency 0 must be refused";
    } catch (const ArgumentNullException&) {
        FAIL() << "the concurrency is checked first";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Need > 0 concurrency!"));
    }
    try {
        TaskList<int, int> list(nullptr, 1);
        FAIL() << "an absent function must be refused";
    } catch (const ArgumentNullException& e) {
        EXPECT_TRUE(e.ParamName().startsWith(QStringLiteral("Illegal null value in file ")));
        EXPECT_TRUE(e.ParamName().contains(QStringLiteral("TaskList")));
    }
}

} // namespace

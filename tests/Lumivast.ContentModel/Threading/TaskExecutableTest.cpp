/*
 * Checks an executable that joins an int function to a factory for its input. The first test
 * follows a value from the factory through the function to the result, with the stop token and
 * progress sink passed along, and then runs the same object again through its interface without a
 * return value. The second test builds executables with missing parts and compares the parameter
 * names carried by the exceptions.
 */
#include "Lumivast.ContentModel/Threading/TaskExecutable.h"

#include "Lumivast.ContentModel/Progress/ProgressState.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "tests/Lumivast.ContentModel/Progress/RecordingProgress.h"
#include "tests/Lumivast.ContentModel/Threading/ScriptedFunction.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stop_token>

using Lumivast::Common::System::ArgumentNullException;
using Lumivast::ContentModel::Progress::ProgressState;
using Lumivast::ContentModel::Tests::Call;
using Lumivast::ContentModel::Tests::RecordingProgress;
using Lumivast::ContentModel::Tests::Reported;
using Lumivast::ContentModel::Tests::Scripted;
using Lumivast::ContentModel::Threading::ITaskExecutable;
using Lumivast::ContentModel::Threading::ProgressSink;
using Lumivast::ContentModel::Threading::TaskExecutable;
using Lumivast::ContentModel::Threading::TaskFunction;
using Lumivast::Testing::WaitFor;

namespace {

TEST(TaskExecutable, MakesItsInputWhenItRunsAndPassesTokenAndSinkOn)
{
    int inputsMade = 0;
    int runs = 0;
    std::stop_token seen;
    // The body doubles its value, so the factory's 21 must come back as 42. It also keeps the
    // token it was given, for comparison after the run.
    auto doubling = Scripted<int, int>({.body = [&](int value, const Call& call) {
        ++runs;
        seen = call.token;
        call.progress->Report(ProgressState(1, 2));
        return value * 2;
    }});
    auto executable = std::make_shared<TaskExecutable<int, int>>(doubling, [&inputsMade] {
        ++inputsMade;
        return 21;
    });
    EXPECT_EQ(inputsMade, 0) << "the input is made when the executable runs";

    std::stop_source source;
    auto sink = std::make_shared<RecordingProgress>();
    ITaskExecutable<int>& typed = *executable;
    EXPECT_EQ(WaitFor(typed.Run(source.get_token(), sink)), 42);
    EXPECT_EQ(seen, source.get_token());
    // One step of two gives the fraction 1 / 2 = 0.5.
    EXPECT_EQ(sink->Reports(), (std::vector<Reported>{{1, 2, 0.5}}));

    ITaskExecutable<>& untyped = *executable;
    // The body calls Report without a null check, so a run given a null sink must still hand the
    // function a usable one. The factory runs again here, which brings both counters to 2.
    WaitFor(untyped.RunWithoutReturnValue({}, nullptr));
    EXPECT_EQ(inputsMade, 2);
    EXPECT_EQ(runs, 2);
}

TEST(TaskExecutable, RefusesAnAbsentFunctionFirstThenAnAbsentInput)
{
    // Gives the parameter name of the exception, or a text that fails the prefix checks below if
    // the constructor accepts its arguments.
    const auto paramNameOf = [](const std::function<void()>& construct) {
        try {
            construct();
        } catch (const ArgumentNullException& e) {
            return e.ParamName();
        }
        return QStringLiteral("nothing thrown");
    };
    const std::shared_ptr<TaskFunction<int, int>> none;
    const auto noFunction = paramNameOf([&] { TaskExecutable<int, int>(none, [] { return 1; }); });
    const auto noInput = paramNameOf([] {
        TaskExecutable<int, int>(Scripted<int, int>({.body = [](int v, const Call&) { return v; }}),
            std::function<int()>());
    });
    // With both arguments absent, the name tells which check came first: it must equal the one for
    // a missing function.
    const auto neither
        = paramNameOf([&] { TaskExecutable<int, int>(none, std::function<int()>()); });
    for (const QString& name : {noFunction, noInput}) {
        EXPECT_TRUE(name.startsWith(QStringLiteral("Illegal null value in file ")))
            << name.toStdString();
        EXPECT_TRUE(name.contains(QStringLiteral("TaskExecutable"))) << name.toStdString();
    }
    EXPECT_NE(noFunction, noInput) << "each check names its own line";
    EXPECT_EQ(neither, noFunction);
}

} // namespace

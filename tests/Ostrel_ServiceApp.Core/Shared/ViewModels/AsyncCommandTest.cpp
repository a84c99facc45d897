/*
 * Checks a command that runs a coroutine, may depend on a condition, and reports its state through
 * Qt signals. A completion source holds the work open, so a test can inspect the running command
 * and end the work when it chooses. Flag supplies the condition's value and the signal on which
 * the command evaluates it again. Because Flag is declared with Q_OBJECT in a source file, the
 * generated moc file has to be included at the end.
 */
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/AsyncCommand.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"

#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"


#include <gtest/gtest.h>

using Lumivast::Common::Threading::TaskCompletionSource;
using Lumivast::Testing::WaitFor;
using Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand;

namespace {

// A source of changes the condition reads.
class Flag : public QObject
{
    Q_OBJECT
public:
    bool Value = false;
    // Emits even if the value stays the same, which lets the test send a change that alters
    // nothing.
    void Set(bool value)
    {
        Value = value;
        emit changed();
    }
signals:
    void changed();
};

} // namespace

TEST(AsyncCommandTest, CanExecuteFollowsTheConditionOnItsSourcesAndIsFalseWhileRunning)
{
    Flag flag;
    TaskCompletionSource<> release;
    int runs = 0;
    AsyncCommand command(
        [&]() -> QCoro::Task<> {
            ++runs;
            co_await release.Task();
        },
        [&] { return flag.Value; });
    command.ReevaluateOn(&flag, &Flag::changed);
    int canExecuteChanges = 0;
    int executingChanges = 0;
    QObject::connect(&command, &AsyncCommand::canExecuteChanged, [&] { ++canExecuteChanges; });
    QObject::connect(&command, &AsyncCommand::isExecutingChanged, [&] { ++executingChanges; });

    EXPECT_FALSE(command.CanExecute());
    // execute() consults the condition itself, so calling it on a disabled command does not start
    // the work.
    command.execute();
    EXPECT_EQ(runs, 0);

    // Two signals but one transition from false to true, so canExecuteChanged is expected once.
    flag.Set(true);
    flag.Set(true);
    EXPECT_TRUE(command.CanExecute());
    EXPECT_EQ(canExecuteChanges, 1);

    command.execute();
    // The work runs up to its first co_await before execute() returns, so the counter is already
    // 1.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(command.IsExecuting());
    EXPECT_FALSE(command.CanExecute());
    // A second press while it runs does nothing, and a source's change does not re-enable it.
    command.execute();
    flag.Set(true);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(command.CanExecute());

    // Completing the source lets the work finish; events are processed before the checks so that
    // deferred continuations have run.
    release.SetResult();
    QCoreApplication::processEvents();
    EXPECT_FALSE(command.IsExecuting());
    EXPECT_TRUE(command.CanExecute());
    // One change at the start and one at the end; the ignored second press adds none.
    EXPECT_EQ(executingChanges, 2);
    EXPECT_EQ(command.property("canExecute").toBool(), true);
}

TEST(AsyncCommandTest, AFailureIsLoggedAndAnnouncedAndTheCommandCanRunAgain)
{
    const Lumivast::Testing::LogCapture log;
    int runs = 0;
    // Without co_await or co_return this is a plain function, so the exception leaves the call
    // itself. The cancelled work below becomes a coroutine through its co_return, and there the
    // task holds the exception. The command has to cope with both.
    AsyncCommand command([&]() -> QCoro::Task<> {
        ++runs;
        throw Lumivast::Common::System::InvalidOperationException(QStringLiteral("Kaputt"));
    });
    QStringList failures;
    QObject::connect(&command, &AsyncCommand::failed, [&](const QString& message) { failures << message; });
    // The wait ends normally although the work failed: the failure goes to the log and the failed
    // signal, not to the caller.
    WaitFor(command.ExecuteAsync());
    EXPECT_EQ(failures, QStringList{QStringLiteral("Kaputt")});
    EXPECT_TRUE(log.Contains(QStringLiteral("A command failed: ")));
    EXPECT_FALSE(command.IsExecuting());
    EXPECT_TRUE(command.CanExecute());

    // A cancellation is no failure.
    AsyncCommand cancelled([]() -> QCoro::Task<> {
        throw Lumivast::Common::System::OperationCanceledException();
        co_return;
    });
    int cancelledFailures = 0;
    QObject::connect(&cancelled, &AsyncCommand::failed, [&] { ++cancelledFailures; });
    WaitFor(cancelled.ExecuteAsync());
    EXPECT_EQ(cancelledFailures, 0);
    EXPECT_EQ(runs, 1);
}

TEST(AsyncCommandTest, TheWorkMayOutliveTheCommand)
{
    TaskCompletionSource<> release;
    auto finished = std::make_shared<bool>(false);
    // The captures are copies, but a coroutine lambda reads them from the lambda object. The
    // function must therefore stay alive until the work ends, even when the command is destroyed
    // earlier.
    auto command = std::make_unique<AsyncCommand>([release, finished]() -> QCoro::Task<> {
        co_await release.Task();
        *finished = true;
    });
    command->execute();
    // Destroys the command while its work still waits for release.
    command.reset();
    release.SetResult();
    QCoreApplication::processEvents();
    EXPECT_TRUE(*finished);
}

#include "AsyncCommandTest.moc"

/*
 * Wraps the run of a coroutine in two cached flags, executing and can-execute. ExecuteAsync raises
 * the first, awaits the work and lowers it again; SetExecuting and Reevaluate turn a changed flag
 * into a signal, and Evaluate computes the can-execute value from the executing flag and the
 * condition.
 */
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/AsyncCommand.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/System/Exception.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QPointer>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

using Lumivast::Common::Debugging::Logger;

AsyncCommand::AsyncCommand(Work work, Condition condition, QObject* parent)
    : QObject(parent)
    , _work(std::move(work))
    , _condition(std::move(condition))
{
    // Stored without a signal. The condition already runs here, so whatever it reads must be ready
    // before the command is built.
    _canExecute = Evaluate();
}

AsyncCommand::~AsyncCommand()
{
    // Disconnects while the members still exist; QObject would drop these connections only later,
    // in its own destructor.
    for (const QMetaObject::Connection& connection : _sources)
        QObject::disconnect(connection);
}

bool AsyncCommand::Evaluate() const
{
    if (_isExecuting)
        return false;
    if (!_condition)
        return true;
    try {
        return _condition();
    } catch (...) {
        Logger::Error(QStringLiteral("A command's condition failed: %1")
                          .arg(Lumivast::Common::System::ExceptionMessage(std::current_exception())));
        return false;
    }
}

void AsyncCommand::Reevaluate()
{
    const bool value = Evaluate();
    if (value == _canExecute)
        return;
    _canExecute = value;
    emit canExecuteChanged(value);
}

void AsyncCommand::SetExecuting(bool executing)
{
    if (_isExecuting == executing)
        return;
    _isExecuting = executing;
    emit isExecutingChanged(executing);
    Reevaluate();
}

void AsyncCommand::execute()
{
    Lumivast::Common::Extensions::TaskExtensions::FireAndForget(ExecuteAsync());
}

QCoro::Task<> AsyncCommand::ExecuteAsync()
{
    // Checks the cached value, so a changed condition counts only after Reevaluate has run.
    if (!CanExecute())
        co_return;
    // The work and this command may be gone before the work ends (the page was left): the frame
    // keeps its own copy of the work, and the command is only touched while it lives.
    const Work work = _work;
    const QPointer<AsyncCommand> self(this);
    SetExecuting(true);
    std::exception_ptr failure;
    try {
        QCoro::Task<> task = work();
        co_await task;
    } catch (const Lumivast::Common::System::OperationCanceledException&) {
    } catch (...) {
        failure = std::current_exception();
    }
    QString message;
    if (failure) {
        message = Lumivast::Common::System::ExceptionMessage(failure);
        // Logged before the check on `self`, so a failure is recorded even when the command is
        // gone.
        Logger::Error(QStringLiteral("A command failed: %1")
                          .arg(Lumivast::Common::System::ExceptionFullText(failure)));
    }
    if (!self)
        co_return;
    // Comes before `failed`, so a handler finds the command executable again if its condition
    // holds.
    SetExecuting(false);
    if (failure)
        emit failed(message);
}

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels

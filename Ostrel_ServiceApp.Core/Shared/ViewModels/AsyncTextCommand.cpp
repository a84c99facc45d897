/*
 * Passes a text to the base command by way of a member: ExecuteAsync stores it, then the base run
 * calls the wrapped work, which reads it back.
 */
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/AsyncTextCommand.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

AsyncTextCommand::AsyncTextCommand(TextWork work, Condition condition, QObject* parent)
    : AsyncCommand([this, work = std::move(work)] { return work(_parameter); }, std::move(condition), parent)
{
}

AsyncTextCommand::~AsyncTextCommand() = default;

void AsyncTextCommand::execute(const QString& parameter)
{
    Lumivast::Common::Extensions::TaskExtensions::FireAndForget(ExecuteAsync(parameter));
}

QCoro::Task<> AsyncTextCommand::ExecuteAsync(const QString& parameter)
{
    // Must be set before the base task is created, because a QCoro task starts running at once.
    _parameter = parameter;
    QCoro::Task<> run = AsyncCommand::ExecuteAsync();
    co_await std::move(run);
}

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels

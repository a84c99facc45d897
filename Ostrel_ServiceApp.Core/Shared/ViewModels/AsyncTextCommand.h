#pragma once

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/AsyncCommand.h"

#include <QString>

#include <functional>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

//! An `AsyncCommand` whose work takes one text, handed over by `execute(text)` (a list entry's
//! path, for instance). Running, can-execute and failure reporting are the base command's.
class AsyncTextCommand final : public AsyncCommand
{
    Q_OBJECT

public:
    using TextWork = std::function<QCoro::Task<>(QString)>;

    explicit AsyncTextCommand(TextWork work, Condition condition = {}, QObject* parent = nullptr);
    ~AsyncTextCommand() override;

    //! Starts the work with `parameter` without waiting; nothing while the command cannot execute.
    Q_INVOKABLE void execute(const QString& parameter);
    //! The work with `parameter` as a task that never fails.
    [[nodiscard]] QCoro::Task<> ExecuteAsync(const QString& parameter);

private:
    // Read by the base command's work when a run starts, before it first suspends.
    QString _parameter;
};

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels

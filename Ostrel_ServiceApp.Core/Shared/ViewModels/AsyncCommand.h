#pragma once

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

//! A user action of a view model whose work is a coroutine: it can execute while its condition
//! holds and it is not executing already, so a button bound to it and a second key press do
//! nothing during a run. A failure of the work is logged at Error and announced by `failed`; it
//! never leaves the event loop. Created and used on the UI thread only.
class AsyncCommand : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canExecute READ CanExecute NOTIFY canExecuteChanged)
    Q_PROPERTY(bool isExecuting READ IsExecuting NOTIFY isExecutingChanged)

public:
    using Work = std::function<QCoro::Task<>()>;
    using Condition = std::function<bool()>;

    //! Without a condition the command can execute whenever it is not executing.
    explicit AsyncCommand(Work work, Condition condition = {}, QObject* parent = nullptr);
    ~AsyncCommand() override;

    [[nodiscard]] bool CanExecute() const noexcept { return _canExecute; }
    [[nodiscard]] bool IsExecuting() const noexcept { return _isExecuting; }

    //! Re-reads the condition whenever `changed` of `source` fires.
    template <typename Sender, typename Signal>
    void ReevaluateOn(const Sender* source, Signal changed)
    {
        _sources.push_back(connect(source, changed, this, [this] { Reevaluate(); }));
    }
    //! Reads the condition again and notifies when the result changed.
    void Reevaluate();

    //! Starts the work without waiting for it; does nothing when the command cannot execute.
    Q_INVOKABLE void execute();
    //! The work as a task that completes when it has ended (at once when the command cannot
    //! execute); it never fails.
    [[nodiscard]] QCoro::Task<> ExecuteAsync();

signals:
    void canExecuteChanged(bool canExecute);
    void isExecutingChanged(bool isExecuting);
    //! The work failed with this message (a cancellation is no failure).
    void failed(const QString& message);

private:
    void SetExecuting(bool executing);
    [[nodiscard]] bool Evaluate() const;

    Work _work;
    Condition _condition;
    bool _isExecuting = false;
    bool _canExecute = false;
    std::vector<QMetaObject::Connection> _sources;
};

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels

#pragma once

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Extensions/ExceptionExtensions.h"
#include "Lumivast.Common/System/Exception.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Cancellation.h"
#include "Lumivast.ContentModel/Loading/DefaultLoadStateInfo.h"
#include "Lumivast.ContentModel/Loading/ErrorDescription.h"
#include "Lumivast.ContentModel/Loading/IErrorDescriptionBuilder.h"
#include "Lumivast.ContentModel/Loading/IMutableLoadStateInfo.h"
#include "Lumivast.ContentModel/Loading/IStatefulContentLoader.h"
#include "Lumivast.ContentModel/Loading/LoadingStates.h"
#include "Lumivast.ContentModel/Threading/ExclusiveTask.h"
#include "Lumivast.ContentModel/Threading/ExclusiveTaskBehaviour.h"
#include "Lumivast.ContentModel/Threading/InterlockedCounter.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <concepts>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <stop_token>
#include <utility>

namespace Lumivast::ContentModel::Loading {

//! A content loader that keeps the load state beside the content. Every `LoadContent` cancels
//! the load in flight and starts its own; only a load that was not superseded writes the state.
//! Failures never reach the caller: they are logged, described and stored in the load state,
//! and the caller gets the default `T`, as it does when its load was cancelled. Derived
//! classes supply `DoLoadContent`.
//!
//! Any thread may load; the state notifies on the thread that changes it. The loader must
//! outlive the loads it started. `T` must be default-constructible and copyable.
template <typename T>
class BaseContentLoader
    : public IStatefulContentLoader<T>
    , public IErrorDescriptionBuilder
{
public:
    //! The message of the description built when building a description failed; "{0}" takes
    //! the message of that failure. One per content type.
    [[nodiscard]] static QString ExceptionWhileErrorDescriptionCreationMessage()
    {
        std::lock_guard guard(MessageLock());
        return MessageText();
    }
    static void SetExceptionWhileErrorDescriptionCreationMessage(QString message)
    {
        std::lock_guard guard(MessageLock());
        MessageText() = std::move(message);
    }

    ~BaseContentLoader() override { _task.Dispose(); }
    BaseContentLoader(const BaseContentLoader&) = delete;
    BaseContentLoader& operator=(const BaseContentLoader&) = delete;

    [[nodiscard]] std::shared_ptr<ILoadStateInfo> LoadStateInfo() const override { return _loadStateInfo; }

    //! Loads the content; the default `T` when this load was superseded, cancelled or failed.
    [[nodiscard]] QCoro::Task<T> LoadContent(std::stop_token cancellationToken) override
    {
        RaiseLoadingChanged(_runningLoadersCount.Increment());
        const LeaveLoad leave{_runningLoadersCount};
        try {
            QCoro::Task<T> run = _task.Run(std::move(cancellationToken));
            co_return co_await std::move(run);
        } catch (const Common::System::OperationCanceledException&) {
            co_return T();
        } catch (...) {
            HandleLoadException(std::current_exception());
            co_return T();
        }
    }

    //! Cancels the load in flight.
    virtual void Dispose() { _task.Dispose(); }

protected:
    //! A null `loadStateInfo` is a new DefaultLoadStateInfo of the loader's own.
    explicit BaseContentLoader(std::shared_ptr<IMutableLoadStateInfo> loadStateInfo = nullptr)
        : _loadStateInfo(loadStateInfo ? std::move(loadStateInfo) : std::make_shared<DefaultLoadStateInfo>())
        , _task([this](std::stop_token token) { return HandleLoadContent(std::move(token)); },
                Threading::ExclusiveTaskBehaviour::CancelPreviousRun)
    {
    }

    [[nodiscard]] virtual QCoro::Task<T> DoLoadContent(std::stop_token cancellationToken) = 0;

    //! Whether loaded content counts as content: here, whether it differs from the default `T`
    //! (for a text: whether it is not null; an empty text is content).
    [[nodiscard]] virtual bool HasAnyContent(const T& content)
    {
        if constexpr (std::same_as<T, QString>)
            return !content.isNull();
        else if constexpr (std::equality_comparable<T>)
            return !(content == T());
        else
            return true;
    }

    //! The failure's default description; `purpose` is not used.
    [[nodiscard]] ErrorDescriptionPointer ErrorDescriptionForException(const std::exception_ptr& exception,
                                                                       const QString& purpose) override
    {
        (void)purpose;
        return ErrorDescription::FromException(exception);
    }

    //! The description used when building one failed: the default title, the message of the
    //! building failure in `ExceptionWhileErrorDescriptionCreationMessage`, the loading failure.
    [[nodiscard]] virtual ErrorDescriptionPointer ErrorDescriptionForExceptionWhileCreatingErrorDescription(
        const std::exception_ptr& originException, const std::exception_ptr& creationException, const QString& purpose)
    {
        (void)purpose;
        QString messages;
        Common::Extensions::ExceptionExtensions::CollectMessagesRecursive(messages, creationException, 0);
        Common::Debugging::Logger::Error(
            QStringLiteral("An exception occured while creating an error description: ") + messages,
            QStringLiteral("ErrorDescriptionForExceptionWhileCreatingErrorDescription"));
        QString message = ExceptionWhileErrorDescriptionCreationMessage();
        message.replace(QStringLiteral("{0}"), Common::System::ExceptionMessage(creationException));
        return std::make_shared<const ErrorDescription>(ErrorDescription::DefaultErrorTitle, message, originException);
    }

    //! The runner of the loads: forgets the previous failure, loads, and, unless the load was
    //! superseded meanwhile, records whether there is content and that it has loaded.
    [[nodiscard]] QCoro::Task<T> HandleLoadContent(std::stop_token cancellationToken)
    {
        _loadStateInfo->SetError(nullptr);
        QCoro::Task<T> load = DoLoadContent(cancellationToken);
        T content = co_await std::move(load);
        Common::Threading::ThrowIfCancellationRequested(cancellationToken);
        _loadStateInfo->SetHasContent(HasAnyContent(content));
        _loadStateInfo->SetState(LoadingStates::Loaded);
        co_return content;
    }

    //! Logs the failure, describes it and stores the description in the load state.
    void HandleLoadException(const std::exception_ptr& exception)
    {
        Common::Debugging::Logger::Error(Common::System::ExceptionFullText(exception),
                                         QStringLiteral("HandleLoadException"));
        const QString purpose = QStringLiteral("loading");
        ErrorDescriptionPointer description;
        try {
            description = ErrorDescriptionForException(exception, purpose);
        } catch (...) {
            description = ErrorDescriptionForExceptionWhileCreatingErrorDescription(exception, std::current_exception(),
                                                                                   purpose);
        }
        _loadStateInfo->SetError(std::move(description));
    }

    //! While loads are running, the state is Loading.
    void RaiseLoadingChanged(std::int32_t value)
    {
        (void)value;
        if (_runningLoadersCount.Value() > 0)
            _loadStateInfo->SetState(LoadingStates::Loading);
    }

private:
    // Counts a load out however it ends. Leaving does not touch the state: a superseded load
    // that ends after the load that superseded it must not put the state back to Loading.
    struct LeaveLoad
    {
        Threading::InterlockedCounter& counter;
        ~LeaveLoad() { counter.Decrement(); }
    };

    static std::mutex& MessageLock()
    {
        static std::mutex lock;
        return lock;
    }
    static QString& MessageText()
    {
        static QString text = QStringLiteral("An error occured while creating an error description: {0}");
        return text;
    }

    std::shared_ptr<IMutableLoadStateInfo> _loadStateInfo;
    Threading::InterlockedCounter _runningLoadersCount;
    Threading::ExclusiveTask<T> _task;
};

} // namespace Lumivast::ContentModel::Loading

#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Navigation/NavigationResult.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/AsyncCommand.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ViewModelBase.h"
#include "Ostrel_ServiceApp.Core/Sync/Presentation/MessageListModel.h"

#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationLock.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationService.h"
#include "Lumivast.Framework/Events/EventSubscription.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Services {
class IUiDispatcher;
}

namespace Ostrel_ServiceApp::Core::Sync::Presentation {

//! The synchronisation screen: starts a run in both directions over every synchronised record
//! type and shows whether a run is going on, when the last successful run ended, and the lines of
//! the last finished run. One instance per process serves the synchronisation page and the
//! dashboard's synchronisation box, so both show the same state. Lives on the UI thread; the
//! engine's events reach it on any thread and are handed to the UI thread before they change it.
class SyncViewModel final : public Shared::ViewModels::ViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(bool isSyncRunning READ IsSyncRunning NOTIFY isSyncRunningChanged)
    //! The last successful run's time as the invariant general text ("MM/dd/yyyy HH:mm:ss"),
    //! empty when there was none.
    Q_PROPERTY(QString lastSyncDate READ LastSyncDateText NOTIFY lastSyncDateChanged)
    Q_PROPERTY(bool hasErrors READ HasErrors NOTIFY hasErrorsChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Sync::Presentation::MessageListModel* errors READ Errors CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* syncCommand READ SyncCommand CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* closeCommand READ CloseCommand CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* openSyncPageCommand READ OpenSyncPageCommand
                   CONSTANT)

public:
    using SynchronizationServicePtr =
        std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::Synchronization::ISynchronizationService>;
    using SynchronizationLockPtr =
        std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::Synchronization::ISynchronizationLock>;
    using SynchronizationInfoPtr =
        Lumivast::EntityModel::Synchronization::Services::Synchronization::SynchronizationInfoPtr;

    //! Allows synchronisation on the gate (for good) and subscribes to the engine's start and
    //! finish events; the lock is used here only.
    SyncViewModel(NavigatorPtr navigationService, UserServicePtr userService, MapperServicePtr mapperService,
                  EventAggregatorPtr eventAggregator, SynchronizationServicePtr synchronizationService,
                  const SynchronizationLockPtr& synchronizationLock,
                  std::shared_ptr<Shared::Services::IUiDispatcher> uiDispatcher, QObject* parent = nullptr);
    ~SyncViewModel() override;

    [[nodiscard]] bool IsSyncRunning() const noexcept { return _isSyncRunning; }
    [[nodiscard]] const std::optional<Lumivast::Common::System::DateTime>& LastSyncDate() const noexcept
    {
        return _lastSyncDate;
    }
    [[nodiscard]] QString LastSyncDateText() const;
    [[nodiscard]] bool HasErrors() const noexcept { return _hasErrors; }
    [[nodiscard]] MessageListModel* Errors() const noexcept { return _errors; }
    [[nodiscard]] Shared::ViewModels::AsyncCommand* SyncCommand() const noexcept { return _syncCommand; }
    [[nodiscard]] Shared::ViewModels::AsyncCommand* CloseCommand() const noexcept { return _closeCommand; }
    [[nodiscard]] Shared::ViewModels::AsyncCommand* OpenSyncPageCommand() const noexcept
    {
        return _openSyncPageCommand;
    }
    //! Whether the page was last shown with "NavigateFrom" = "Login".
    [[nodiscard]] bool NavigateFromLogin() const noexcept { return _navigateFromLogin; }

    //! Requests a run in both directions over every record type; the run itself is followed
    //! through the engine's events. A failing request is logged and shown as the one error line.
    [[nodiscard]] QCoro::Task<> Sync();
    //! Nothing while a run goes on; else the dashboard after a sign-in, otherwise back.
    [[nodiscard]] QCoro::Task<> Close();
    //! Opens the synchronisation page (the dashboard box's button).
    [[nodiscard]] QCoro::Task<> OpenSyncPage();
    //! Re-reads the last successful run's time. A failure is logged and added as an error line.
    [[nodiscard]] QCoro::Task<> GetLastSyncDateAndBindToView();
    //! Starts GetLastSyncDateAndBindToView without waiting (the dashboard box, when it shows).
    Q_INVOKABLE void refreshLastSyncDate();
    //! Replaces the message lines on the UI thread (at once when called there): one error line
    //! per failure in list order, or the one success line when there is none.
    void SetErrors(std::vector<std::exception_ptr> exceptions);

    //! Re-reads the date, then notes whether the page came from the login screen.
    void OnNavigatedTo(const QVariantMap& parameters) override;

signals:
    void isSyncRunningChanged();
    void lastSyncDateChanged();
    void hasErrorsChanged();

private:
    void OnSynchronizationStarted();
    [[nodiscard]] QCoro::Task<> OnSynchronizationFinished(SynchronizationInfoPtr info);
    [[nodiscard]] QCoro::Task<> NavigatedTo(QVariantMap parameters);
    void SetIsSyncRunning(bool value);
    void SetHasErrors(bool value);
    void SetLastSyncDate(std::optional<Lumivast::Common::System::DateTime> value);
    void ReplaceErrors(const std::vector<std::exception_ptr>& exceptions);
    void ShowFailure(const std::exception_ptr& failure, bool replaceLines);
    void ShowNavigationFailure(const Shared::Navigation::NavigationResult& result);

    SynchronizationServicePtr _synchronizationService;
    std::shared_ptr<Shared::Services::IUiDispatcher> _uiDispatcher;
    bool _isSyncRunning = false;
    std::optional<Lumivast::Common::System::DateTime> _lastSyncDate;
    bool _hasErrors = false;
    bool _navigateFromLogin = false;
    MessageListModel* _errors;
    Shared::ViewModels::AsyncCommand* _syncCommand;
    Shared::ViewModels::AsyncCommand* _closeCommand;
    Shared::ViewModels::AsyncCommand* _openSyncPageCommand;
    Lumivast::Framework::Events::EventSubscription _startedSubscription;
    Lumivast::Framework::Events::EventSubscription _finishedSubscription;
};

} // namespace Ostrel_ServiceApp::Core::Sync::Presentation

/*
 * Drives the synchronisation screen from two sides: commands that start coroutines, and engine
 * events that are posted to the UI thread. Requesting a run does not mark it as running; the
 * started event does, and the finished event replaces the message lines, re-reads the date and
 * only then clears the mark. Failures caught on the way are logged and end up in the same message
 * list. Coroutines that touch the object after a co_await test a QPointer first, as it may be
 * destroyed while they are suspended.
 */
#include "Ostrel_ServiceApp.Core/Sync/Presentation/SyncViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/Constants/NavigationConst.h"
#include "Ostrel_ServiceApp.Core/Shared/Localization/TextResource.h"
#include "Ostrel_ServiceApp.Core/Shared/Navigation/INavigator.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IUiDispatcher.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exception.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/SynchronizationFinishedEvent.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/SynchronizationStartedEvent.h"

#include <QPointer>

namespace Ostrel_ServiceApp::Core::Sync::Presentation {

using Lumivast::Common::Debugging::Logger;
using Lumivast::Common::Extensions::TaskExtensions;
using Lumivast::Common::System::DateTime;
using Lumivast::Common::System::ExceptionFullText;
using Lumivast::EntityModel::Synchronization::SynchronizationDirection;
using Lumivast::EntityModel::Synchronization::SynchronizationSettings;
using Lumivast::EntityModel::Synchronization::Hosted::SynchronizationFinishedEvent;
using Lumivast::EntityModel::Synchronization::Hosted::SynchronizationStartedEvent;
using Shared::Constants::NavigationConst;
using Shared::Navigation::INavigator;
using Shared::ViewModels::AsyncCommand;
using Shared::ViewModels::SetIfChanged;

SyncViewModel::SyncViewModel(NavigatorPtr navigationService, UserServicePtr userService, MapperServicePtr mapperService,
                             EventAggregatorPtr eventAggregator, SynchronizationServicePtr synchronizationService,
                             const SynchronizationLockPtr& synchronizationLock,
                             std::shared_ptr<Shared::Services::IUiDispatcher> uiDispatcher, QObject* parent)
    : ViewModelBase(std::move(navigationService), std::move(userService), std::move(mapperService),
                    std::move(eventAggregator), parent)
    , _synchronizationService(std::move(synchronizationService))
    , _uiDispatcher(std::move(uiDispatcher))
    , _errors(new MessageListModel(this))
    , _syncCommand(new AsyncCommand([this] { return Sync(); }, {}, this))
    , _closeCommand(new AsyncCommand([this] { return Close(); }, {}, this))
    , _openSyncPageCommand(new AsyncCommand([this] { return OpenSyncPage(); }, {}, this))
{
    // The checks read the members because the moved-from parameters are empty by now; the lock is
    // not moved and is checked itself. A throw here comes before the gate is opened and before a
    // subscription exists.
    if (!_synchronizationService)
        throw Lumivast::Common::System::ArgumentNullException(QStringLiteral("synchronizationService"));
    if (!synchronizationLock)
        throw Lumivast::Common::System::ArgumentNullException(QStringLiteral("synchronizationLock"));
    if (!_uiDispatcher)
        throw Lumivast::Common::System::ArgumentNullException(QStringLiteral("uiDispatcher"));
    if (!EventAggregator())
        throw Lumivast::Common::System::ArgumentNullException(QStringLiteral("eventAggregator"));

    synchronizationLock->SetViewAllowsSync(true);

    // The engine publishes from its own thread: the handlers only hand the work to the UI thread,
    // where this object lives and is destroyed, so the guard is read there only.
    const QPointer<SyncViewModel> self(this);
    // The handlers hold the dispatcher by their own shared pointer, so on the engine's thread they
    // reach it without touching this object.
    const std::shared_ptr<Shared::Services::IUiDispatcher> dispatcher = _uiDispatcher;
    _startedSubscription = EventAggregator()->Subscribe<SynchronizationStartedEvent>(
        [self, dispatcher](const SynchronizationInfoPtr&) {
            dispatcher->Post([self] {
                if (self)
                    self->OnSynchronizationStarted();
            });
        });
    // The info is captured into the posted call as well, since it is read only once the UI thread
    // gets to it.
    _finishedSubscription = EventAggregator()->Subscribe<SynchronizationFinishedEvent>(
        [self, dispatcher](const SynchronizationInfoPtr& info) {
            dispatcher->Post([self, info] {
                if (self)
                    TaskExtensions::FireAndForget(self->OnSynchronizationFinished(info));
            });
        });
}

SyncViewModel::~SyncViewModel() = default;

QString SyncViewModel::LastSyncDateText() const
{
    return _lastSyncDate ? _lastSyncDate->ToString() : QStringLiteral("");
}

void SyncViewModel::OnSynchronizationStarted()
{
    // Only this flag changes: the lines and hasErrors of the previous run stay as they are when a
    // new run starts.
    SetIsSyncRunning(true);
}

QCoro::Task<> SyncViewModel::OnSynchronizationFinished(SynchronizationInfoPtr info)
{
    const QPointer<SyncViewModel> self(this);
    std::vector<std::exception_ptr> exceptions;
    // A null info counts as a run without failures: the vector stays empty and hasErrors becomes
    // false, so the list shows the success line.
    if (info)
        exceptions = info->Parameter()->Exceptions();
    SetHasErrors(info && info->ExceptionCount() > 0);
    // The lines are replaced before the date is read, because a failing read appends its own line.
    // In the other order the replacement would wipe that line out.
    SetErrors(std::move(exceptions));
    QCoro::Task<> reading = GetLastSyncDateAndBindToView();
    // The awaited method catches a failing service call itself, so such a failure does not keep
    // the code below from running.
    co_await reading;
    // Whatever happened above, the buttons must come back.
    if (self)
        self->SetIsSyncRunning(false);
}

void SyncViewModel::SetErrors(std::vector<std::exception_ptr> exceptions)
{
    const QPointer<SyncViewModel> self(this);
    // The guard is tested inside the closure, when it runs on the UI thread, because the object
    // may go between the call and that moment.
    _uiDispatcher->Invoke([self, exceptions = std::move(exceptions)] {
        if (self)
            self->ReplaceErrors(exceptions);
    });
}

// Two failures give two error lines; an empty vector gives one information line, so the list is
// not left empty. hasErrors is not touched here, the caller sets it.
void SyncViewModel::ReplaceErrors(const std::vector<std::exception_ptr>& exceptions)
{
    _errors->Clear();
    if (exceptions.empty()) {
        _errors->Append(MessageViewModel(Shared::Localization::TextResource::SyncSuccessfully()));
        return;
    }
    for (const std::exception_ptr& exception : exceptions)
        _errors->Append(MessageViewModel(exception));
}

// With replaceLines the failure becomes the only line and hasErrors is raised. Without it the line
// goes below the present ones and hasErrors keeps its value: a date read that fails after a
// successful run leaves the success line, then the error line, with hasErrors still false.
void SyncViewModel::ShowFailure(const std::exception_ptr& failure, bool replaceLines)
{
    if (replaceLines) {
        _errors->Clear();
        SetHasErrors(true);
    }
    _errors->Append(MessageViewModel(failure));
}

QCoro::Task<> SyncViewModel::GetLastSyncDateAndBindToView()
{
    const QPointer<SyncViewModel> self(this);
    // The local copy keeps the service alive while the coroutine is suspended, even if this object
    // is destroyed meanwhile.
    const SynchronizationServicePtr service = _synchronizationService;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<DateTime>> reading = service->GetLastSuccessfulSyncDate();
        std::optional<DateTime> date = co_await reading;
        // An empty optional is a normal answer here, not a failure: it is stored like a date and
        // makes LastSyncDateText empty.
        if (self)
            self->SetLastSyncDate(date);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // Logged before the guard is tested, so the failure is recorded even when the view model has
    // gone.
    Logger::Error(QStringLiteral("Could not read the last synchronisation date: %1").arg(ExceptionFullText(failure)));
    if (self)
        self->ShowFailure(failure, false);
}

void SyncViewModel::refreshLastSyncDate()
{
    TaskExtensions::FireAndForget(GetLastSyncDateAndBindToView());
}

void SyncViewModel::OnNavigatedTo(const QVariantMap& parameters)
{
    TaskExtensions::FireAndForget(NavigatedTo(parameters));
}

// Takes the map by value: it is read after the co_await, when the reference given to OnNavigatedTo
// may no longer be valid.
QCoro::Task<> SyncViewModel::NavigatedTo(QVariantMap parameters)
{
    const QPointer<SyncViewModel> self(this);
    QCoro::Task<> reading = GetLastSyncDateAndBindToView();
    co_await reading;
    if (!self)
        co_return;
    const QVariant from = parameters.value(QString::fromLatin1(NavigationConst::NavigateFrom));
    // The type is tested first because toString() would convert other types too. A missing key
    // gives an invalid QVariant and therefore false.
    self->_navigateFromLogin = from.typeId() == QMetaType::QString
                               && from.toString() == QString::fromLatin1(NavigationConst::Login);
}

QCoro::Task<> SyncViewModel::Sync()
{
    const QPointer<SyncViewModel> self(this);
    const SynchronizationServicePtr service = _synchronizationService;
    const auto settings = std::make_shared<const SynchronizationSettings>(SynchronizationDirection::Both);
    std::exception_ptr failure;
    try {
        QCoro::Task<SynchronizationInfoPtr> requesting = service->RequestSync(settings);
        // The info this returns is not used; the message lines are made from the one the finished
        // event brings.
        co_await requesting;
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    Logger::Error(QStringLiteral("The synchronisation could not be requested: %1").arg(ExceptionFullText(failure)));
    if (self)
        self->ShowFailure(failure, true);
}

QCoro::Task<> SyncViewModel::Close()
{
    if (_isSyncRunning)
        co_return;
    const QPointer<SyncViewModel> self(this);
    const NavigatorPtr navigator = NavigationService();
    Shared::Navigation::NavigationResult result;
    // Read before the first co_await, so no guard is needed yet. Both branches fill the same
    // result, which is checked once below.
    if (_navigateFromLogin) {
        auto navigating = navigator->NavigateAsync(QStringLiteral("DashboardPage"));
        result = co_await navigating;
    } else {
        auto navigating = navigator->GoBackAsync();
        result = co_await navigating;
    }
    if (self)
        self->ShowNavigationFailure(result);
}

QCoro::Task<> SyncViewModel::OpenSyncPage()
{
    const QPointer<SyncViewModel> self(this);
    const NavigatorPtr navigator = NavigationService();
    auto navigating = navigator->NavigateAsync(QStringLiteral("SyncPage"));
    const Shared::Navigation::NavigationResult result = co_await navigating;
    if (self)
        self->ShowNavigationFailure(result);
}

// Wrapping the error text in an exception sends it through the failure constructor, which marks
// the line as an error. The line is appended to the present ones, and hasErrors is left alone.
void SyncViewModel::ShowNavigationFailure(const Shared::Navigation::NavigationResult& result)
{
    // The navigator has logged it; without a line here the button would seem to do nothing.
    if (!result.Success)
        _errors->Append(MessageViewModel(std::make_exception_ptr(
            Lumivast::Common::System::InvalidOperationException(result.Error))));
}

// This setter and the two below are the only writers of their fields, which ties each field to its
// NOTIFY signal. Assigning a field directly would leave QML bindings showing the old value.
void SyncViewModel::SetIsSyncRunning(bool value)
{
    SetIfChanged(this, _isSyncRunning, value, &SyncViewModel::isSyncRunningChanged);
}

void SyncViewModel::SetHasErrors(bool value)
{
    SetIfChanged(this, _hasErrors, value, &SyncViewModel::hasErrorsChanged);
}

void SyncViewModel::SetLastSyncDate(std::optional<DateTime> value)
{
    SetIfChanged(this, _lastSyncDate, value, &SyncViewModel::lastSyncDateChanged);
}

} // namespace Ostrel_ServiceApp::Core::Sync::Presentation

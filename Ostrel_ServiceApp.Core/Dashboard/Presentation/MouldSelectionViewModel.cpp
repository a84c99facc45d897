/*
 * Holds the mould list of the dashboard: loads it, filters it by the search term, and announces
 * the selected mould with SelectMouldEvent. A load fills the cache, the cache is filtered into the
 * visible list, and from that list follows the row that represents the selection. Because a load
 * brings new objects, the selected object and the object of its row can differ while meaning the
 * same mould number. Saves and finished synchronisations trigger reloads; a lock runs the loads
 * one at a time and a generation counter lets only the newest one change the list. Work after a
 * wait starts with a test that the view model still exists.
 */
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldSelectionViewModel.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartListViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/UseCases/IMouldUseCases.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SaveMouldEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SelectMouldEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ErrorToast.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ICrashReporter.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IServiceGroupsService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ISparepartService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IToastService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ITranslationService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IUiDispatcher.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/IMapperService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartList.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exception.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/SynchronizationFinishedEvent.h"

#include <QPointer>

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {

using Checklist::Presentation::Sparepart::SparepartListViewModel;
using Lumivast::Common::Debugging::Logger;
using Lumivast::Common::Extensions::TaskExtensions;
using Lumivast::Common::SimpleContracts;
using Shared::Services::ServiceGroupWrapper;
using Shared::ViewModels::AsyncCommand;

MouldSelectionViewModel::MouldSelectionViewModel(
    NavigatorPtr navigationService, UserServicePtr userService, MapperServicePtr mapperService,
    EventAggregatorPtr eventAggregator, std::shared_ptr<UseCases::IMouldUseCases> mouldUseCases,
    std::shared_ptr<Shared::Services::ITranslationService> translationService,
    std::shared_ptr<Shared::Services::IServiceGroupsService> serviceGroupsService,
    std::shared_ptr<Shared::Services::ISparepartService> sparepartService,
    std::shared_ptr<Shared::Services::IUiDispatcher> uiDispatcher,
    std::shared_ptr<Shared::Services::IToastService> toastService,
    std::shared_ptr<Shared::Services::ICrashReporter> crashReporter, QObject* parent)
    : ViewModelBase(std::move(navigationService), std::move(userService), std::move(mapperService),
                    std::move(eventAggregator), parent)
    , _mouldUseCases(std::move(mouldUseCases))
    , _translationService(std::move(translationService))
    , _serviceGroupsService(std::move(serviceGroupsService))
    , _sparepartService(std::move(sparepartService))
    , _uiDispatcher(std::move(uiDispatcher))
    , _toastService(std::move(toastService))
    , _crashReporter(std::move(crashReporter))
    , _filteredMoulds(std::make_shared<MouldList>())
    , _createMouldCommand(new AsyncCommand([this] { return CreateMould(); }, {}, this))
{
    // All checks precede the subscriptions, so an event cannot start a reload on a half-equipped
    // object.
    SimpleContracts::RequiresNotNull(EventAggregator(), QStringLiteral("eventAggregator"));
    SimpleContracts::RequiresNotNull(MapperService(), QStringLiteral("mapperService"));
    SimpleContracts::RequiresNotNull(_mouldUseCases, QStringLiteral("mouldUseCases"));
    SimpleContracts::RequiresNotNull(_translationService, QStringLiteral("translationService"));
    SimpleContracts::RequiresNotNull(_serviceGroupsService, QStringLiteral("serviceGroupsService"));
    SimpleContracts::RequiresNotNull(_sparepartService, QStringLiteral("sparepartService"));
    SimpleContracts::RequiresNotNull(_uiDispatcher, QStringLiteral("uiDispatcher"));
    SimpleContracts::RequiresNotNull(_toastService, QStringLiteral("toastService"));
    SimpleContracts::RequiresNotNull(_crashReporter, QStringLiteral("crashReporter"));

    // Both events may come on any thread (a save on the UI thread, the end of a run on the
    // engine's): the work is done on the UI thread, at once when the event is delivered there,
    // so a save's reload starts inside the publication.
    const QPointer<MouldSelectionViewModel> self(this);
    // Captured separately so that the handler can reach the dispatcher without touching self on a
    // foreign thread; self is tested only inside Invoke.
    const std::shared_ptr<Shared::Services::IUiDispatcher> dispatcher = _uiDispatcher;
    _saveSubscription = EventAggregator()->Subscribe<Shared::Events::SaveMouldEvent>(
        [self, dispatcher](const MouldPtr& saved) {
            dispatcher->Invoke([self, saved] {
                if (self)
                    TaskExtensions::FireAndForget(self->AfterSave(saved));
            });
        });
    _synchronizationSubscription =
        EventAggregator()->Subscribe<Lumivast::EntityModel::Synchronization::Hosted::SynchronizationFinishedEvent>(
            [self, dispatcher](const auto&) {
                dispatcher->Invoke([self] {
                    if (self)
                        TaskExtensions::FireAndForget(self->AfterSynchronization());
                });
            });
}

MouldSelectionViewModel::~MouldSelectionViewModel() = default;

QString MouldSelectionViewModel::LoweredTerm(const QString& term)
{
    // A null string means no filter, and the callers test isNull. A term of blanks only therefore
    // shows every mould.
    if (term.trimmed().isEmpty())
        return QString();
    // QString's case mapping is the same everywhere (the invariant one); the term keeps its
    // blanks, so " 12" finds only texts with a blank before "12".
    return term.toLower();
}

MouldSelectionViewModel::SearchFilter MouldSelectionViewModel::CreateSearchFilter(const QString& term)
{
    const QString lowered = LoweredTerm(term);
    if (lowered.isNull())
        return [](const MouldViewModel&) { return true; };
    // The term is captured by value and the search texts are built anew for each mould, so the
    // filter depends on no view model and can be kept by the caller.
    return [lowered](const MouldViewModel& mould) {
        MouldSearchText text;
        text.Refresh(mould);
        return text.Contains(lowered);
    };
}

void MouldSelectionViewModel::SetSearchTerm(const QString& value)
{
    if (!Shared::ViewModels::SetIfChanged(this, _searchTerm, value, &MouldSelectionViewModel::SearchTermChanged))
        return;
    // Lowered once per change instead of once per mould, and before the refresh, which filters by
    // this value.
    _loweredTerm = LoweredTerm(_searchTerm);
    RefreshFilteredMoulds();
}

void MouldSelectionViewModel::SetSelectedMould(MouldPtr mould)
{
    // A selection made after a save supersedes the reselection of the saved mould.
    _pendingReselection.reset();
    Select(std::move(mould));
}

// Turns a plain pointer into the shared object of the visible list; a pointer that is not in the
// list is ignored. Example: mould "12" is selected and a reload puts a new object for "12" in its
// row. Passing that row's object back here keeps the selection as it is, so nothing is announced a
// second time.
void MouldSelectionViewModel::SetSelectedMouldObject(MouldViewModel* mould)
{
    if (!mould) {
        SetSelectedMould(nullptr);
        return;
    }
    MouldPtr item = _filteredMoulds->ItemFor(mould);
    if (!item)
        return;
    // The row that already shows the selection (the reloaded object of the selected mould).
    if (item == _selectedListMould && item != _selectedMould)
        return;
    SetSelectedMould(std::move(item));
}

// Leaves a pending reselection alone, unlike SetSelectedMould, so that ApplyPendingReselection can
// use it too.
void MouldSelectionViewModel::Select(MouldPtr mould)
{
    if (!Shared::ViewModels::SetIfChanged(this, _selectedMould, std::move(mould), &MouldSelectionViewModel::SelectedMouldChanged))
        return;
    // The row is settled before the event goes out, so a subscriber that looks back here finds
    // both in agreement.
    UpdateSelectedListMould();
    // Clearing the selection raises the change signal but publishes no event.
    if (_selectedMould) {
        // A subscriber may select another mould during the publication; the copy keeps the
        // announced one alive and unchanged.
        const MouldPtr announced = _selectedMould;
        EventAggregator()->Publish<Shared::Events::SelectMouldEvent>(announced);
    }
}

// Keeps _cache, _searchTexts and _cacheIndex in step: one position refers to the same mould in
// both vectors, and the index maps its number to that position. A number that occurs again
// replaces the earlier mould in its place. Example: "A", "B", "A" leaves two entries, the second
// "A" at 0 and "B" at 1.
void MouldSelectionViewModel::AddToCache(const MouldPtr& mould)
{
    const QString key = mould->OstrelId();
    const auto found = _cacheIndex.constFind(key);
    if (found != _cacheIndex.cend()) {
        _cache[*found] = mould;
        // The stored texts belong to the replaced object, so they start empty again.
        _searchTexts[*found] = MouldSearchText();
        return;
    }
    // The size before the append is the position the new mould will get.
    _cacheIndex.insert(key, _cache.size());
    _cache.push_back(mould);
    _searchTexts.emplace_back();
}

void MouldSelectionViewModel::ReplaceCache(const std::vector<MouldPtr>& moulds)
{
    // The three containers are emptied together, since positions left in one would point to wrong
    // moulds in the others.
    _cache.clear();
    _cacheIndex.clear();
    _searchTexts.clear();
    // Null entries are left out here, which lets the loops over the cache dereference without a
    // test.
    for (const MouldPtr& mould : moulds) {
        if (mould)
            AddToCache(mould);
    }
    RefreshFilteredMoulds();
}

void MouldSelectionViewModel::RefreshFilteredMoulds()
{
    QList<MouldPtr> passing;
    passing.reserve(qsizetype(_cache.size()));
    for (std::size_t i = 0; i < _cache.size(); ++i) {
        // Without a term the search texts are not touched, so their conversion waits for the first
        // real search.
        if (!_loweredTerm.isNull()) {
            _searchTexts[i].Refresh(*_cache[i]);
            if (!_searchTexts[i].Contains(_loweredTerm))
                continue;
        }
        passing.append(_cache[i]);
    }
    _filteredMoulds->Reset(std::move(passing));
    // Has to follow the reset, because the row is looked up in the new visible list.
    UpdateSelectedListMould();
}

// Finds the row that represents the selection: the selected object itself if visible, otherwise
// the first visible mould with the same number. If the search hides the mould, the row becomes
// null while the selection stays, and it returns once the term lets the mould through.
void MouldSelectionViewModel::UpdateSelectedListMould()
{
    MouldPtr shown;
    if (_selectedMould && _filteredMoulds->IndexOf(_selectedMould) >= 0) {
        shown = _selectedMould;
    } else if (_selectedMould && _selectedMould->IsSet()) {
        // A reload replaces every object of the list; the selection keeps the one it had.
        const QString number = _selectedMould->OstrelId();
        // Only reached for a stored mould; one not yet stored is never matched to a row by its
        // number.
        for (const MouldPtr& mould : *_filteredMoulds) {
            if (mould->OstrelId() == number) {
                shown = mould;
                break;
            }
        }
    }
    Shared::ViewModels::SetIfChanged(this, _selectedListMould, std::move(shown),
                                     &MouldSelectionViewModel::SelectedListMouldChanged);
}

void MouldSelectionViewModel::ApplyPendingReselection()
{
    if (!_pendingReselection)
        return;
    // Takes the request out before selecting, so it is applied once, even if a subscriber to the
    // selection causes further work here.
    const QString key = *std::exchange(_pendingReselection, std::nullopt);
    MouldPtr found;
    // Searches the whole cache, not the visible list, so a saved mould is selected even when the
    // search term hides it. If no mould has the number, the selection is cleared.
    for (const MouldPtr& mould : _cache) {
        if (mould->OstrelId() == key) {
            found = mould;
            break;
        }
    }
    Select(std::move(found));
}

QCoro::Task<> MouldSelectionViewModel::LoadTranslationsAndGetGetMoulds()
{
    const QPointer<MouldSelectionViewModel> self(this);
    // Counted before waiting for the lock, so that running and waiting loads can see they are
    // outdated. Example: load 5 is running when 6 and 7 arrive. The result of 5 is dropped because
    // the counter stands at 7, 6 returns as soon as it has the lock, and 7 loads the list.
    const std::uint64_t generation = ++_loadGeneration;
    const auto translations = _translationService;
    const auto useCases = _mouldUseCases;
    QCoro::Task<Lumivast::Common::Threading::AsyncLock::Releaser> locking = _loadLock.LockAsync();
    // Stays in scope to the end of the coroutine, so the lock covers both the translations and the
    // moulds.
    const Lumivast::Common::Threading::AsyncLock::Releaser held = co_await std::move(locking);
    // A newer request waits behind this one and loads fresher data: this one has nothing to do.
    if (!self || generation != self->_loadGeneration)
        co_return;

    // A failure here leaves by exception before the moulds are requested, and the list stays as it
    // was.
    QCoro::Task<> loadingTranslations = translations->LoadTranslationsForCurrentLanguage();
    co_await std::move(loadingTranslations);
    QCoro::Task<Shared::UseCases::UseCaseResultWithPayload<UseCases::IMouldUseCases::MouldList>> loadingMoulds =
        useCases->GetMoulds();
    const auto result = co_await std::move(loadingMoulds);
    if (!self || generation != self->_loadGeneration)
        co_return;
    // A failed load keeps the list as it is; its message is not shown.
    if (result.Payload())
        self->ReplaceCache(*result.Payload());
    // Comes after the replacement, so the number is looked up among the reloaded objects.
    self->ApplyPendingReselection();
}

QCoro::Task<> MouldSelectionViewModel::AfterSave(MouldPtr saved)
{
    const QPointer<MouldSelectionViewModel> self(this);
    // The newest load that ends selects the saved mould again.
    if (saved)
        _pendingReselection = saved->OstrelId();
    // Reload also returns true when a newer request overtook this one; the number then stays for
    // that request to apply. After an exception it is withdrawn, so that a later load for another
    // reason does not move the selection.
    QCoro::Task<bool> reloading = Reload(QStringLiteral("after a save"));
    if (!co_await std::move(reloading) && self)
        self->_pendingReselection.reset();
}

QCoro::Task<> MouldSelectionViewModel::AfterSynchronization()
{
    QCoro::Task<bool> reloading = Reload(QStringLiteral("after a synchronisation"));
    co_await std::move(reloading);
}

// Turns an exception of the load into a logged toast and false, since the event handlers do not
// await the outcome. The text is taken by value because the callers pass a temporary that is gone
// before the task is awaited.
QCoro::Task<bool> MouldSelectionViewModel::Reload(QString when)
{
    const QPointer<MouldSelectionViewModel> self(this);
    std::exception_ptr failure;
    try {
        QCoro::Task<> loading = LoadTranslationsAndGetGetMoulds();
        co_await std::move(loading);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        self->ShowReloadFailure(when, failure);
    co_return false;
}

void MouldSelectionViewModel::ShowReloadFailure(const QString& when, const std::exception_ptr& failure)
{
    Logger::Error(QStringLiteral("The moulds could not be reloaded %1: %2")
                      .arg(when, Lumivast::Common::System::ExceptionFullText(failure)));
    Shared::Services::ShowErrorToast(*_toastService, Lumivast::Common::System::ExceptionMessage(failure));
}

void MouldSelectionViewModel::activate()
{
    // Activation does not wait for the load; the list is filled when it ends.
    TaskExtensions::FireAndForget(LoadTranslationsAndGetGetMoulds());
}

QCoro::Task<> MouldSelectionViewModel::CreateMould()
{
    const QPointer<MouldSelectionViewModel> self(this);
    // Copied for the catch block, which may run after this object is gone.
    const auto crashReporter = _crashReporter;
    try {
        // Selecting comes first, so the new mould is announced at once and its choices are added
        // as they arrive. It also drops a pending reselection, which could otherwise take the
        // selection away from the new mould.
        SetSelectedMould(MouldViewModel::Create());
        QCoro::Task<> groups = SetServiceGroupsToSelectedMould();
        co_await std::move(groups);
        // The first wait may have outlived the view model, and the next step is a member call.
        if (!self)
            co_return;
        QCoro::Task<> lists = self->SetSparepartListsToSelectedMould();
        co_await std::move(lists);
    } catch (...) {
        crashReporter->CaptureException(std::current_exception());
    }
}

QCoro::Task<> MouldSelectionViewModel::SetServiceGroupsToSelectedMould()
{
    if (!_selectedMould)
        co_return;
    const QPointer<MouldSelectionViewModel> self(this);
    const auto service = _serviceGroupsService;
    QCoro::Task<std::vector<std::shared_ptr<ServiceGroupWrapper>>> reading = service->GetAllServiceGroups();
    const std::vector<std::shared_ptr<ServiceGroupWrapper>> groups = co_await std::move(reading);
    // The mould selected now receives the choices, also when the selection changed meanwhile.
    if (!self || !self->_selectedMould)
        co_return;
    const MouldPtr mould = self->_selectedMould;
    // Set before the test for an empty result, so a mould without available groups still has a
    // selected group object.
    mould->SetSelectedServiceGroup(ServiceGroupWrapper::EmptyWrapper());
    if (groups.empty())
        co_return;
    auto choices = std::make_shared<MouldViewModel::ServiceGroupList>();
    choices->Reset(QList<std::shared_ptr<ServiceGroupWrapper>>(groups.begin(), groups.end()));
    mould->SetAvailabelServiceGroups(choices);
    // The list is in place before its first entry is chosen.
    mould->SetSelectedServiceGroup(groups.front());
}

QCoro::Task<> MouldSelectionViewModel::SetSparepartListsToSelectedMould()
{
    if (!_selectedMould)
        co_return;
    const QPointer<MouldSelectionViewModel> self(this);
    const auto service = _sparepartService;
    // Copied before the wait like the service, as the projection happens after it.
    const auto mapper = MapperService();
    QCoro::Task<std::vector<std::shared_ptr<Shared::Services::Sync::Models::SparepartList>>> reading =
        service->GetSparepartLists();
    const auto records = co_await std::move(reading);
    if (!self || !self->_selectedMould)
        co_return;
    const MouldPtr mould = self->_selectedMould;
    QList<std::shared_ptr<SparepartListViewModel>> choices;
    // The empty entry leads the list and is selected at the end, so having no spare part list is
    // the default. Two records give three choices.
    choices.append(SparepartListViewModel::CreateEmpty());
    for (std::shared_ptr<SparepartListViewModel>& list : mapper->ProjectTo<SparepartListViewModel>(records))
        choices.append(std::move(list));
    auto lists = std::make_shared<MouldViewModel::SparepartListList>();
    lists->Reset(choices);
    mould->SetSparepartLists(lists);
    mould->SetSelectedSparepartList(choices.front());
}

} // namespace Ostrel_ServiceApp::Core::Dashboard::Presentation

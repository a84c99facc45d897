/*
 * Keeps a checklist and one of its entries selected for the current mould and sends every change
 * of a result through one save path. A mould event flushes the pending remark, loads through the
 * provider and refills the list. That selects the first checklist and so its first entry. Finish,
 * skip, the switch and the remark all end in SaveResult, which hands the request to the saver kept
 * for that result. Signals of the selected entry and its result feed the skip command and mark a
 * typed remark as unsaved. Work that outlives a suspension holds the view model only through a
 * QPointer and tests it again afterwards.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistProgressViewModel.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistPaneRule.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementValueViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementsViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SelectChecklistEntryEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SelectMouldEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ErrorToast.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/SimpleContracts.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <exception>
#include <type_traits>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

using Lumivast::Common::Debugging::Logger;
using Lumivast::Common::Extensions::TaskExtensions;
using Shared::Enums::ChecklistStatus;
using Shared::ViewModels::AsyncCommand;
using Shared::ViewModels::SerialSaver;

namespace {

// The saver keeps this weak pointer, so a waiting save does not extend the life of a result. The
// lock taken here does hold it until the provider has answered. If the result is already gone, the
// round completes without storing and without an error.
QCoro::Task<> StoreResult(ChecklistProgressViewModel::ProviderPtr provider, std::weak_ptr<ChecklistResultViewModel> weakResult)
{
    const auto result = weakResult.lock();
    if (!result)
        co_return;
    auto save = provider->CreateOrUpdateChecklistResult(*result);
    const QUuid id = co_await save;
    // The id goes into the result that was saved, whatever is selected by now, so a later save of
    // it carries the id of the stored record.
    result->SetId(id);
}

// An exception_ptr can only be inspected by throwing it again. Anything not derived from
// std::exception yields the fixed text, so callers need no second catch for it.
QString MessageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

ChecklistProgressViewModel::ChecklistProgressViewModel(NavigatorPtr navigationService, UserServicePtr userService,
                                                       MapperServicePtr mapperService,
                                                       EventAggregatorPtr eventAggregator,
                                                       ProviderPtr checklistProvider,
                                                       std::shared_ptr<Shared::Services::IToastService> toastService,
                                                       QObject* parent)
    : ViewModelBase(std::move(navigationService), std::move(userService), std::move(mapperService),
                    std::move(eventAggregator), parent)
    , _provider(std::move(checklistProvider))
    , _toastService(std::move(toastService))
    , _checklist(std::make_unique<ChecklistList>())
{
    // These checks stand before the subscription and the commands, which use the pointers without
    // testing them.
    Lumivast::Common::SimpleContracts::RequiresNotNull(EventAggregator(), QStringLiteral("eventAggregator"));
    Lumivast::Common::SimpleContracts::RequiresNotNull(_provider, QStringLiteral("checklistProvider"));
    Lumivast::Common::SimpleContracts::RequiresNotNull(_toastService, QStringLiteral("toastService"));

    // The predicate reads `_skipAllowed`, which starts false, so skipping stays disabled until a
    // result with status None has been seen. The finish command below gets an empty predicate.
    _skipCommand = new AsyncCommand([this] { return SkipChecklistEntry(); }, [this] { return _skipAllowed; }, this);
    _finishCommand = new AsyncCommand([this] { return FinishChecklistEntry(); }, {}, this);
    ObserveSkipChain();

    // The handler holds a QPointer, so an event delivered after this object has gone does nothing.
    const QPointer<ChecklistProgressViewModel> self(this);
    _selectMouldSubscription = EventAggregator()->Subscribe<Shared::Events::SelectMouldEvent>(
        [self](const MouldPtr& mould) {
            if (self)
                self->OnSelectMould(mould);
        });

    // A typed remark must not be lost when the application ends.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ChecklistProgressViewModel::SaveRemarkNow);
}

// Members are destroyed before the QObject base drops its connections. Cutting these three first
// keeps a signal raised while the members go away from running a lambda on a half-destroyed
// object.
ChecklistProgressViewModel::~ChecklistProgressViewModel()
{
    QObject::disconnect(_entryResultConnection);
    QObject::disconnect(_resultStatusConnection);
    QObject::disconnect(_resultTextConnection);
}

// Setting the checklist already selected changes nothing, so its selected entry stays. Setting
// null announces the change but leaves the selected entry as it is. A checklist without entries
// selects a null entry.
void ChecklistProgressViewModel::SetSelectedChecklist(ChecklistPtr value)
{
    if (_selectedChecklist == value)
        return;
    _selectedChecklist = std::move(value);
    emit SelectedChecklistChanged();
    if (!_selectedChecklist)
        return;
    const auto& entries = *_selectedChecklist->Entries();
    SelectChecklistEntry(entries.IsEmpty() ? EntryPtr{} : entries[0]);
}

void ChecklistProgressViewModel::SetSelectedChecklistObject(ChecklistViewModel* value)
{
    // The picker hands back one of the listed checklists; anything else selects none.
    SetSelectedChecklist(value ? _checklist->ItemFor(value) : ChecklistPtr{});
}

void ChecklistProgressViewModel::SelectChecklistEntryCommand(ChecklistEntryViewModel* entry)
{
    if (!_selectedChecklist || !entry)
        return;
    // The view passes a raw pointer; the list of the selected checklist turns it back into the
    // shared pointer that the selection holds.
    SelectChecklistEntry(_selectedChecklist->Entries()->ItemFor(entry));
}

QString ChecklistProgressViewModel::PaneFor(int type) const
{
    return ChecklistPaneRule::PaneFor(static_cast<Shared::Enums::ChecklistType>(type));
}

QUrl ChecklistProgressViewModel::PaneUrl(const QString& pane) const
{
    return ChecklistPaneRule::PaneUrl(pane);
}

QUrl ChecklistProgressViewModel::PhotoStripUrl() const
{
    return ChecklistPaneRule::PhotoStripUrl();
}

void ChecklistProgressViewModel::OnSelectMould(const MouldPtr& mould)
{
    // The remark belongs to the mould being left, so its save is started before the load replaces
    // the list and the selection.
    FlushRemark();
    TaskExtensions::FireAndForget([self = QPointer<ChecklistProgressViewModel>(this), mould]() -> QCoro::Task<> {
        if (!self)
            co_return;
        auto load = self->LoadMould(mould);
        co_await load;
    });
}

QCoro::Task<> ChecklistProgressViewModel::LoadMould(MouldPtr mould)
{
    // Each load takes its own number. If load 1 finishes after load 2 has started, 1 no longer
    // equals `_loadGeneration` and its outcome is not applied.
    const std::uint64_t generation = ++_loadGeneration;
    const QPointer<ChecklistProgressViewModel> self(this);
    // The local copy keeps the provider alive across the suspension, even if this view model is
    // destroyed meanwhile.
    const ProviderPtr provider = _provider;
    try {
        auto init = provider->InitChecklistProviderForMould(mould);
        co_await init;
    } catch (...) {
        // The list and the selection stay as they were.
        const QString message = MessageOf(std::current_exception());
        // After the await, members may be touched only while `self` is set; without it the failure
        // can still be logged, but no signal or toast is possible.
        if (self)
            self->ReportFailure(QStringLiteral("Loading the checklists of the mould"), message);
        else
            Logger::Error(QStringLiteral("Loading the checklists of the mould failed: %1").arg(message));
        co_return;
    }
    if (!self)
        co_return;
    GetChecklistFromProviderAndSetSelectedItem(generation);
}

// The list and the selection belong to the thread of this object. The work runs at once when
// already there and is queued otherwise. The generation is tested inside the lambda, so a queued
// call is judged when it runs, not when it was posted.
void ChecklistProgressViewModel::GetChecklistFromProviderAndSetSelectedItem(std::uint64_t generation)
{
    auto apply = [self = QPointer<ChecklistProgressViewModel>(this), generation] {
        // A load that a newer one has overtaken leaves the newer one's state alone.
        if (!self || generation != self->_loadGeneration)
            return;
        // Savers of idle results of the previous mould are no longer needed.
        std::erase_if(self->_savers, [](const auto& item) { return !item.second->IsSaving(); });
        // The same list object is emptied and refilled because the Checklist property is CONSTANT:
        // a replaced object would never reach the views bound to it.
        self->_checklist->Clear();
        self->_checklist->AddRange(self->_provider->Checklist());
        // Connected before the first entry is selected, so the panes' view models are already
        // watched when a pane starts working with them.
        self->ReportSaveFailuresBelow(*self->_checklist);
        self->SetSelectedChecklist(self->_checklist->IsEmpty() ? ChecklistPtr{} : (*self->_checklist)[0]);
    };
    if (QThread::currentThread() == thread())
        apply();
    else
        QMetaObject::invokeMethod(this, apply, Qt::QueuedConnection);
}

// The order matters: the remark is flushed, the flags are cleared, the selection changes, the new
// flag is set, and the event goes out last, so its receivers find the state complete.
void ChecklistProgressViewModel::SelectChecklistEntry(EntryPtr entry)
{
    if (!_selectedChecklist)
        return;
    if (_selectedChecklistEntry != entry)
        FlushRemark();
    // Runs on reselection too: the flag of an entry tapped again goes off here and on again below.
    for (const auto& item : *_selectedChecklist->Entries())
        item->SetIsSelected(false);
    if (_selectedChecklistEntry != entry) {
        _selectedChecklistEntry = std::move(entry);
        emit SelectedChecklistEntryChanged();
    }
    if (_selectedChecklistEntry)
        _selectedChecklistEntry->SetIsSelected(true);
    // Published even when the entry did not change or is null, so a tap on the selected entry
    // still reaches the subscribers. SelectedChecklistEntryChanged, in contrast, is raised only
    // for a real change.
    EventAggregator()->Publish<Shared::Events::SelectChecklistEntryEvent>(_selectedChecklistEntry);
}

QCoro::Task<> ChecklistProgressViewModel::FinishChecklistEntry()
{
    auto run = SetStatusAndSave(ChecklistStatus::Finished);
    co_await run;
}

QCoro::Task<> ChecklistProgressViewModel::SkipChecklistEntry()
{
    auto run = SetStatusAndSave(ChecklistStatus::Skipped);
    co_await run;
}

// Shared by finish and skip. Entry and result are copied first, because the selection may move
// while the save is awaited and a rollback must hit the result that was changed.
QCoro::Task<> ChecklistProgressViewModel::SetStatusAndSave(ChecklistStatus status)
{
    const EntryPtr entry = _selectedChecklistEntry;
    if (!entry || !entry->Result())
        co_return;
    const ResultPtr result = entry->Result();
    const ChecklistStatus previous = result->Status();
    // Set before the save so that the provider stores the new status. For the selected result this
    // also raises StatusChanged, which disables skipping at once; restoring None in the handler
    // below enables it again.
    result->SetStatus(status);
    try {
        auto save = SaveResult(result);
        co_await save;
    } catch (...) {
        // Nothing was stored: the strip must not show the new status.
        result->SetStatus(previous);
        // Thrown on so that the command sees the failure. The step to the next entry is left out
        // as well.
        throw;
    }
    SelectNextChecklistEntry();
}

void ChecklistProgressViewModel::SelectNextChecklistEntry()
{
    if (!_selectedChecklist || !_selectedChecklistEntry)
        return;
    const auto& entries = *_selectedChecklist->Entries();
    const int position = entries.IndexOf(_selectedChecklistEntry);
    // The last entry stays selected: with four entries and position 3, 4 < 4 is false.
    if (position + 1 < entries.Count())
        SelectChecklistEntry(entries[position + 1]);
}

QCoro::Task<> ChecklistProgressViewModel::CreateOrUpdateChecklistResult()
{
    if (!_selectedChecklistEntry || !_selectedChecklistEntry->Result())
        co_return;
    // The local pointer keeps saving this result when another entry is selected during the await.
    const ResultPtr result = _selectedChecklistEntry->Result();
    auto save = SaveResult(result);
    co_await save;
}

std::shared_ptr<SerialSaver> ChecklistProgressViewModel::SaverFor(const ResultPtr& result)
{
    // The subscript creates an empty slot for an unknown result, and the reference fills that slot
    // below. One saver per result is what keeps its saves from overlapping, so requests must not
    // bypass this method.
    auto& saver = _savers[result.get()];
    if (!saver) {
        saver = std::make_shared<SerialSaver>(
            [provider = _provider, weak = std::weak_ptr<ChecklistResultViewModel>(result)] {
                return StoreResult(provider, weak);
            });
        // Once per round: requests folded into a failing round fail with it, but it is one save.
        connect(saver.get(), &SerialSaver::idle, this, [this](bool succeeded, const QString& message) {
            // The signal also ends successful rounds; only failed ones are reported. Callers of
            // SaveResult therefore need not report the exception they receive.
            if (!succeeded)
                ReportFailure(QStringLiteral("Saving a checklist result"), message);
        });
    }
    return saver;
}

// The remark mark is cleared before the request, not after the save. Text typed while the save
// runs then sets the mark again and is not taken for stored.
QCoro::Task<> ChecklistProgressViewModel::SaveResult(ResultPtr result)
{
    // Every save stores the remark too.
    if (_remarkDirty == result)
        _remarkDirty.reset();
    // The local pointer keeps the saver alive during the await, even if its entry is removed from
    // `_savers`.
    const std::shared_ptr<SerialSaver> saver = SaverFor(result);
    auto request = saver->Request();
    co_await request;
}

// The closure owns the result, so the save does not depend on the selection or on `_remarkDirty`
// still pointing to it.
void ChecklistProgressViewModel::StartSave(ResultPtr result)
{
    TaskExtensions::FireAndForget(
        [self = QPointer<ChecklistProgressViewModel>(this), result = std::move(result)]() -> QCoro::Task<> {
            if (!self)
                co_return;
            try {
                auto save = self->SaveResult(result);
                co_await save;
            } catch (...) {
                // The result's saver has reported the failed round.
            }
        });
}

void ChecklistProgressViewModel::ReportFailure(const QString& what, const QString& message)
{
    // Only the log names the operation; the signal and the toast carry the bare message.
    Logger::Error(QStringLiteral("%1 failed: %2").arg(what, message));
    emit saveFailed(message);
    Shared::Services::ShowErrorToast(*_toastService, message);
}

// A named member rather than a lambda, because Qt can recognise a duplicate connection only for
// member function slots.
void ChecklistProgressViewModel::ReportPaneSaveFailure(const QString& message)
{
    ReportFailure(QStringLiteral("Saving the values of a checklist entry"), message);
}

// Walks from each checklist through its entries to the results and connects every pane view model
// that can report a failed save.
void ChecklistProgressViewModel::ReportSaveFailuresBelow(const ChecklistList& checklists)
{
    // Unique connections: the measurement series are shared by every entry of their type, and a
    // mould opened again may hand over objects connected before.
    const auto forward = [this](const auto* source) {
        // Layer, pressure and single list items may be null and are passed over here, so the calls
        // below need no test of their own.
        if (source)
            connect(source, &std::remove_cvref_t<decltype(*source)>::saveFailed, this,
                    &ChecklistProgressViewModel::ReportPaneSaveFailure, Qt::UniqueConnection);
    };
    for (const ChecklistPtr& checklist : checklists) {
        for (const EntryPtr& entry : *checklist->Entries()) {
            const ResultPtr& result = entry->Result();
            if (!result)
                continue;
            forward(result->Layer().get());
            forward(result->Pressure().get());
            // Only erosion entries have lines; reading the list of another entry would make it.
            if (entry->Type() == Shared::Enums::ChecklistType::Erosion)
                if (const auto& labels = result->ErosionLabels())
                    for (const auto& label : *labels)
                        forward(label.get());
            for (const auto& part : result->Spareparts())
                forward(part.get());
            if (const auto& measurement = result->Measurement()) {
                // The measurement reports its own failures, and each value of each series reports
                // separately, so both levels are connected.
                forward(measurement.get());
                if (const auto& series = measurement->Measurements())
                    for (const auto& one : *series)
                        if (one && one->Values())
                            for (const auto& value : *one->Values())
                                forward(value.get());
            }
        }
    }
}

void ChecklistProgressViewModel::SaveSwitchResult()
{
    // Stores the whole result, so a pending remark goes along and its mark is cleared.
    if (_selectedChecklistEntry && _selectedChecklistEntry->Result())
        StartSave(_selectedChecklistEntry->Result());
}

void ChecklistProgressViewModel::SaveRemark()
{
    FlushRemark();
}

void ChecklistProgressViewModel::FlushRemark()
{
    // The pointer is passed by copy because SaveResult clears `_remarkDirty` itself. With nothing
    // typed, no save is started.
    if (_remarkDirty)
        StartSave(_remarkDirty);
}

// Runs from aboutToQuit, when the main event loop is about to end and an unawaited save could be
// cut off. waitFor blocks here while still processing events, which the save needs to complete.
void ChecklistProgressViewModel::SaveRemarkNow()
{
    if (!_remarkDirty)
        return;
    FlushRemark();
    auto idle = WhenSavesIdle();
    QCoro::waitFor(idle);
}

QCoro::Task<> ChecklistProgressViewModel::WhenSavesIdle()
{
    // Iterates over a copy, since a mould load may erase from `_savers` during an await and
    // invalidate the iterator. The copied pointers also keep the savers alive.
    const auto savers = _savers;
    // Waiting one after another costs no more than the longest save, because the saves run side by
    // side.
    for (const auto& [result, saver] : savers) {
        auto idle = saver->WhenIdle();
        co_await idle;
    }
}

// Set up once by the constructor. Each selection change moves the ResultChanged connection to the
// new entry, then moves the connections one level deeper.
void ChecklistProgressViewModel::ObserveSkipChain()
{
    connect(this, &ChecklistProgressViewModel::SelectedChecklistEntryChanged, this, [this] {
        // Without this, a result change of an entry left earlier would still come in.
        QObject::disconnect(_entryResultConnection);
        if (_selectedChecklistEntry)
            _entryResultConnection = connect(_selectedChecklistEntry.get(), &ChecklistEntryViewModel::ResultChanged,
                                             this, &ChecklistProgressViewModel::OnSkipChainChanged);
        OnSkipChainChanged();
    });
}

// Runs when either the entry or its result is exchanged. The old connections are dropped first, so
// the previous result can no longer mark a remark or alter the skip state.
void ChecklistProgressViewModel::OnSkipChainChanged()
{
    QObject::disconnect(_resultStatusConnection);
    QObject::disconnect(_resultTextConnection);
    const ResultPtr result = _selectedChecklistEntry ? _selectedChecklistEntry->Result() : ResultPtr{};
    if (!result)
        return; // an empty link keeps the last state
    _resultStatusConnection = connect(result.get(), &ChecklistResultViewModel::StatusChanged, this, [this] {
        OnSkipStatus();
    });
    // A typed remark is saved later (focus loss, selection change, quit): remember it.
    _resultTextConnection = connect(result.get(), &ChecklistResultViewModel::TextChanged, this,
                                    [this, weak = std::weak_ptr<ChecklistResultViewModel>(result)] {
                                        // The connection lives in the result itself; a shared
                                        // pointer captured there would make the result keep itself
                                        // alive.
                                        if (auto changed = weak.lock())
                                            _remarkDirty = changed;
                                    });
    // StatusChanged reports later changes only, so the present status is read once here.
    OnSkipStatus();
}

void ChecklistProgressViewModel::OnSkipStatus()
{
    const ResultPtr result = _selectedChecklistEntry ? _selectedChecklistEntry->Result() : ResultPtr{};
    if (!result)
        return;
    // Only a result with status None can be skipped; the command is then told to ask its predicate
    // again.
    _skipAllowed = result->Status() == ChecklistStatus::None;
    _skipCommand->Reevaluate();
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation

/*
 * Loads everything the screens show for one mould into an Opening held aside, then copies it into
 * the provider's members in one go. The steps run from the service group to the checklists, to
 * each checklist's entries with their results, photos and type data, and end with the
 * measurements, which look at all checklists together. The counter _latestOpening links concurrent
 * requests: after an await a step compares its number with it, and a mismatch throws
 * SupersededOpening, which unwinds the nested tasks up to the opening. Results missing for an
 * entry are created and saved on the way, so opening a mould can also write to the database.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistProvider.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistImageService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IErosionLabelService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ILayerService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IMeasurementService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IPressureService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ISparepartService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/IMapperService.h"

#include "Lumivast.Common/SimpleContracts.h"

#include <algorithm>

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::SimpleContracts;
using namespace ChecklistProviderTypes;

ChecklistProvider::ChecklistProvider(std::shared_ptr<IChecklistService> checklistService,
                                     std::shared_ptr<Mapping::IMapperService> mapperService,
                                     std::shared_ptr<IChecklistImageService> checklistImageService,
                                     std::shared_ptr<ISparepartService> sparepartService,
                                     std::shared_ptr<IErosionLabelService> erosionLabelService,
                                     std::shared_ptr<IMeasurementService> measurementService,
                                     std::shared_ptr<ILayerService> layerService, std::shared_ptr<IPressureService> pressureService)
    : _checklistService(SimpleContracts::NotNull(std::move(checklistService)))
    , _mapperService(SimpleContracts::NotNull(std::move(mapperService)))
    , _checklistImageService(SimpleContracts::NotNull(std::move(checklistImageService)))
    , _sparepartService(SimpleContracts::NotNull(std::move(sparepartService)))
    , _erosionLabelService(SimpleContracts::NotNull(std::move(erosionLabelService)))
    , _measurementService(SimpleContracts::NotNull(std::move(measurementService)))
    , _layerService(SimpleContracts::NotNull(std::move(layerService)))
    , _pressureService(SimpleContracts::NotNull(std::move(pressureService)))
{
}

ChecklistProvider::~ChecklistProvider() = default;

QCoro::Task<> ChecklistProvider::InitChecklistProviderForMould(MouldPtr mould)
{
    // The number is taken before waiting for the lock, so a new request makes the running one
    // stale at once. Example: 1 is running while 2 and 3 arrive; 1 stops at its next check, 2 gets
    // the lock, finds 2 is not 3 and returns, and 3 builds the tree.
    const std::uint64_t number = ++_latestOpening;
    QCoro::Task<Lumivast::Common::Threading::AsyncLock::Releaser> locking = _openingLock.LockAsync();
    // The releaser must stay a named local: it holds the lock until this coroutine ends, on every
    // path out.
    const Lumivast::Common::Threading::AsyncLock::Releaser held = co_await std::move(locking);
    // A newer request came while this one waited: it answers for the mould shown.
    if (number != _latestOpening)
        co_return;

    // The tree is built aside and published at the end, so a superseded opening shows nothing
    // of itself. Steps that read the state read the opening's.
    Opening opening{.Number = number, .Mould = std::move(mould), .ServiceGroupId = _serviceGroupId};
    try {
        QCoro::Task<> group = InitServiceGroupId(opening);
        co_await std::move(group);
        // Other requests can get in only while a step awaits, which is why the checks sit right
        // after the awaits.
        ThrowIfSuperseded(opening);
        QCoro::Task<> checklists = InitChecklists(opening);
        co_await std::move(checklists);
    } catch (const SupersededOpening&) {
        // A superseded request ends normally, so its caller cannot tell it from a completed one by
        // an error.
        co_return;
    } catch (...) {
        // A failure leaves visible what was done so far, as the steps would have left it.
        if (number == _latestOpening)
            Publish(opening);
        // The error is passed on even when the opening is stale and nothing was published.
        throw;
    }
    // Needed although the steps check too: the last await in InitChecklists has no check after it.
    if (number == _latestOpening)
        Publish(opening);
}

// Call it after an await and before using or storing what the await brought; up to the next await
// the answer cannot change, as requests are counted on the same thread.
void ChecklistProvider::ThrowIfSuperseded(const Opening& opening) const
{
    if (opening.Number != _latestOpening)
        throw SupersededOpening();
}

// Contains no await, so other code on the thread sees the old state or the new one and no mixture.
// It moves the checklists out, so the opening is used up afterwards.
void ChecklistProvider::Publish(Opening& opening)
{
    _mould = opening.Mould;
    _serviceGroupId = opening.ServiceGroupId;
    // If an opening failed before it had any checklists, for example while fetching the service
    // group, the previous list stays in place beside the new mould.
    if (opening.ChecklistReplaced)
        _checklist = std::move(opening.Checklist);
}

QCoro::Task<> ChecklistProvider::InitServiceGroupId(Opening& opening)
{
    // The group id copied from the provider stays as it was in this case; InitChecklists then
    // empties the list because of the missing mould id.
    if (!opening.Mould || opening.Mould->Id().isNull())
        co_return;
    QCoro::Task<std::shared_ptr<Sync::Models::ServiceGroup>> fetched = _checklistService->GetServiceGroupForMouldId(opening.Mould->Id());
    const std::shared_ptr<Sync::Models::ServiceGroup> group = co_await std::move(fetched);
    // No group is stored as a null id, which differs from an empty optional: the lookup was made
    // and found nothing. InitChecklists treats both as no group.
    opening.ServiceGroupId = group ? group->Id : QUuid();
}

// Fills the opening's checklists and everything below them, strictly one step after the other.
// Without a usable mould or group the result is an empty list.
QCoro::Task<> ChecklistProvider::InitChecklists(Opening& opening)
{
    if (!opening.Mould || opening.Mould->Id().isNull() || !opening.ServiceGroupId || opening.ServiceGroupId->isNull()) {
        opening.Checklist.clear();
        // Marks the empty list as a real outcome, so that Publish replaces the checklists of the
        // former mould with it.
        opening.ChecklistReplaced = true;
        co_return;
    }
    QCoro::Task<std::vector<std::shared_ptr<Sync::Models::Checklist>>> fetched =
        _checklistService->GetChecklistForServiceGroupId(*opening.ServiceGroupId);
    const std::vector<std::shared_ptr<Sync::Models::Checklist>> records = co_await std::move(fetched);
    ThrowIfSuperseded(opening);
    const std::vector<ChecklistPtr> checklists = _mapperService->ProjectTo<ChecklistViewModel>(records);
    opening.Checklist = ChecklistList(checklists.begin(), checklists.end());
    // Set before the entries are loaded, so if a later step fails, the checklists are published
    // with the entries filled up to then.
    opening.ChecklistReplaced = true;
    // A copy: the steps below only append to the checklists' entries.
    const ChecklistList inOrder = opening.Checklist;
    for (const ChecklistPtr& checklist : inOrder) {
        QCoro::Task<> entries = InitChecklistEntries(opening, checklist);
        co_await std::move(entries);
        ThrowIfSuperseded(opening);
    }
    // The measurement steps take the whole opening and not a single entry, so they have to wait
    // until the loop has filled every checklist.
    QCoro::Task<> hardness = InitHardnessMeasurements(opening);
    co_await std::move(hardness);
    ThrowIfSuperseded(opening);
    QCoro::Task<> boardThickness = InitBoardThicknessMeasurements(opening);
    co_await std::move(boardThickness);
}

// Loads and sorts the entries of one checklist, then completes them one by one: back reference,
// image, result, photos, type data. It appends to the checklist's entries, so a second run on the
// same view model would list them twice.
QCoro::Task<> ChecklistProvider::InitChecklistEntries(Opening& opening, ChecklistPtr checklist)
{
    if (!opening.Mould || opening.Mould->Id().isNull())
        co_return;
    QCoro::Task<std::vector<std::shared_ptr<Sync::Models::ChecklistEntry>>> fetchedEntries =
        _checklistService->GetChecklistEntriesForChecklistId(checklist->Id());
    const std::vector<std::shared_ptr<Sync::Models::ChecklistEntry>> records = co_await std::move(fetchedEntries);
    ThrowIfSuperseded(opening);
    std::vector<EntryPtr> entries = _mapperService->ProjectTo<ChecklistEntryViewModel>(records);
    // Stable, so entries with equal order keep the sequence the service returned: orders 2, 1 (a),
    // 1 (b) become a, b, 2.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const EntryPtr& left, const EntryPtr& right) { return left->Order() < right->Order(); });
    checklist->Entries()->AddRange(EntryList(entries.begin(), entries.end()));

    // Every result of the mould, of all checklists, matched to the entries by entry id. Read once
    // per opening: the results that the opening creates belong to entries of earlier checklists
    // and would never match an entry of a later one, so reading them again per checklist changes
    // nothing but the time an opening takes.
    if (!opening.MouldResults) {
        QCoro::Task<std::vector<std::shared_ptr<Sync::Models::ChecklistResult>>> fetchedResults =
            _checklistService->GetChecklistResultsForMouldId(opening.Mould->Id());
        // The optional tells "not read yet" from "read and empty", so a mould without stored
        // results is not queried again for each checklist.
        opening.MouldResults = co_await std::move(fetchedResults);
        ThrowIfSuperseded(opening);
    }
    // A reference into the opening, which outlives this coroutine; the list is not replaced once
    // it is set, so the reference stays valid across the awaits below.
    const std::vector<std::shared_ptr<Sync::Models::ChecklistResult>>& results = *opening.MouldResults;

    // The loop runs over its own list, because each await lets other code on the thread run before
    // the next entry is reached.
    const EntryList inOrder = checklist->Entries()->Items();
    for (const EntryPtr& entry : inOrder) {
        entry->SetChecklist(checklist);
        // Comes before the result, so an entry that ends up without a result still has its image.
        QCoro::Task<> image = InitChecklistEntryImage(entry);
        co_await std::move(image);
        ThrowIfSuperseded(opening);
        QCoro::Task<> result = InitChecklistResult(opening, results, entry);
        co_await std::move(result);
        ThrowIfSuperseded(opening);
        // Photos and type data hang on the result, so an entry without one is finished here.
        if (!entry->Result())
            continue;
        QCoro::Task<> photos = InitImagesForChecklistResult(entry->Result());
        co_await std::move(photos);
        ThrowIfSuperseded(opening);
        // Each step looks at the entry's type itself.
        using TypeStep = QCoro::Task<> (ChecklistProvider::*)(Opening&, EntryPtr);
        // Each entry goes through all six steps in this order, whatever its type. A step for a
        // further type needs the shared signature and a place in this table.
        static constexpr TypeStep typeSteps[] = {&ChecklistProvider::InitErosionLabels, &ChecklistProvider::InitSpareparts,
                                                 &ChecklistProvider::InitLayer,         &ChecklistProvider::InitPressure,
                                                 &ChecklistProvider::InitHardnessDropdowns, &ChecklistProvider::InitBoardThickness};
        for (const TypeStep step : typeSteps) {
            QCoro::Task<> running = (this->*step)(opening, entry);
            co_await std::move(running);
            ThrowIfSuperseded(opening);
        }
    }
}

// Gives the entry its result: the stored one if the list has a match, otherwise a new one that the
// service saves.
QCoro::Task<> ChecklistProvider::InitChecklistResult(Opening& opening,
                                                     const std::vector<std::shared_ptr<Sync::Models::ChecklistResult>>& results,
                                                     EntryPtr entry)
{
    // The first match wins; further results for the same entry are ignored.
    const auto stored = std::find_if(results.begin(), results.end(), [&](const std::shared_ptr<Sync::Models::ChecklistResult>& result) {
        return result->ChecklistEntryId == entry->Id();
    });
    if (stored != results.end()) {
        entry->SetResult(_mapperService->Map<ChecklistResultViewModel>(*stored));
        co_return;
    }
    // Without a mould id nothing can be created, and the entry stays without a result, which the
    // caller checks for.
    if (!opening.Mould || opening.Mould->Id().isNull())
        co_return;
    // A new result is saved at once; it is not added to the list, so no other entry matches it.
    // Another provider (the report's) may have stored one for the entry since the list was read:
    // the service then answers that one, so the screens and the report share one result.
    const ResultPtr created = ChecklistResultViewModel::Create(entry->Id(), opening.Mould->Id());
    QCoro::Task<std::shared_ptr<Sync::Models::ChecklistResult>> saved =
        _checklistService->CreateChecklistResultIfAbsent(_mapperService->Map<Sync::Models::ChecklistResult>(*created));
    const std::shared_ptr<Sync::Models::ChecklistResult> result = co_await std::move(saved);
    // The entry gets the record that the service answered, not the draft built above, so its id is
    // the stored one even when another provider was faster.
    entry->SetResult(_mapperService->Map<ChecklistResultViewModel>(result));
}

// Not a coroutine: the view model is mapped during the call and the service's task is handed on,
// so the reference need not outlive the call.
QCoro::Task<QUuid> ChecklistProvider::CreateOrUpdateChecklistResult(const ChecklistResultViewModel& checklistResultViewModel)
{
    return _checklistService->CreateOrUpdateChecklistResult(
        _mapperService->Map<Sync::Models::ChecklistResult>(checklistResultViewModel));
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services

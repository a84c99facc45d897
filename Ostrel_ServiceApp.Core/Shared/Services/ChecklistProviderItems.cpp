// The checklist provider's item lists: the erosion labels and the spare parts of a result.

#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistProvider.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Erosion/ErosionLabelViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IErosionLabelService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ISparepartService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/IMapperService.h"

#include <algorithm>

namespace Ostrel_ServiceApp::Core::Shared::Services {

using namespace ChecklistProviderTypes;
using Enums::ChecklistType;

// Loads the erosion labels or the spare parts of an entry and merges in what is stored for the
// entry's result. Both loads run in the same order: fetch the definitions, project them to view
// models, fetch the stored results, match the two by id, and only then give each row a weak
// reference to the provider and hand the rows to the result. Rows without a stored match stay in
// the list and carry just the result's id. Saving goes the other way: a view model is mapped to a
// record, and the service's task delivers an id.
QCoro::Task<> ChecklistProvider::InitErosionLabels(Opening& /*opening*/, EntryPtr entry)
{
    const ResultPtr result = entry->Result();
    // The type first: reading the labels makes their list.
    if (!result || entry->Type() != ChecklistType::Erosion || !result->ErosionLabels())
        co_return;
    QCoro::Task<std::vector<std::shared_ptr<Sync::Models::ErosionLabel>>> fetchedLabels =
        _erosionLabelService->GetErosionLabelsForChecklistEntryId(entry->Id());
    const std::vector<std::shared_ptr<Sync::Models::ErosionLabel>> labels = co_await std::move(fetchedLabels);
    QList<ErosionLabelPtr> viewModels;
    // Without labels the stored results are not read.
    if (!labels.empty()) {
        const std::vector<ErosionLabelPtr> projected = _mapperService->ProjectTo<ErosionLabelViewModel>(labels);
        // The projected objects are shared, not copied, so the values filled in below land in the
        // very objects the result shows.
        viewModels = QList<ErosionLabelPtr>(projected.begin(), projected.end());
        QCoro::Task<std::vector<std::shared_ptr<Sync::Models::ErosionResult>>> fetchedResults =
            _erosionLabelService->GetErosionResultsForChecklistResultId(result->Id());
        const std::vector<std::shared_ptr<Sync::Models::ErosionResult>> stored = co_await std::move(fetchedResults);
        // Must come before auto save is enabled, because filling sets the same properties that an
        // edit sets.
        FillErosionLabelValuesFromResult(viewModels, stored, *result);
        for (const ErosionLabelPtr& label : viewModels)
            label->EnableAutoSave(weak_from_this());
    }
    // Also reached without labels: the empty list then replaces whatever rows the result had
    // before.
    result->ErosionLabels()->Reset(std::move(viewModels));
}

// Gives every label the result's id, then copies the stored state to those with a match. With
// labels A and B and a stored result for B only, both get the result id, but only B gets a stored
// id and its done flag.
void ChecklistProvider::FillErosionLabelValuesFromResult(const QList<ErosionLabelPtr>& erosionLabelViewModels,
                                                         const std::vector<std::shared_ptr<Sync::Models::ErosionResult>>& erosionResults,
                                                         const ChecklistResultViewModel& checkListResultViewModel)
{
    for (const ErosionLabelPtr& label : erosionLabelViewModels) {
        label->SetChecklistResultId(checkListResultViewModel.Id());
        // A linear search that stops at the first hit, so of two stored results for one label the
        // earlier one counts.
        const auto stored = std::find_if(erosionResults.begin(), erosionResults.end(),
                                         [&](const auto& result) { return result->ErosionLabelId == label->ErosionLabelId(); });
        if (stored == erosionResults.end())
            continue;
        label->SetErosionResultId((*stored)->Id);
        label->SetIsDone((*stored)->IsDone);
    }
}

// Maps the view model during the call itself, not when the returned task is awaited.
QCoro::Task<QUuid> ChecklistProvider::CreateOrUpdateErosionResult(const ErosionLabelViewModel& erosionLabelViewModel)
{
    return _erosionLabelService->CreateOrUpdateErosionResult(_mapperService->Map<Sync::Models::ErosionResult>(erosionLabelViewModel));
}

// Needs a mould with a spare part list as well as an entry of the right type; without either the
// result's parts stay untouched. The opening is read only before the first co_await, while the
// entry is held by value across all of them.
QCoro::Task<> ChecklistProvider::InitSpareparts(Opening& opening, EntryPtr entry)
{
    if (!entry || !entry->Result() || entry->Type() != ChecklistType::Spareparts || !opening.Mould ||
        !opening.Mould->SparepartListId())
        co_return;
    const ResultPtr result = entry->Result();
    QCoro::Task<std::vector<std::shared_ptr<Sync::Models::Sparepart>>> fetchedParts =
        _sparepartService->GetSparepartEntriesForSparepartListId(*opening.Mould->SparepartListId());
    const std::vector<std::shared_ptr<Sync::Models::Sparepart>> parts = co_await std::move(fetchedParts);
    const std::vector<SparepartPtr> projected = _mapperService->ProjectTo<SparepartViewModel>(parts);
    const QList<SparepartPtr> viewModels(projected.begin(), projected.end());
    QCoro::Task<std::vector<std::shared_ptr<Sync::Models::SparepartResult>>> fetchedResults =
        _sparepartService->GetSparepartResultEntriesForChecklistResultId(result->Id());
    const std::vector<std::shared_ptr<Sync::Models::SparepartResult>> stored = co_await std::move(fetchedResults);
    // Runs before the rows learn of the provider, so the stored amounts are in place by then.
    FillSparepartsValuesFromResults(viewModels, stored, *result);
    for (const SparepartPtr& row : viewModels)
        row->SetChecklistProvider(weak_from_this());
    result->AddSpareparts(viewModels);
}

// Matches by spare part id and takes the first hit. The result id is set on every row, matched or
// not, so that a row without a stored amount still knows which result it belongs to.
void ChecklistProvider::FillSparepartsValuesFromResults(
    const QList<SparepartPtr>& sparepartViewModels,
    const std::vector<std::shared_ptr<Sync::Models::SparepartResult>>& sparepartResultEntries,
    const ChecklistResultViewModel& checklistResultViewModel)
{
    for (const SparepartPtr& part : sparepartViewModels) {
        part->SetChecklistResultId(checklistResultViewModel.Id());
        const auto stored = std::find_if(sparepartResultEntries.begin(), sparepartResultEntries.end(),
                                         [&](const auto& result) { return result->SparepartId == part->SparepartId(); });
        if (stored == sparepartResultEntries.end())
            continue;
        // Keeps the id of the stored record together with its two amounts, so the row stays tied
        // to that record.
        part->SetSparepartResultId((*stored)->Id);
        part->SetAmountFS((*stored)->AmountFS);
        part->SetAmountLS((*stored)->AmountLS);
    }
}

QCoro::Task<QUuid> ChecklistProvider::CreateOrUpdateSparepartResult(const SparepartViewModel& sparepartViewModel)
{
    return _sparepartService->CreateOrUpdateSparepartResult(_mapperService->Map<Sync::Models::SparepartResult>(sparepartViewModel));
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services

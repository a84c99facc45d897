// The checklist provider's measurements: the hardness choice of a result and the measurement
// series that every hardness (and every board-thickness) entry of the mould shows side by side.

#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistProvider.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/HardnessDropdownViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementValueViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementsViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IMeasurementService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/IMapperService.h"

#include <algorithm>

namespace Ostrel_ServiceApp::Core::Shared::Services {

using namespace ChecklistProviderTypes;
using Core::Checklist::Presentation::Measurement::HardnessDropdownViewModel;
using Enums::ChecklistType;

namespace {

// Prepares the measurement view models of hardness and board-thickness entries and fills the
// series they share. This takes two passes: first each entry's result gets its own measurement
// view model, for hardness with dropdown, stored choice and label; then one series per result is
// built and all series of a type are added to each of those view models. The second pass skips
// results without a measurement view model, so the first must have finished for all entries of the
// type. Saves go straight to the services, and the empty task here stands in when there is nothing
// to save.
QCoro::Task<> Nothing()
{
    co_return;
}

} // namespace

// Passes a weak reference, so a view model does not keep the provider alive. The provider itself
// must be owned by a shared pointer for this to work.
ChecklistProvider::MeasurementPtr ChecklistProvider::NewMeasurementViewModel()
{
    return std::make_shared<MeasurementViewModel>(weak_from_this());
}

// Fills a new view model step by step and attaches it to the result only at the end, so a failed
// fetch leaves the result's former measurement in place.
QCoro::Task<> ChecklistProvider::InitHardnessDropdowns(Opening& /*opening*/, EntryPtr entry)
{
    if (!entry || !entry->Result() || entry->Type() != ChecklistType::Hardness)
        co_return;
    const MeasurementPtr measurement = NewMeasurementViewModel();
    measurement->SetChecklistResultId(entry->Result()->Id());
    // Comes before the choice is set, since the stored id is looked up among these dropdown
    // values.
    QCoro::Task<> dropdown = FillHardnessDropdownValues(entry, measurement);
    co_await std::move(dropdown);
    QCoro::Task<> selected = SetSelectedHardnessDropdownFromResult(entry, measurement);
    co_await std::move(selected);
    QCoro::Task<> label = SetHardnessDropDownLabel(entry, measurement);
    co_await std::move(label);
    entry->Result()->SetMeasurement(measurement);
}

// Replaces the content of the existing dropdown list rather than the list itself, keeping the
// order in which the service delivers the values.
QCoro::Task<> ChecklistProvider::FillHardnessDropdownValues(EntryPtr checklistEntry, MeasurementPtr measurementViewModel)
{
    QCoro::Task<std::vector<std::shared_ptr<Sync::Models::HardnessDropdownValue>>> fetched =
        _measurementService->GetHardnessDropdownValuesForChecklistEntryId(checklistEntry->Id());
    const std::vector<std::shared_ptr<Sync::Models::HardnessDropdownValue>> records = co_await std::move(fetched);
    const std::vector<MeasurementViewModel::DropdownPtr> values = _mapperService->ProjectTo<HardnessDropdownViewModel>(records);
    measurementViewModel->Dropdown()->Reset(QList<MeasurementViewModel::DropdownPtr>(values.begin(), values.end()));
}

// Turns the stored id into one of the dropdown's own objects. If no value has that id, for
// instance because nothing was chosen, the stored choice becomes null.
QCoro::Task<> ChecklistProvider::SetSelectedHardnessDropdownFromResult(EntryPtr checkListEntryViewModel,
                                                                       MeasurementPtr measurementViewModel)
{
    const ResultPtr result = checkListEntryViewModel->Result();
    if (!result)
        co_return;
    QCoro::Task<QUuid> fetched = _checklistService->GetHardnessDropdownResultIdForChecklistResultId(result->Id());
    const QUuid chosen = co_await std::move(fetched);
    const MeasurementViewModel::DropdownList& dropdown = *measurementViewModel->Dropdown();
    const auto found = std::find_if(dropdown.begin(), dropdown.end(), [&](const auto& value) { return value->Id() == chosen; });
    measurementViewModel->SetStoredDropdown(found != dropdown.end() ? *found : nullptr);
}

QCoro::Task<> ChecklistProvider::SetHardnessDropDownLabel(EntryPtr checkListEntryViewModel, MeasurementPtr measurementViewModel)
{
    QCoro::Task<QString> fetched = _checklistService->GetHardnessDropdownLabelForChecklistId(checkListEntryViewModel->Id());
    const QString label = co_await std::move(fetched);
    measurementViewModel->SetLabelDropdown(label);
}

// Without a selection nothing is sent and a finished task is returned, so callers can await the
// outcome either way. A stored choice can therefore not be cleared through this method.
QCoro::Task<> ChecklistProvider::UpdateHardnessDropdownId(const MeasurementViewModel& measurementViewModel)
{
    if (!measurementViewModel.SelectedDropdown())
        return Nothing();
    return _checklistService->UpdateHardnessDropdownId(measurementViewModel.ChecklistResultId(),
                                                       measurementViewModel.SelectedDropdown()->Id());
}

// Board thickness has no dropdown to load, so only the view model is created, ready for the series
// to be added later.
QCoro::Task<> ChecklistProvider::InitBoardThickness(Opening& /*opening*/, EntryPtr entry)
{
    if (entry && entry->Result() && entry->Type() == ChecklistType::BoardThickness) {
        const MeasurementPtr measurement = NewMeasurementViewModel();
        measurement->SetChecklistResultId(entry->Result()->Id());
        entry->Result()->SetMeasurement(measurement);
    }
    // Nothing is awaited here; this statement is what makes the function a coroutine and so gives
    // it a task to return.
    co_return;
}

// Needs the hardness view models to be attached already, because the series are added only to
// results that have one.
QCoro::Task<> ChecklistProvider::InitHardnessMeasurements(Opening& opening)
{
    QCoro::Task<> filled = FillMeasurementsFromChecklistEntries(EntriesOfType(opening.Checklist, ChecklistType::Hardness));
    co_await std::move(filled);
}

QCoro::Task<> ChecklistProvider::InitBoardThicknessMeasurements(Opening& opening)
{
    QCoro::Task<> filled = FillMeasurementsFromChecklistEntries(EntriesOfType(opening.Checklist, ChecklistType::BoardThickness));
    co_await std::move(filled);
}

// Searches the provider's current checklists, whereas the two methods above search those of the
// opening they are given.
ChecklistProvider::EntryList ChecklistProvider::GetAllChecklistEntriesForChecklistType(ChecklistType checklistType) const
{
    return EntriesOfType(_checklist, checklistType);
}

// Collects the matching entries checklist by checklist and in entry order. That order carries over
// to the series, so it decides how they stand side by side.
ChecklistProvider::EntryList ChecklistProvider::EntriesOfType(const ChecklistList& checklists, ChecklistType checklistType)
{
    EntryList entries;
    for (const ChecklistPtr& checklist : checklists) {
        for (const EntryPtr& entry : *checklist->Entries()) {
            if (entry->Type() == checklistType)
                entries.append(entry);
        }
    }
    return entries;
}

// Builds one series per entry with a result and then adds the whole set to each entry's
// measurement. Two hardness entries with results give two series, and both entries show both. The
// entry list is taken by value because it is still needed after the awaits.
QCoro::Task<> ChecklistProvider::FillMeasurementsFromChecklistEntries(EntryList checklistEntries)
{
    QList<SeriesPtr> series;
    for (const EntryPtr& entry : checklistEntries) {
        if (!entry->Result())
            continue;
        auto one = std::make_shared<MeasurementsViewModel>();
        one->SetChecklistResultId(entry->Result()->Id());
        one->SetChecklist(entry->Checklist());
        // Creates the empty slots first; the stored values fetched next can only go into slots
        // that exist.
        CreateMeasurementValues(*entry, *one);
        QCoro::Task<> filled = FillMeasurementValuesFromResult(entry->Result(), one);
        // Awaited one at a time, which keeps the series in entry order. If one fetch fails, the
        // loop below is not reached and no entry gets any series.
        co_await std::move(filled);
        series.append(std::move(one));
    }
    // Attached only now: every entry of the type shows the same series objects in one order.
    for (const EntryPtr& entry : checklistEntries) {
        // Adds to the list without clearing it, so a second run on the same measurement view
        // models would show the series twice.
        if (entry->Result() && entry->Result()->Measurement())
            entry->Result()->Measurement()->Measurements()->AddRange(series);
    }
}

// Creates as many slots as the entry asks for, numbered from 1. An amount of 3 gives the indexes
// 1, 2 and 3; an amount of 0 or none at all gives no slots.
void ChecklistProvider::CreateMeasurementValues(const ChecklistEntryViewModel& measurementChecklistEntry,
                                                MeasurementsViewModel& measurementViewModel)
{
    const std::optional<std::int32_t> amount = measurementChecklistEntry.MeasurementAmount();
    if (!amount)
        return;
    QList<MeasurementsViewModel::ValueList::Item> valueSlots;
    for (std::int32_t index = 1; index <= *amount; ++index) {
        auto slot = std::make_shared<MeasurementValueViewModel>();
        slot->SetIndex(index);
        // Taken from the series, so its result id has to be set before this method is called.
        slot->SetChecklistResultId(measurementViewModel.ChecklistResultId());
        slot->SetChecklistProvider(weak_from_this());
        valueSlots.append(std::move(slot));
    }
    measurementViewModel.Values()->AddRange(valueSlots);
}

// Puts stored measurements into the slots by index, not by their place in the list. With three
// slots and stored indexes 2 and 5, the second slot gets an id and a value, the first and third
// stay empty, and the one at 5 is not shown.
QCoro::Task<> ChecklistProvider::FillMeasurementValuesFromResult(ResultPtr measurementChecklistResult, SeriesPtr measurementViewModel)
{
    QCoro::Task<std::vector<std::shared_ptr<Sync::Models::Measurement>>> fetched =
        _measurementService->GetMeasurementEntriesForChecklistResultId(measurementChecklistResult->Id());
    const std::vector<std::shared_ptr<Sync::Models::Measurement>> records = co_await std::move(fetched);
    const std::vector<MeasurementsViewModel::ValueList::Item> stored = _mapperService->ProjectTo<MeasurementValueViewModel>(records);
    const MeasurementsViewModel::ValueList& valueSlots = *measurementViewModel->Values();
    // In the service's order, so of two measurements at one position the later one stays.
    for (const auto& measurement : stored) {
        const auto slot = std::find_if(valueSlots.begin(), valueSlots.end(), [&](const auto& one) { return one->Index() == measurement->Index(); });
        if (slot == valueSlots.end())
            continue;
        (*slot)->SetId(measurement->Id());
        (*slot)->SetValue(measurement->Value());
    }
}

// Saves a single slot, not the series. The slot is mapped to a record during the call, and the
// returned task delivers an id.
QCoro::Task<QUuid> ChecklistProvider::CreateOrUpdateMeasurement(const MeasurementValueViewModel& measurementValueViewModel)
{
    return _measurementService->CreateOrUpdateMeasurement(_mapperService->Map<Sync::Models::Measurement>(measurementValueViewModel));
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services

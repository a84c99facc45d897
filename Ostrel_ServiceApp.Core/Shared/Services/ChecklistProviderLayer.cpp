// The checklist provider's single-record entry types: the layer values and the pressure test.

#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistProvider.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Layer/LayerDropdownViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Layer/LayerViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Pressure/PressureViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ILayerService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IPressureService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/IMapperService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/MapperService.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <algorithm>

namespace Ostrel_ServiceApp::Core::Shared::Services {

using namespace ChecklistProviderTypes;
using Enums::ChecklistType;

namespace {

// The dropdown a layer value belongs to.
constexpr std::int32_t LeftSide = 0;
constexpr std::int32_t RightSide = 1;
constexpr std::int32_t TopSide = 2;

// Replaces the dropdown's content with the values of one side, in their given order. For sides 0,
// 1, 1, 2 and a requested side of 1, the two middle values remain. A value with a side other than
// these three ends up in no dropdown.
void ClearAndFill(LayerViewModel::DropdownList& dropdown, const ChecklistProvider::LayerDropdownList& values, std::int32_t side)
{
    ChecklistProvider::LayerDropdownList ofSide;
    std::copy_if(values.begin(), values.end(), std::back_inserter(ofSide), [side](const auto& value) { return value->Side() == side; });
    dropdown.Reset(std::move(ofSide));
}

//! The first value of the dropdown with this id; null when none has it.
ChecklistProvider::LayerDropdownPtr FindById(const LayerViewModel::DropdownList& dropdown, const QUuid& id)
{
    const auto found = std::find_if(dropdown.begin(), dropdown.end(), [&](const auto& value) { return value->Id() == id; });
    return found != dropdown.end() ? *found : nullptr;
}

} // namespace

// Builds the layer view model in a fixed order: map the entry, fill the dropdowns, then apply the
// stored result. The order matters because stored choices are ids that are looked up in the filled
// dropdowns. Without a layer entry the result is left as it was.
QCoro::Task<> ChecklistProvider::InitLayer(Opening& /*opening*/, EntryPtr entry)
{
    if (!entry || !entry->Result() || entry->Type() != ChecklistType::Layer)
        co_return;
    const ResultPtr result = entry->Result();
    QCoro::Task<std::shared_ptr<Sync::Models::LayerEntry>> fetched = _layerService->GetLayerEntryForChecklistEntryId(entry->Id());
    const std::shared_ptr<Sync::Models::LayerEntry> layerEntry = co_await std::move(fetched);
    if (!layerEntry)
        co_return;
    const LayerPtr layer = _mapperService->Map<LayerViewModel>(*layerEntry);
    // Set before the stored values are read, so the layer knows its result even when nothing has
    // been saved for it yet.
    layer->SetChecklistResultId(result->Id());
    QCoro::Task<> dropdowns = FillLayerDropdownValues(layer);
    // The dropdowns have to be complete here; with empty ones the next step would find no match
    // for any stored id.
    co_await std::move(dropdowns);
    QCoro::Task<> values = FillLayerValueFromResult(result, layer);
    co_await std::move(values);
    // Saving on change starts once the view model is filled; set last: a failure above leaves
    // the result without layer.
    layer->EnableAutoSave(weak_from_this());
    result->SetLayer(layer);
}

// Fetches the values of all sides with one call and then splits them by side. The layer is held by
// value, so it stays alive while the fetch is pending.
QCoro::Task<> ChecklistProvider::FillLayerDropdownValues(LayerPtr layerViewModel)
{
    QCoro::Task<std::vector<std::shared_ptr<Sync::Models::LayerDropdownValue>>> fetched =
        _layerService->GetLayerDropdownValuesForLayerEntryId(layerViewModel->LayerEntryId());
    const std::vector<std::shared_ptr<Sync::Models::LayerDropdownValue>> records = co_await std::move(fetched);
    const std::vector<LayerDropdownPtr> projected = _mapperService->ProjectTo<LayerDropdownViewModel>(records);
    const LayerDropdownList values(projected.begin(), projected.end());
    // The three calls share one list and each takes only its own side, so their order does not
    // matter.
    ClearAndFillLeftDropdownValues(*layerViewModel, values);
    ClearAndFillRightDropdownValues(*layerViewModel, values);
    ClearAndFillTopDropdownValues(*layerViewModel, values);
}

void ChecklistProvider::ClearAndFillLeftDropdownValues(LayerViewModel& layerViewModel, const LayerDropdownList& layerDropdownValueViewModels)
{
    ClearAndFill(*layerViewModel.DropdownLeft(), layerDropdownValueViewModels, LeftSide);
}

void ChecklistProvider::ClearAndFillRightDropdownValues(LayerViewModel& layerViewModel, const LayerDropdownList& layerDropdownValueViewModels)
{
    ClearAndFill(*layerViewModel.DropdownRight(), layerDropdownValueViewModels, RightSide);
}

void ChecklistProvider::ClearAndFillTopDropdownValues(LayerViewModel& layerViewModel, const LayerDropdownList& layerDropdownValueViewModels)
{
    ClearAndFill(*layerViewModel.DropdownTop(), layerDropdownValueViewModels, TopSide);
}

// Copies the stored numbers first and then turns the stored ids into selections. The left and
// right choices have to be set before the top one, which is derived from them.
QCoro::Task<> ChecklistProvider::FillLayerValueFromResult(ResultPtr checklistResultViewModel, LayerPtr layerViewModel)
{
    QCoro::Task<std::shared_ptr<Sync::Models::LayerResult>> fetched =
        _layerService->GetLayerResultForChecklistResultId(checklistResultViewModel->Id());
    const std::shared_ptr<Sync::Models::LayerResult> stored = co_await std::move(fetched);
    // Nothing stored: no values and no choice, the top one included.
    if (!stored)
        co_return;
    // Ties the view model to the stored record; it stays unset when the method returned early.
    layerViewModel->SetLayerResultId(stored->Id);
    layerViewModel->SetValueLeft0(stored->ValueLeft0);
    layerViewModel->SetValueLeft1(stored->ValueLeft1);
    layerViewModel->SetValueLeft2(stored->ValueLeft2);
    layerViewModel->SetValueRight0(stored->ValueRight0);
    layerViewModel->SetValueRight1(stored->ValueRight1);
    layerViewModel->SetValueRight2(stored->ValueRight2);
    SetLeftSelectedDropdownFromValue(*layerViewModel, *stored);
    SetRightSelectedDropdownFromValue(*layerViewModel, *stored);
    SetTopSelectedDropdownFromValue(*layerViewModel);
}

// Without a usable id the selection is not touched. With an id that is missing from the dropdown,
// the lookup yields null and the selection is set to null.
void ChecklistProvider::SetLeftSelectedDropdownFromValue(LayerViewModel& layerViewModel, const Sync::Models::LayerResult& layerResult)
{
    if (IsDropdownResultIdNotEmpty(layerResult.DropdownLeftId))
        layerViewModel.SetSelectedDropdownLeft(FindById(*layerViewModel.DropdownLeft(), *layerResult.DropdownLeftId));
}

// Works like the left side, but against the right dropdown. Its outcome also decides the top
// choice, so it must run before that one is set.
void ChecklistProvider::SetRightSelectedDropdownFromValue(LayerViewModel& layerViewModel, const Sync::Models::LayerResult& layerResult)
{
    if (IsDropdownResultIdNotEmpty(layerResult.DropdownRightId))
        layerViewModel.SetSelectedDropdownRight(FindById(*layerViewModel.DropdownRight(), *layerResult.DropdownRightId));
}

// Picks the first top value whose right-side flag fits the current selections. With left and right
// both selected it looks for a value with a right side; with only one of them, or none, for a
// value without. If no top value fits, the choice becomes null.
void ChecklistProvider::SetTopSelectedDropdownFromValue(LayerViewModel& layerViewModel)
{
    // The top choice is never stored: a stored right choice means the layout with a right side.
    const bool withRightSide = IsLeftAndRightDropdownSet(layerViewModel);
    const LayerViewModel::DropdownList& top = *layerViewModel.DropdownTop();
    const auto found = std::find_if(top.begin(), top.end(), [&](const auto& value) { return value->HasRightSide() == withRightSide; });
    layerViewModel.SetSelectedDropdownTop(found != top.end() ? *found : nullptr);
}

// Looks at the selected objects, not at the stored ids: an id that matched no dropdown value
// counts as not set.
bool ChecklistProvider::IsLeftAndRightDropdownSet(const LayerViewModel& layerViewModel)
{
    return layerViewModel.SelectedDropdownLeft() && layerViewModel.SelectedDropdownRight();
}

// Both a missing id and a null UUID mean that nothing was chosen. Callers rely on a true result
// before they dereference the optional.
bool ChecklistProvider::IsDropdownResultIdNotEmpty(const std::optional<QUuid>& dropdownId)
{
    return dropdownId && !dropdownId->isNull();
}

// The counterpart of the loading above: the view model is mapped back to a record, and the
// service's task delivers an id.
QCoro::Task<QUuid> ChecklistProvider::CreateOrUpdateLayerResult(const LayerViewModel& layerViewModel)
{
    return _layerService->CreateOrUpdateLayerResult(_mapperService->Map<Sync::Models::LayerResult>(layerViewModel));
}

// Gives the result a pressure view model in every case that passes the first check: the stored
// test, the stored test shown with a substitute medium, or a new one. Auto save is enabled last,
// so the setters called while building it run before saving on change is switched on.
QCoro::Task<> ChecklistProvider::InitPressure(Opening& /*opening*/, EntryPtr entry)
{
    if (!entry || !entry->Result() || entry->Type() != ChecklistType::Pressure)
        co_return;
    const ResultPtr result = entry->Result();
    QCoro::Task<std::shared_ptr<Sync::Models::Pressure>> fetched = _pressureService->GetPressureEntryForChecklistResultId(result->Id());
    const std::shared_ptr<Sync::Models::Pressure> stored = co_await std::move(fetched);
    std::shared_ptr<PressureViewModel> pressure;
    if (stored) {
        // Only the exception for an unimplemented mapping is handled; any other one leaves the
        // method, and the result keeps the pressure it had.
        try {
            pressure = _mapperService->Map<PressureViewModel>(*stored);
        } catch (const Lumivast::Common::System::NotImplementedException&) {
            // A medium this app does not know must not fail the whole mould: the test is shown
            // with air, and its saves keep the stored medium until the technician chooses one.
            Lumivast::Common::Debugging::Logger::Warning(
                QStringLiteral("The pressure test %1 has the unknown medium \"%2\"; it is shown as air.")
                    .arg(stored->Id.toString(QUuid::WithoutBraces), stored->Type));
            // A copy, so that the fetched record keeps its own medium, which is still needed for
            // the view model below.
            Sync::Models::Pressure known = *stored;
            known.Type = Mapping::MapperService::GetStringForPressureType(Enums::PressureType::Air);
            // The second mapping sees the same record apart from the medium, so the other stored
            // values are shown unchanged.
            pressure = _mapperService->Map<PressureViewModel>(known);
            pressure->SetUnknownMedium(stored->Type);
        }
    } else {
        // A fresh test, saved by the pane's first change.
        pressure = std::make_shared<PressureViewModel>();
        // No record supplies the result's id here, so it is set by hand; the first save needs it
        // to belong to this result.
        pressure->SetChecklistResultId(result->Id());
    }
    pressure->EnableAutoSave(weak_from_this());
    result->SetPressure(std::move(pressure));
}

// Maps the whole view model for each save and passes the service's task on without waiting for it
// here.
QCoro::Task<QUuid> ChecklistProvider::CreateOrUpdatePressureResult(const PressureViewModel& pressureViewModel)
{
    return _pressureService->CreateOrUpdatePressure(_mapperService->Map<Sync::Models::Pressure>(pressureViewModel));
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services

/*
 * Converts field by field between synchronised records and view models, with fixed text codes for
 * type, status and pressure medium. Records refer to translated texts by GUID, so conversions
 * towards a view model resolve them through T, which needs a translation service with loaded
 * translations. Conversions towards a record read only the view model, apart from the checklist
 * result, which also takes the current language. Each conversion builds a new object and leaves
 * its source unchanged. Ids that belong to a result are not known to label, part or layer records,
 * so they must be in the view model before it is mapped back.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/MapperService.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Checklist.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistEntry.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ErosionLabel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ErosionResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/HardnessDropdownValue.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerDropdownValue.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerEntry.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Measurement.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Mould.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Pressure.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Sparepart.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartList.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/TranslationService.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Mapping {

using Sync::Models::ChecklistEntry;
using Sync::Models::ChecklistResult;
using Sync::Models::ErosionLabel;
using Sync::Models::ErosionResult;
using Sync::Models::HardnessDropdownValue;
using Sync::Models::LayerDropdownValue;
using Sync::Models::LayerEntry;
using Sync::Models::LayerResult;
using Sync::Models::Measurement;
using Sync::Models::Mould;
using Sync::Models::Pressure;
using Sync::Models::Sparepart;
using Sync::Models::SparepartList;
using Sync::Models::SparepartResult;
using Core::Checklist::Presentation::ChecklistEntryViewModel;
using Core::Checklist::Presentation::ChecklistResultViewModel;
using Core::Checklist::Presentation::ChecklistViewModel;
using Core::Checklist::Presentation::Erosion::ErosionLabelViewModel;
using Core::Checklist::Presentation::Layer::LayerDropdownViewModel;
using Core::Checklist::Presentation::Layer::LayerViewModel;
using Core::Checklist::Presentation::Measurement::HardnessDropdownViewModel;
using Core::Checklist::Presentation::Measurement::MeasurementValueViewModel;
using Core::Checklist::Presentation::Pressure::PressureViewModel;
using Core::Checklist::Presentation::Sparepart::SparepartListViewModel;
using Core::Checklist::Presentation::Sparepart::SparepartViewModel;
using Dashboard::Presentation::MouldViewModel;
using Enums::ChecklistStatus;
using Enums::ChecklistType;
using Enums::PressureType;

// The pointer is not checked here: without a service, conversions free of translated texts still
// work, T throws and CurrentLanguage falls back to the default.
MapperService::MapperService(std::shared_ptr<ITranslationService> translationService)
    : _translationService(std::move(translationService))
{
}

// ---- text codes ----------------------------------------------------------------------------

ChecklistType MapperService::GetChecklistTypeForString(const QString& input)
{
    // Comparison is exact and case-sensitive: "layer" gives Layer, but "LAYER" falls through to
    // Normal.
    if (input == QLatin1String("erosion"))
        return ChecklistType::Erosion;
    if (input == QLatin1String("spare_parts"))
        return ChecklistType::Spareparts;
    if (input == QLatin1String("hardness"))
        return ChecklistType::Hardness;
    if (input == QLatin1String("layer"))
        return ChecklistType::Layer;
    if (input == QLatin1String("board_thickness"))
        return ChecklistType::BoardThickness;
    if (input == QLatin1String("pressure_test"))
        return ChecklistType::Pressure;
    // Also the answer for "normal", which has no test of its own, and for an empty or unknown
    // code, so an unfamiliar entry type is treated as a plain entry instead of failing.
    return ChecklistType::Normal;
}

QString MapperService::GetStringForChecklistType(ChecklistType type)
{
    switch (type) {
    case ChecklistType::Erosion:
        return QStringLiteral("erosion");
    case ChecklistType::Spareparts:
        return QStringLiteral("spare_parts");
    case ChecklistType::Hardness:
        return QStringLiteral("hardness");
    case ChecklistType::Layer:
        return QStringLiteral("layer");
    case ChecklistType::BoardThickness:
        return QStringLiteral("board_thickness");
    case ChecklistType::Pressure:
        return QStringLiteral("pressure_test");
    // Covers Normal and any value outside the cases. A text that was read as Normal because it was
    // unknown therefore becomes "normal" here, not its earlier spelling.
    default:
        return QStringLiteral("normal");
    }
}

ChecklistStatus MapperService::GetChecklistStatusForString(const QString& input)
{
    if (input == QLatin1String("finished"))
        return ChecklistStatus::Finished;
    if (input == QLatin1String("skipped"))
        return ChecklistStatus::Skipped;
    // "none", an empty text and an unknown code all end here; the result does not tell them apart.
    return ChecklistStatus::None;
}

QString MapperService::GetStringForChecklistStatus(ChecklistStatus status)
{
    switch (status) {
    case ChecklistStatus::Finished:
        return QStringLiteral("finished");
    case ChecklistStatus::Skipped:
        return QStringLiteral("skipped");
    // Because unknown texts are read as None, mapping a result into a view model and back turns a
    // status such as "open" into "none" unless the status is set in between.
    default:
        return QStringLiteral("none");
    }
}

QString MapperService::GetStringForPressureType(PressureType type)
{
    switch (type) {
    case PressureType::Air:
        return QStringLiteral("air");
    case PressureType::Water:
        return QStringLiteral("water");
    }
    // Reached only for a value outside the two enumerators above, as the switch has no default.
    // Unlike type and status, a medium has no neutral code to fall back to.
    throw Lumivast::Common::System::NotImplementedException();
}

PressureType MapperService::GetPressureTypeForString(const QString& input)
{
    if (input == QLatin1String("air"))
        return PressureType::Air;
    if (input == QLatin1String("water"))
        return PressureType::Water;
    // Empty, differently cased and unknown texts are refused: "water" gives Water, while "WATER"
    // throws.
    throw Lumivast::Common::System::NotImplementedException();
}

QString MapperService::T(const QUuid& fieldId) const
{
    // The translation service is documented to raise the same exception type before its first
    // load, so a caller sees NullReferenceException whether the service or the loaded texts are
    // missing. A field without a translation gives the empty text instead.
    if (!_translationService)
        throw Lumivast::Common::System::NullReferenceException();
    return _translationService->GetTranslationForFieldId(fieldId);
}

QString MapperService::CurrentLanguage() const
{
    // This is the language set last, which can be ahead of the loaded texts, since setting a
    // language does not reload them.
    return _translationService ? _translationService->CurrentLanguage() : TranslationService::DefaultLanguage;
}

// ---- moulds --------------------------------------------------------------------------------

std::shared_ptr<MouldViewModel> MapperService::MapOne(const Mould& data) const
{
    auto mould = std::make_shared<MouldViewModel>();
    mould->SetId(data.Id);
    mould->SetOstrelId(data.OstrelId);
    mould->SetName(data.Name);
    mould->SetMaterial(data.Material);
    mould->SetManufacturingDate(data.ManufacturingDate);
    mould->SetMaterialChargeNr(data.MatChargeNr);
    mould->SetOrder(data.Order);
    // OstrelDrawingNr in the view model is ProjectDwg in the record; the conversion back has to
    // use the same pair.
    mould->SetOstrelDrawingNr(data.ProjectDwg);
    // Passes on the id alone. The conversion back reads the selected list object instead of this
    // id, so the selection has to be in place before the view model is mapped back.
    mould->SetSparepartListId(data.SparepartListId);
    mould->SetIsSet(true);
    return mould;
}

std::shared_ptr<Mould> MapperService::MapOne(const MouldViewModel& data) const
{
    auto mould = std::make_shared<Mould>();
    mould->Id = data.Id();
    mould->OstrelId = data.OstrelId();
    mould->Name = data.Name();
    mould->Material = data.Material();
    mould->ManufacturingDate = data.ManufacturingDate();
    mould->MatChargeNr = data.MaterialChargeNr();
    mould->Order = data.Order();
    mould->ProjectDwg = data.OstrelDrawingNr();
    // No choice stores the all-zero id; the choice "no service group" stores none.
    if (const auto& selected = data.SelectedServiceGroup(); !selected)
        mould->ServiceGroupId = QUuid();
    else if (!selected->ServiceGroup)
        mould->ServiceGroupId = std::nullopt;
    else
        mould->ServiceGroupId = selected->ServiceGroup->Id;
    // These two fields are not read from the view model, so a mould built here carries the dash
    // whatever the record read earlier contained.
    mould->CustomerDwg = QStringLiteral("-");
    mould->Coating = QStringLiteral("-");
    // Two cases end in none: nothing selected, and a selected choice that has no list id. The
    // pointer is tested first because the id is read through it.
    if (const auto& list = data.SelectedSparepartList(); list && list->SparepartListId())
        mould->SparepartListId = list->SparepartListId();
    else
        mould->SparepartListId = std::nullopt;
    return mould;
}

// ---- checklists, entries and results -------------------------------------------------------

std::shared_ptr<ChecklistViewModel> MapperService::MapOne(const Sync::Models::Checklist& data) const
{
    auto checklist = std::make_shared<ChecklistViewModel>();
    checklist->SetId(data.Id);
    checklist->SetName(T(data.NameTranslationId));
    return checklist;
}

std::shared_ptr<ChecklistEntryViewModel> MapperService::MapOne(const ChecklistEntry& data) const
{
    // Placeholder and switch label have optional ids, which are looked up only when present; the
    // name and text ids are mandatory and always go through T.
    const QString annotation = data.PlaceholderTranslationId ? T(*data.PlaceholderTranslationId) : QStringLiteral("");
    const QString switchLabel = data.SwitchLabelTranslationId ? T(*data.SwitchLabelTranslationId) : QStringLiteral("");
    const QString name = T(data.NameTranslationId);
    const QString text = T(data.TextTranslationId);
    // Created after the lookups, so a failing translation throws before a view model exists.
    auto entry = std::make_shared<ChecklistEntryViewModel>();
    entry->SetId(data.Id);
    entry->SetName(name);
    entry->SetText(text);
    entry->SetType(GetChecklistTypeForString(data.Type));
    entry->SetOrder(data.Order);
    entry->SetMeasurementAmount(data.MeasurementAmount);
    entry->SetBlobId(data.BlobId);
    entry->SetAnnotation(annotation);
    entry->SetSwitchLabel(switchLabel);
    return entry;
}

std::shared_ptr<ChecklistResultViewModel> MapperService::MapOne(const ChecklistResult& data) const
{
    auto result = std::make_shared<ChecklistResultViewModel>();
    result->SetId(data.Id);
    result->SetChecklistEntryId(data.ChecklistEntryId);
    result->SetMouldId(data.MouldId);
    result->SetText(data.Text);
    result->SetStatus(GetChecklistStatusForString(data.Status));
    result->SetSwitchResult(data.SwitchResult);
    return result;
}

std::shared_ptr<ChecklistResult> MapperService::MapOne(const ChecklistResultViewModel& data) const
{
    auto result = std::make_shared<ChecklistResult>();
    result->Id = data.Id();
    result->ChecklistEntryId = data.ChecklistEntryId();
    result->MouldId = data.MouldId();
    result->Text = data.Text();
    // Stamped at the moment of conversion, not copied from the record read earlier: a result read
    // while "de" was current and mapped back after a switch to "en" is written with "en".
    result->LanguageCode = CurrentLanguage();
    result->Status = GetStringForChecklistStatus(data.Status());
    result->SwitchResult = data.SwitchResult();
    return result;
}

// ---- erosion -------------------------------------------------------------------------------

std::shared_ptr<ErosionLabelViewModel> MapperService::MapOne(const ErosionLabel& data) const
{
    const QString label = T(data.LabelTranslationId);
    // Fills only the label part. ErosionResultId, ChecklistResultId and IsDone describe a result
    // and have to be set on the view model before it is converted back.
    auto line = std::make_shared<ErosionLabelViewModel>();
    line->SetErosionLabelId(data.Id);
    line->SetLabel(label);
    return line;
}

std::shared_ptr<ErosionResult> MapperService::MapOne(const ErosionLabelViewModel& data) const
{
    auto result = std::make_shared<ErosionResult>();
    // The id of the record is the result id; the label id goes into its own field, so several
    // results can refer to the same label.
    result->Id = data.ErosionResultId();
    result->ChecklistResultId = data.ChecklistResultId();
    result->ErosionLabelId = data.ErosionLabelId();
    result->IsDone = data.IsDone();
    return result;
}

// ---- spare parts ---------------------------------------------------------------------------

std::shared_ptr<SparepartListViewModel> MapperService::MapOne(const SparepartList& data) const
{
    auto list = std::make_shared<SparepartListViewModel>();
    list->SetSparepartListId(data.Id);
    list->SetName(data.Name);
    return list;
}

std::shared_ptr<SparepartViewModel> MapperService::MapOne(const Sparepart& data) const
{
    // Takes over the data of the part only. The amounts, SparepartResultId and ChecklistResultId
    // are not set here, yet the conversion back reads them.
    auto row = std::make_shared<SparepartViewModel>();
    row->SetSparepartId(data.Id);
    row->SetDescription(data.Description);
    row->SetDimension(data.Dimension);
    row->SetDin(data.Din);
    row->SetDrawing(data.Drawing);
    row->SetIndex(data.SequentialNumber);
    row->SetManufacturer(data.Manufacturer);
    row->SetMaterial(data.Material);
    row->SetMaterialNr(data.MaterialNumber);
    row->SetPart(data.Part);
    row->SetPartNr(data.PartNumber);
    return row;
}

std::shared_ptr<SparepartResult> MapperService::MapOne(const SparepartViewModel& data) const
{
    // Only ids and amounts go back; description, drawing, material and the like stay behind
    // because they belong to the Sparepart record, which is reached through SparepartId.
    auto result = std::make_shared<SparepartResult>();
    result->Id = data.SparepartResultId();
    result->SparepartId = data.SparepartId();
    result->ChecklistResultId = data.ChecklistResultId();
    result->AmountFS = data.AmountFS();
    result->AmountLS = data.AmountLS();
    return result;
}

// ---- measurements --------------------------------------------------------------------------

std::shared_ptr<MeasurementValueViewModel> MapperService::MapOne(const Measurement& data) const
{
    auto value = std::make_shared<MeasurementValueViewModel>();
    value->SetId(data.Id);
    value->SetIndex(data.Position);
    value->SetValue(data.Value);
    value->SetChecklistResultId(data.ChecklistResultId);
    return value;
}

std::shared_ptr<Measurement> MapperService::MapOne(const MeasurementValueViewModel& data) const
{
    auto measurement = std::make_shared<Measurement>();
    measurement->Id = data.Id();
    // A value without an index is stored at position 0, the same as a value whose index is 0, so
    // each value needs its own index when the order matters.
    measurement->Position = data.Index().value_or(0);
    // A null text is replaced by a literal, which is not null itself, so Value in the record is
    // never null; an empty but non-null text passes unchanged.
    measurement->Value = data.Value().isNull() ? QStringLiteral("") : data.Value();
    measurement->ChecklistResultId = data.ChecklistResultId();
    return measurement;
}

std::shared_ptr<HardnessDropdownViewModel> MapperService::MapOne(const HardnessDropdownValue& data) const
{
    const QString label = T(data.LabelTranslationId);
    auto option = std::make_shared<HardnessDropdownViewModel>();
    option->SetId(data.Id);
    option->SetChecklistEntryId(data.ChecklistEntryId);
    option->SetLabel(label);
    return option;
}

// ---- pressure ------------------------------------------------------------------------------

std::shared_ptr<PressureViewModel> MapperService::MapOne(const Pressure& data) const
{
    // Parsed first, so an unsupported medium throws before a view model is made. Through ProjectTo
    // one such record fails the whole list.
    const PressureType type = GetPressureTypeForString(data.Type);
    auto pressure = std::make_shared<PressureViewModel>();
    pressure->SetId(data.Id);
    pressure->SetValue(data.PressureValue);
    pressure->SetChecklistResultId(data.ChecklistResultId);
    pressure->SetPressureDrop(data.PressureDrop);
    pressure->SetPressureLeak(data.PressureLeak);
    pressure->SetTemperature(data.Temperature);
    pressure->SetTime(data.Time);
    pressure->SetType(type);
    return pressure;
}

std::shared_ptr<Pressure> MapperService::MapOne(const PressureViewModel& data) const
{
    auto pressure = std::make_shared<Pressure>();
    pressure->Id = data.Id();
    pressure->PressureValue = data.Value();
    pressure->ChecklistResultId = data.ChecklistResultId();
    pressure->PressureDrop = data.PressureDrop();
    pressure->PressureLeak = data.PressureLeak();
    pressure->Temperature = data.Temperature();
    pressure->Time = data.Time();
    // A non-null UnknownMedium wins over the type and is written as it stands: Water with a null
    // UnknownMedium gives "water", Water with "oil" gives "oil". The test is for null, so an empty
    // non-null text also replaces the type code.
    pressure->Type = data.UnknownMedium().isNull() ? GetStringForPressureType(data.Type()) : data.UnknownMedium();
    return pressure;
}

// ---- layer ---------------------------------------------------------------------------------

std::shared_ptr<LayerViewModel> MapperService::MapOne(const LayerEntry& data) const
{
    const QString dropdownLeft = T(data.LabelDropdownLeftTranslationId);
    const QString dropdownRight = T(data.LabelDropdownRightTranslationId);
    const QString inputLeft0 = T(data.LabelInputLeft0TranslationId);
    const QString inputLeft1 = T(data.LabelInputLeft1TranslationId);
    const QString inputLeft2 = T(data.LabelInputLeft2TranslationId);
    const QString inputRight0 = T(data.LabelInputRight0TranslationId);
    const QString inputRight1 = T(data.LabelInputRight1TranslationId);
    const QString inputRight2 = T(data.LabelInputRight2TranslationId);
    auto layer = std::make_shared<LayerViewModel>();
    // The entry supplies ids and labels only; the values, the selected dropdowns, LayerResultId
    // and ChecklistResultId have to be set separately before converting back.
    layer->SetLayerEntryId(data.Id);
    layer->SetChecklistEntryId(data.ChecklistEntryId);
    layer->SetLabelDropdownLeft(dropdownLeft);
    layer->SetLabelDropdownRight(dropdownRight);
    layer->SetLabelInputLeft0(inputLeft0);
    layer->SetLabelInputLeft1(inputLeft1);
    layer->SetLabelInputLeft2(inputLeft2);
    layer->SetLabelInputRight0(inputRight0);
    layer->SetLabelInputRight1(inputRight1);
    layer->SetLabelInputRight2(inputRight2);
    return layer;
}

std::shared_ptr<LayerDropdownViewModel> MapperService::MapOne(const LayerDropdownValue& data) const
{
    const QString label = T(data.LabelTranslationId);
    auto option = std::make_shared<LayerDropdownViewModel>();
    option->SetId(data.Id);
    option->SetLayerEntryId(data.LayerEntryId);
    option->SetLabel(label);
    // The record spells these fields with Site, the view model with Side; the values are copied
    // unchanged.
    option->SetHasRightSide(data.HasRightSite);
    option->SetSide(data.Site);
    return option;
}

std::shared_ptr<LayerResult> MapperService::MapOne(const LayerViewModel& data) const
{
    auto result = std::make_shared<LayerResult>();
    // Takes the result id, not LayerEntryId; the record is tied to its checklist result through
    // ChecklistResultId.
    result->Id = data.LayerResultId();
    result->ChecklistResultId = data.ChecklistResultId();
    result->ValueLeft0 = data.ValueLeft0();
    result->ValueLeft1 = data.ValueLeft1();
    result->ValueLeft2 = data.ValueLeft2();
    result->ValueRight0 = data.ValueRight0();
    result->ValueRight1 = data.ValueRight1();
    result->ValueRight2 = data.ValueRight2();
    // No left choice stores the all-zero id, no right choice stores none.
    result->DropdownLeftId = data.SelectedDropdownLeft() ? data.SelectedDropdownLeft()->Id() : QUuid();
    // The explicit std::optional<QUuid> gives both branches a common type; a bare QUuid beside
    // std::nullopt would not compile.
    result->DropdownRightId = data.SelectedDropdownRight() ? std::optional<QUuid>(data.SelectedDropdownRight()->Id()) : std::nullopt;
    return result;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Mapping

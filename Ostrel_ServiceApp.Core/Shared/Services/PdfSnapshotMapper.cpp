/*
 * Walks the tree of view models from the top down and copies it into snapshot values. Checklists
 * calls Checklist, which calls Entry, which calls Result and Photo; the helpers in the unnamed
 * namespace copy the special parts of a result. The same rule holds at each level: null items of a
 * list are dropped, and an absent part leaves its snapshot field at the default. Nothing is kept
 * between calls, so Mould and Checklists can run in either order.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/PdfSnapshotMapper.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Erosion/ErosionLabelViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ImageViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Layer/LayerDropdownViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Layer/LayerViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementValueViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementsViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Pressure/PressureViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

using namespace ChecklistProviderTypes;
using Core::Checklist::Presentation::ChecklistEntryViewModel;
using Core::Checklist::Presentation::Layer::LayerDropdownViewModel;
namespace Snapshot = Pdf::Snapshot;

// The report's entry types and statuses carry the values of the screens' ones.
static_assert(int(Snapshot::PdfEntryType::Normal) == int(Enums::ChecklistType::Normal)
              && int(Snapshot::PdfEntryType::Erosion) == int(Enums::ChecklistType::Erosion)
              && int(Snapshot::PdfEntryType::Spareparts) == int(Enums::ChecklistType::Spareparts)
              && int(Snapshot::PdfEntryType::Hardness) == int(Enums::ChecklistType::Hardness)
              && int(Snapshot::PdfEntryType::Layer) == int(Enums::ChecklistType::Layer)
              && int(Snapshot::PdfEntryType::BoardThickness) == int(Enums::ChecklistType::BoardThickness)
              && int(Snapshot::PdfEntryType::Pressure) == int(Enums::ChecklistType::Pressure)
              && int(Snapshot::PdfEntryType::PDF) == int(Enums::ChecklistType::PDF));
// Entry and Result cast through int and rely on these equalities. Only the listed pairs are
// compared, so a value added to the screens' enums needs its counterpart and its own line here.
static_assert(int(Snapshot::PdfEntryStatus::None) == int(Enums::ChecklistStatus::None)
              && int(Snapshot::PdfEntryStatus::Finished) == int(Enums::ChecklistStatus::Finished)
              && int(Snapshot::PdfEntryStatus::Skipped) == int(Enums::ChecklistStatus::Skipped));

namespace {

// No choice gives an empty optional, which keeps it apart from a choice whose label happens to be
// empty.
std::optional<Snapshot::LayerDropdownSnapshot> Dropdown(const std::shared_ptr<LayerDropdownViewModel>& choice)
{
    if (!choice)
        return std::nullopt;
    return Snapshot::LayerDropdownSnapshot{choice->Label(), choice->HasRightSide()};
}

Snapshot::LayerSnapshot Layer(const LayerViewModel& layer)
{
    Snapshot::LayerSnapshot snapshot;
    snapshot.LabelDropdownLeft = layer.LabelDropdownLeft();
    snapshot.LabelDropdownRight = layer.LabelDropdownRight();
    // The numbered getters go into the lists by position: getter 0 first, 2 last. The same order
    // is used for labels and values on both sides, so a label and its value share an index.
    snapshot.LabelInputLeft = {layer.LabelInputLeft0(), layer.LabelInputLeft1(), layer.LabelInputLeft2()};
    snapshot.LabelInputRight = {layer.LabelInputRight0(), layer.LabelInputRight1(), layer.LabelInputRight2()};
    snapshot.ValueLeft = {layer.ValueLeft0(), layer.ValueLeft1(), layer.ValueLeft2()};
    snapshot.ValueRight = {layer.ValueRight0(), layer.ValueRight1(), layer.ValueRight2()};
    snapshot.SelectedDropdownLeft = Dropdown(layer.SelectedDropdownLeft());
    snapshot.SelectedDropdownRight = Dropdown(layer.SelectedDropdownRight());
    return snapshot;
}

Snapshot::PressureSnapshot Pressure(const PressureViewModel& pressure)
{
    Snapshot::PressureSnapshot snapshot;
    // The kind is reduced to a flag: every type other than Water gives false.
    snapshot.IsWater = pressure.Type() == Enums::PressureType::Water;
    snapshot.Value = pressure.Value();
    snapshot.Time = pressure.Time();
    snapshot.Temperature = pressure.Temperature();
    snapshot.PressureDrop = pressure.PressureDrop();
    snapshot.PressureLeak = pressure.PressureLeak();
    return snapshot;
}

Snapshot::SparepartSnapshot Sparepart(const SparepartViewModel& part)
{
    Snapshot::SparepartSnapshot snapshot;
    // Derived from the id alone: a part with a null result id counts as having no result, whatever
    // its other fields hold.
    snapshot.HasResult = !part.SparepartResultId().isNull();
    snapshot.Index = part.Index();
    snapshot.Description = part.Description();
    snapshot.MaterialNr = part.MaterialNr();
    snapshot.Material = part.Material();
    snapshot.Dimension = part.Dimension();
    snapshot.Din = part.Din();
    snapshot.Drawing = part.Drawing();
    snapshot.PartNr = part.PartNr();
    snapshot.Part = part.Part();
    snapshot.Manufacturer = part.Manufacturer();
    snapshot.AmountFS = part.AmountFS();
    return snapshot;
}

// Gives one series for each non-null item, in the order of the list. With the items A, null, B the
// result is two series, A and B. A series without values is still added, with an empty value list.
QList<Snapshot::MeasurementSeriesSnapshot> Series(const MeasurementViewModel& measurement)
{
    QList<Snapshot::MeasurementSeriesSnapshot> series;
    if (!measurement.Measurements())
        return series;
    for (const auto& measurements : *measurement.Measurements()) {
        if (!measurements)
            continue;
        Snapshot::MeasurementSeriesSnapshot snapshot;
        snapshot.ChecklistResultId = measurements->ChecklistResultId();
        // Without a checklist the name stays at its default, and the series is still identified by
        // its result id.
        if (const auto checklist = measurements->Checklist())
            snapshot.ChecklistName = checklist->Name();
        if (measurements->Values())
            for (const auto& value : *measurements->Values())
                if (value)
                    snapshot.Values.append(Snapshot::MeasurementValueSnapshot{value->Index(), value->Value()});
        series.append(std::move(snapshot));
    }
    return series;
}

} // namespace

// Takes a reference, so the caller must have ruled out a null mould before this call.
Snapshot::MouldSnapshot PdfSnapshotMapper::Mould(const MouldViewModel& mould)
{
    Snapshot::MouldSnapshot snapshot;
    snapshot.Id = mould.Id();
    snapshot.Name = mould.Name();
    snapshot.OstrelId = mould.OstrelId();
    snapshot.Material = mould.Material();
    snapshot.MaterialChargeNr = mould.MaterialChargeNr();
    snapshot.Order = mould.Order();
    snapshot.OstrelDrawingNr = mould.OstrelDrawingNr();
    snapshot.ManufacturingDate = mould.ManufacturingDate().ToQDateTime();
    return snapshot;
}

QList<Snapshot::ChecklistSnapshot> PdfSnapshotMapper::Checklists(const IChecklistProvider::ChecklistList& checklists)
{
    QList<Snapshot::ChecklistSnapshot> snapshots;
    // An upper bound, since null items are skipped below: for three items with one null, room for
    // three is reserved and two are added.
    snapshots.reserve(checklists.size());
    for (const auto& checklist : checklists)
        if (checklist)
            snapshots.append(Checklist(*checklist));
    return snapshots;
}

// A checklist whose entry list is null still gives a snapshot, with its name and no entries.
Snapshot::ChecklistSnapshot PdfSnapshotMapper::Checklist(const ChecklistViewModel& checklist)
{
    Snapshot::ChecklistSnapshot snapshot;
    snapshot.Name = checklist.Name();
    if (checklist.Entries())
        for (const auto& entry : *checklist.Entries())
            if (entry)
                snapshot.Entries.append(Entry(*entry));
    return snapshot;
}

Snapshot::EntrySnapshot PdfSnapshotMapper::Entry(const ChecklistEntryViewModel& entry)
{
    Snapshot::EntrySnapshot snapshot;
    snapshot.Name = entry.Name();
    snapshot.Text = entry.Text();
    // The cast does not check the number; it gives the matching type only because of the
    // equalities asserted at the top.
    snapshot.Type = static_cast<Snapshot::PdfEntryType>(static_cast<int>(entry.Type()));
    if (entry.Image())
        snapshot.Image = Photo(*entry.Image());
    // An entry without a result keeps the default here, so its name, text and type still reach the
    // report.
    if (entry.Result())
        snapshot.Result = Result(*entry.Result());
    return snapshot;
}

// Each part is copied when it is present, without looking at the type of the entry. The result
// does not know that type, so choosing which parts to print is left to the reader of the snapshot.
Snapshot::ResultSnapshot PdfSnapshotMapper::Result(const ChecklistResultViewModel& result)
{
    Snapshot::ResultSnapshot snapshot;
    snapshot.Status = static_cast<Snapshot::PdfEntryStatus>(static_cast<int>(result.Status()));
    snapshot.Text = result.Text();
    if (result.Images())
        for (const auto& image : *result.Images())
            if (image)
                snapshot.Images.append(Photo(*image));
    if (result.ErosionLabels())
        for (const auto& label : *result.ErosionLabels())
            if (label)
                snapshot.ErosionLabels.append(Snapshot::ErosionLabelSnapshot{label->Label(), label->IsDone()});
    if (result.Pressure())
        snapshot.Pressure = Pressure(*result.Pressure());
    if (result.Layer())
        snapshot.Layer = Layer(*result.Layer());
    // Unlike the lists above, this one is not reached through a pointer, so only its items are
    // tested for null. It is the filtered list, so parts the view model leaves out do not get into
    // the snapshot.
    for (const auto& part : result.FilteredSpareparts())
        if (part)
            snapshot.FilteredSpareparts.append(Sparepart(*part));
    if (result.Measurement())
        snapshot.Measurements = Series(*result.Measurement());
    return snapshot;
}

Snapshot::PhotoSnapshot PdfSnapshotMapper::Photo(const ImageViewModel& image)
{
    // Only the bytes come from the view model; the second member is left value-initialized.
    return Snapshot::PhotoSnapshot{image.Bytes(), {}};
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services

#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistProvider.h"

#include "Ostrel_ServiceApp.Core/Shared/Enums/ScreenEnums.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ErosionResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartResult.h"

#include "Lumivast.Common/Threading/AsyncLock.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {
class ChecklistEntryViewModel;
class MeasurementsViewModel;
namespace Layer {
class LayerDropdownViewModel;
}
} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation

namespace Ostrel_ServiceApp::Core::Shared::Services {

namespace Mapping {
class IMapperService;
}
class IChecklistImageService;
class IChecklistService;
class IErosionLabelService;
class ILayerService;
class IMeasurementService;
class IPressureService;
class ISparepartService;

namespace ChecklistProviderTypes {
using ChecklistEntryViewModel = Core::Checklist::Presentation::ChecklistEntryViewModel;
using MeasurementsViewModel = Core::Checklist::Presentation::MeasurementsViewModel;
using LayerDropdownViewModel = Core::Checklist::Presentation::Layer::LayerDropdownViewModel;
} // namespace ChecklistProviderTypes

//! The checklist provider: opens a mould into a tree of view models (checklists, their entries in
//! order, each entry's result and below it the data of the entry's type) and saves the panes'
//! changes through the domain services. Entries without a result get one at once.
//!
//! GUI thread only: every await resumes on the caller's thread, so the view models are created
//! and changed there while the database work runs on the connection's thread. Openings run one at
//! a time and the newest request wins: an opening that a newer one supersedes (while it waits or
//! runs) stops at its next step and leaves `Mould`, `ServiceGroupId` and `Checklist` as they were.
//! Reloads of one result's photos run one after the other.
//! Hold it in a `std::shared_ptr`: the measurement view models it builds save through it.
class ChecklistProvider final : public IChecklistProvider, public std::enable_shared_from_this<ChecklistProvider>
{
public:
    using EntryPtr = std::shared_ptr<ChecklistProviderTypes::ChecklistEntryViewModel>;
    using EntryList = QList<EntryPtr>;
    using MeasurementPtr = std::shared_ptr<ChecklistProviderTypes::MeasurementViewModel>;
    using SeriesPtr = std::shared_ptr<ChecklistProviderTypes::MeasurementsViewModel>;
    using LayerPtr = std::shared_ptr<ChecklistProviderTypes::LayerViewModel>;
    using LayerDropdownPtr = std::shared_ptr<ChecklistProviderTypes::LayerDropdownViewModel>;
    using LayerDropdownList = QList<LayerDropdownPtr>;
    using ErosionLabelPtr = std::shared_ptr<ChecklistProviderTypes::ErosionLabelViewModel>;
    using SparepartPtr = std::shared_ptr<ChecklistProviderTypes::SparepartViewModel>;

    //! ArgumentNullException for none.
    ChecklistProvider(std::shared_ptr<IChecklistService> checklistService, std::shared_ptr<Mapping::IMapperService> mapperService,
                      std::shared_ptr<IChecklistImageService> checklistImageService,
                      std::shared_ptr<ISparepartService> sparepartService,
                      std::shared_ptr<IErosionLabelService> erosionLabelService,
                      std::shared_ptr<IMeasurementService> measurementService, std::shared_ptr<ILayerService> layerService,
                      std::shared_ptr<IPressureService> pressureService);
    ~ChecklistProvider() override;

    [[nodiscard]] MouldPtr Mould() const override { return _mould; }
    [[nodiscard]] std::optional<QUuid> ServiceGroupId() const override { return _serviceGroupId; }
    [[nodiscard]] const ChecklistList& Checklist() const override { return _checklist; }

    [[nodiscard]] QCoro::Task<> InitChecklistProviderForMould(MouldPtr mould) override;
    [[nodiscard]] QCoro::Task<QUuid> CreateOrUpdateChecklistResult(
        const ChecklistProviderTypes::ChecklistResultViewModel& checklistResultViewModel) override;

    // Entry images and result photos.
    [[nodiscard]] QCoro::Task<> AddImageToChecklistResult(
        QString filepath, const ChecklistProviderTypes::ChecklistResultViewModel& checklistResultViewModel) override;
    [[nodiscard]] QCoro::Task<> RemoveImageFromChecklistResult(
        const ChecklistProviderTypes::ImageViewModel& imageViewModel,
        const ChecklistProviderTypes::ChecklistResultViewModel& checklistResultViewModel) override;
    [[nodiscard]] QCoro::Task<> InitImagesForChecklistResult(ResultPtr checklistResult) override;

    // Erosion labels and spare parts.
    [[nodiscard]] QCoro::Task<QUuid> CreateOrUpdateSparepartResult(
        const ChecklistProviderTypes::SparepartViewModel& sparepartViewModel) override;
    [[nodiscard]] QCoro::Task<QUuid> CreateOrUpdateErosionResult(
        const ChecklistProviderTypes::ErosionLabelViewModel& erosionLabelViewModel) override;
    //! Sets each label's result id and, from the first stored result of its label, its erosion
    //! result id and done flag; stored results of other labels are ignored.
    static void FillErosionLabelValuesFromResult(
        const QList<ErosionLabelPtr>& erosionLabelViewModels,
        const std::vector<std::shared_ptr<Sync::Models::ErosionResult>>& erosionResults,
        const ChecklistProviderTypes::ChecklistResultViewModel& checkListResultViewModel);
    //! Sets each part's result id and, from the first stored result of its part, its spare-part
    //! result id and both amounts.
    static void FillSparepartsValuesFromResults(
        const QList<SparepartPtr>& sparepartViewModels,
        const std::vector<std::shared_ptr<Sync::Models::SparepartResult>>& sparepartResultEntries,
        const ChecklistProviderTypes::ChecklistResultViewModel& checklistResultViewModel);

    // Layer and pressure test.
    [[nodiscard]] QCoro::Task<QUuid> CreateOrUpdateLayerResult(const ChecklistProviderTypes::LayerViewModel& layerViewModel) override;
    [[nodiscard]] QCoro::Task<QUuid> CreateOrUpdatePressureResult(
        const ChecklistProviderTypes::PressureViewModel& pressureViewModel) override;
    static void ClearAndFillLeftDropdownValues(ChecklistProviderTypes::LayerViewModel& layerViewModel,
                                               const LayerDropdownList& layerDropdownValueViewModels);
    static void ClearAndFillRightDropdownValues(ChecklistProviderTypes::LayerViewModel& layerViewModel,
                                                const LayerDropdownList& layerDropdownValueViewModels);
    static void ClearAndFillTopDropdownValues(ChecklistProviderTypes::LayerViewModel& layerViewModel,
                                              const LayerDropdownList& layerDropdownValueViewModels);
    //! The first top value with right side when both sides are chosen, else the first without.
    static void SetTopSelectedDropdownFromValue(ChecklistProviderTypes::LayerViewModel& layerViewModel);
    [[nodiscard]] static bool IsLeftAndRightDropdownSet(const ChecklistProviderTypes::LayerViewModel& layerViewModel);
    static void SetLeftSelectedDropdownFromValue(ChecklistProviderTypes::LayerViewModel& layerViewModel,
                                                 const Sync::Models::LayerResult& layerResult);
    static void SetRightSelectedDropdownFromValue(ChecklistProviderTypes::LayerViewModel& layerViewModel,
                                                  const Sync::Models::LayerResult& layerResult);
    //! A value that is not the all-zero GUID.
    [[nodiscard]] static bool IsDropdownResultIdNotEmpty(const std::optional<QUuid>& dropdownId);

    // Hardness and board-thickness measurements.
    [[nodiscard]] QCoro::Task<> UpdateHardnessDropdownId(
        const ChecklistProviderTypes::MeasurementViewModel& measurementViewModel) override;
    [[nodiscard]] QCoro::Task<QUuid> CreateOrUpdateMeasurement(
        const ChecklistProviderTypes::MeasurementValueViewModel& measurementValueViewModel) override;
    [[nodiscard]] QCoro::Task<> FillHardnessDropdownValues(EntryPtr checklistEntry, MeasurementPtr measurementViewModel);
    [[nodiscard]] QCoro::Task<> SetSelectedHardnessDropdownFromResult(EntryPtr checkListEntryViewModel,
                                                                    MeasurementPtr measurementViewModel);
    [[nodiscard]] QCoro::Task<> SetHardnessDropDownLabel(EntryPtr checkListEntryViewModel, MeasurementPtr measurementViewModel);
    //! The entries of the type over all checklists of `Checklist`, in checklist and entry order.
    [[nodiscard]] EntryList GetAllChecklistEntriesForChecklistType(Enums::ChecklistType checklistType) const;
    //! One series per entry with a result, each handed to every entry's measurement view model.
    [[nodiscard]] QCoro::Task<> FillMeasurementsFromChecklistEntries(EntryList checklistEntries);
    //! Slots 1 to the entry's measurement amount; none without amount or for one below 1.
    void CreateMeasurementValues(const ChecklistProviderTypes::ChecklistEntryViewModel& measurementChecklistEntry,
                                        ChecklistProviderTypes::MeasurementsViewModel& measurementViewModel);
    //! Fills the slots from the stored measurements by position (the last of a position wins).
    [[nodiscard]] QCoro::Task<> FillMeasurementValuesFromResult(ResultPtr measurementChecklistResult, SeriesPtr measurementViewModel);

private:
    //! One opening under construction: the state that it publishes when it completes.
    struct Opening
    {
        std::uint64_t Number = 0;
        MouldPtr Mould;
        std::optional<QUuid> ServiceGroupId;
        ChecklistList Checklist;
        //! Whether the opening got as far as replacing the checklists.
        bool ChecklistReplaced = false;
        //! The stored results of the mould, read by the first checklist that needs them.
        std::optional<std::vector<std::shared_ptr<Sync::Models::ChecklistResult>>> MouldResults;
    };
    //! Thrown inside an opening that a newer request superseded; caught by the opening itself.
    struct SupersededOpening
    {
    };
    [[nodiscard]] static EntryList EntriesOfType(const ChecklistList& checklists, Enums::ChecklistType checklistType);

    // Opening a mould, step by step; each step works on the opening under construction. The
    // steps of an entry's type data share one signature, whether they read the opening or not.
    [[nodiscard]] QCoro::Task<> InitServiceGroupId(Opening& opening);
    [[nodiscard]] QCoro::Task<> InitChecklists(Opening& opening);
    [[nodiscard]] QCoro::Task<> InitChecklistEntries(Opening& opening, ChecklistPtr checklist);
    [[nodiscard]] QCoro::Task<> InitChecklistResult(Opening& opening,
                                                    const std::vector<std::shared_ptr<Sync::Models::ChecklistResult>>& results,
                                                    EntryPtr entry);
    [[nodiscard]] QCoro::Task<> InitChecklistEntryImage(EntryPtr entry);
    [[nodiscard]] QCoro::Task<> InitErosionLabels(Opening& opening, EntryPtr entry);
    [[nodiscard]] QCoro::Task<> InitSpareparts(Opening& opening, EntryPtr entry);
    [[nodiscard]] QCoro::Task<> InitLayer(Opening& opening, EntryPtr entry);
    [[nodiscard]] QCoro::Task<> FillLayerDropdownValues(LayerPtr layerViewModel);
    [[nodiscard]] QCoro::Task<> FillLayerValueFromResult(ResultPtr checklistResultViewModel, LayerPtr layerViewModel);
    [[nodiscard]] QCoro::Task<> InitPressure(Opening& opening, EntryPtr entry);
    [[nodiscard]] QCoro::Task<> InitHardnessDropdowns(Opening& opening, EntryPtr entry);
    [[nodiscard]] QCoro::Task<> InitBoardThickness(Opening& opening, EntryPtr entry);
    [[nodiscard]] QCoro::Task<> InitHardnessMeasurements(Opening& opening);
    [[nodiscard]] QCoro::Task<> InitBoardThicknessMeasurements(Opening& opening);
    //! Ends a superseded opening (SupersededOpening) before its next step.
    void ThrowIfSuperseded(const Opening& opening) const;
    void Publish(Opening& opening);
    //! A measurement view model that saves its hardness choice through this provider (when the
    //! provider is held by a shared pointer, as the application holds it).
    [[nodiscard]] MeasurementPtr NewMeasurementViewModel();

    const std::shared_ptr<IChecklistService> _checklistService;
    const std::shared_ptr<Mapping::IMapperService> _mapperService;
    const std::shared_ptr<IChecklistImageService> _checklistImageService;
    const std::shared_ptr<ISparepartService> _sparepartService;
    const std::shared_ptr<IErosionLabelService> _erosionLabelService;
    const std::shared_ptr<IMeasurementService> _measurementService;
    const std::shared_ptr<ILayerService> _layerService;
    const std::shared_ptr<IPressureService> _pressureService;

    MouldPtr _mould;
    std::optional<QUuid> _serviceGroupId;
    ChecklistList _checklist;

    //! Counts opening requests; an opening whose number is no longer the latest is superseded.
    std::uint64_t _latestOpening = 0;
    Lumivast::Common::Threading::AsyncLock _openingLock;
    //! One lock per result whose photos are being reloaded, dropped when nobody holds or waits.
    std::map<QUuid, std::shared_ptr<Lumivast::Common::Threading::AsyncLock>> _imageReloads;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

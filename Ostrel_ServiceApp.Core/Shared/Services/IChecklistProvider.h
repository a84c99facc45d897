#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {
class MouldViewModel;
}

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {
class ChecklistViewModel;
class ChecklistResultViewModel;
class MeasurementViewModel;
namespace Erosion {
class ErosionLabelViewModel;
}
namespace Image {
class ImageViewModel;
}
namespace Layer {
class LayerViewModel;
}
namespace Measurement {
class MeasurementValueViewModel;
}
namespace Pressure {
class PressureViewModel;
}
namespace Sparepart {
class SparepartViewModel;
}
} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation

namespace Ostrel_ServiceApp::Core::Shared::Services {

namespace ChecklistProviderTypes {
using MouldViewModel = Dashboard::Presentation::MouldViewModel;
using ChecklistViewModel = Core::Checklist::Presentation::ChecklistViewModel;
using ChecklistResultViewModel = Core::Checklist::Presentation::ChecklistResultViewModel;
using MeasurementViewModel = Core::Checklist::Presentation::MeasurementViewModel;
using ErosionLabelViewModel = Core::Checklist::Presentation::Erosion::ErosionLabelViewModel;
using ImageViewModel = Core::Checklist::Presentation::Image::ImageViewModel;
using LayerViewModel = Core::Checklist::Presentation::Layer::LayerViewModel;
using MeasurementValueViewModel = Core::Checklist::Presentation::Measurement::MeasurementValueViewModel;
using PressureViewModel = Core::Checklist::Presentation::Pressure::PressureViewModel;
using SparepartViewModel = Core::Checklist::Presentation::Sparepart::SparepartViewModel;
} // namespace ChecklistProviderTypes

//! The checklist screens' entry into the domain: opens a mould (its checklists as a tree of view
//! models, each entry with its result and the data of its type) and saves what the panes change.
//! Used on the GUI thread only: the view models it builds and fills live there.
class IChecklistProvider
{
public:
    using MouldPtr = std::shared_ptr<ChecklistProviderTypes::MouldViewModel>;
    using ChecklistPtr = std::shared_ptr<ChecklistProviderTypes::ChecklistViewModel>;
    using ChecklistList = QList<ChecklistPtr>;
    using ResultPtr = std::shared_ptr<ChecklistProviderTypes::ChecklistResultViewModel>;
    using ImagePtr = std::shared_ptr<ChecklistProviderTypes::ImageViewModel>;

    virtual ~IChecklistProvider() = default;

    //! The mould of the last opening; null before the first one (and after opening none).
    [[nodiscard]] virtual MouldPtr Mould() const = 0;
    //! The service group of the open mould, the all-zero GUID when it has none; no value before
    //! the first opening of a stored mould.
    [[nodiscard]] virtual std::optional<QUuid> ServiceGroupId() const = 0;
    //! The checklists of the open mould; the same list object for the provider's whole life.
    [[nodiscard]] virtual const ChecklistList& Checklist() const = 0;

    //! Builds the mould's checklists from the user's database; every entry without a result gets
    //! one, saved at once. Openings run one at a time; a newer request supersedes a waiting or
    //! running one, which then ends without changing anything visible.
    [[nodiscard]] virtual QCoro::Task<> InitChecklistProviderForMould(MouldPtr mould) = 0;
    //! Saves the result and answers its Id; the view model is not changed.
    [[nodiscard]] virtual QCoro::Task<QUuid> CreateOrUpdateChecklistResult(
        const ChecklistProviderTypes::ChecklistResultViewModel& checklistResultViewModel) = 0;
    //! Adds the picked file as a photo of the result; `Images` is not changed.
    [[nodiscard]] virtual QCoro::Task<> AddImageToChecklistResult(
        QString filepath, const ChecklistProviderTypes::ChecklistResultViewModel& checklistResultViewModel) = 0;
    //! Removes the photo; an image without blob row does nothing. `Images` is not changed.
    [[nodiscard]] virtual QCoro::Task<> RemoveImageFromChecklistResult(
        const ChecklistProviderTypes::ImageViewModel& imageViewModel,
        const ChecklistProviderTypes::ChecklistResultViewModel& checklistResultViewModel) = 0;
    //! Reloads the photos of the result into its `Images`. ArgumentNullException("checklistResult")
    //! for none. Reloads of one result run one after the other.
    [[nodiscard]] virtual QCoro::Task<> InitImagesForChecklistResult(ResultPtr checklistResult) = 0;
    //! Stores the chosen hardness value on the result; nothing without a choice.
    [[nodiscard]] virtual QCoro::Task<> UpdateHardnessDropdownId(
        const ChecklistProviderTypes::MeasurementViewModel& measurementViewModel) = 0;
    [[nodiscard]] virtual QCoro::Task<QUuid> CreateOrUpdateSparepartResult(
        const ChecklistProviderTypes::SparepartViewModel& sparepartViewModel) = 0;
    [[nodiscard]] virtual QCoro::Task<QUuid> CreateOrUpdateErosionResult(
        const ChecklistProviderTypes::ErosionLabelViewModel& erosionLabelViewModel) = 0;
    [[nodiscard]] virtual QCoro::Task<QUuid> CreateOrUpdateMeasurement(
        const ChecklistProviderTypes::MeasurementValueViewModel& measurementValueViewModel) = 0;
    [[nodiscard]] virtual QCoro::Task<QUuid> CreateOrUpdateLayerResult(
        const ChecklistProviderTypes::LayerViewModel& layerViewModel) = 0;
    [[nodiscard]] virtual QCoro::Task<QUuid> CreateOrUpdatePressureResult(
        const ChecklistProviderTypes::PressureViewModel& pressureViewModel) = 0;

protected:
    IChecklistProvider() = default;
    IChecklistProvider(const IChecklistProvider&) = delete;
    IChecklistProvider& operator=(const IChecklistProvider&) = delete;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

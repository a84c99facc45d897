/*
 * Turns records into view models and back behind one typed entry point. A caller names the target
 * type in Map or ProjectTo; the static type of the source selects a protected MapOne overload, and
 * a compile-time check confirms that this overload yields the requested type. The virtual call
 * then runs the conversion of the implementation. Records and view models are only
 * forward-declared, so including this header does not pull in their definitions.
 */
#pragma once

#include "Lumivast.Common/System/ArgumentException.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {
// MapOne needs only the names, since it takes references and returns shared_ptr, which accepts an
// incomplete type. Code that uses the converted objects includes their headers itself.
struct Checklist;
struct ChecklistEntry;
struct ChecklistResult;
struct ErosionLabel;
struct ErosionResult;
struct HardnessDropdownValue;
struct LayerDropdownValue;
struct LayerEntry;
struct LayerResult;
struct Measurement;
struct Mould;
struct Pressure;
struct Sparepart;
struct SparepartList;
struct SparepartResult;
}
namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {
class MouldViewModel;
}
namespace Ostrel_ServiceApp::Core::Checklist::Presentation {
class ChecklistEntryViewModel;
class ChecklistResultViewModel;
class ChecklistViewModel;
}
namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Erosion {
class ErosionLabelViewModel;
}
namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart {
class SparepartListViewModel;
class SparepartViewModel;
}
namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement {
class HardnessDropdownViewModel;
class MeasurementValueViewModel;
}
namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Pressure {
class PressureViewModel;
}
namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Layer {
class LayerDropdownViewModel;
class LayerViewModel;
}

namespace Ostrel_ServiceApp::Core::Shared::Services::Mapping {

//! Converts the synchronised records into the view models the screens show and edit, and edited
//! view models back into records for the domain services. Each source type has exactly one
//! conversion, written out field by field; a pair without one does not compile.
class IMapperService
{
public:
    virtual ~IMapperService() = default;

    //! A new object of type Dst converted from `data`, chosen by the declared type of `data`.
    //! ArgumentNullException("data") for none.
    template <typename Dst, typename Src>
    [[nodiscard]] std::shared_ptr<Dst> Map(const std::shared_ptr<Src>& data) const
    {
        if (!data)
            throw Lumivast::Common::System::ArgumentNullException(QStringLiteral("data"));
        // Dereferencing gives a plain reference, so the overload below takes over. A shared_ptr
        // argument lands in this template first because it is the more specialised match.
        return Map<Dst>(static_cast<const Src&>(*data));
    }

    template <typename Dst, typename Src>
    [[nodiscard]] std::shared_ptr<Dst> Map(const Src& data) const
    {
        using Converted = typename decltype(MapOne(data))::element_type;
        // The comparison is exact. A LayerViewModel converts to LayerResult, so Map<LayerResult>
        // compiles, while Map<LayerEntry> on the same object stops here. A source type without a
        // fitting overload already fails at the decltype above.
        static_assert(std::is_same_v<Converted, Dst>, "no mapping is defined between these two types");
        return MapOne(data);
    }

    //! The conversions of every element of `list`, in its order; one failing element fails all.
    template <typename Dst, typename List>
    [[nodiscard]] std::vector<std::shared_ptr<Dst>> ProjectTo(const List& list) const
    {
        std::vector<std::shared_ptr<Dst>> projected;
        projected.reserve(std::size(list));
        for (const auto& element : list) {
            // Elements may be records or shared pointers to them, as both Map overloads fit. A
            // null pointer element throws instead of being skipped; the test only drops a null
            // result from a MapOne implementation, in which case the vector is shorter than the
            // list.
            if (std::shared_ptr<Dst> converted = Map<Dst>(element))
                projected.push_back(std::move(converted));
        }
        return projected;
    }

protected:
    IMapperService() = default;
    IMapperService(const IMapperService&) = delete;
    IMapperService& operator=(const IMapperService&) = delete;

    // Overloads cannot differ by return type alone, so a source type can have one target only.
    // They are protected so that outside callers pass through the type check in Map. A new pure
    // overload has to be implemented by every concrete mapper.
    [[nodiscard]] virtual std::shared_ptr<Dashboard::Presentation::MouldViewModel> MapOne(const Services::Sync::Models::Mould& data) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Services::Sync::Models::Mould> MapOne(const Dashboard::Presentation::MouldViewModel& data) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Checklist::Presentation::ChecklistViewModel> MapOne(const Services::Sync::Models::Checklist& data) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Checklist::Presentation::ChecklistEntryViewModel> MapOne(const Services::Sync::Models::ChecklistEntry& data) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Checklist::Presentation::ChecklistResultViewModel> MapOne(const Services::Sync::Models::ChecklistResult& data) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Services::Sync::Models::ChecklistResult> MapOne(const Checklist::Presentation::ChecklistResultViewModel& data) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Checklist::Presentation::Erosion::ErosionLabelViewModel> MapOne(const Services::Sync::Models::ErosionLabel& data) const = 0;
    // Leads to the result, not back to ErosionLabel: the done state belongs to the result, and the
    // label itself is not written back.
    [[nodiscard]] virtual std::shared_ptr<Services::Sync::Models::ErosionResult> MapOne(const Checklist::Presentation::Erosion::ErosionLabelViewModel& data) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Checklist::Presentation::Sparepart::SparepartListViewModel> MapOne(const Services::Sync::Models::SparepartList& data) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Checklist::Presentation::Sparepart::SparepartViewModel> MapOne(const Services::Sync::Models::Sparepart& data) const = 0;
    // A spare-part row likewise returns as a SparepartResult, although it was made from a
    // Sparepart.
    [[nodiscard]] virtual std::shared_ptr<Services::Sync::Models::SparepartResult> MapOne(const Checklist::Presentation::Sparepart::SparepartViewModel& data) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Checklist::Presentation::Measurement::MeasurementValueViewModel> MapOne(const Services::Sync::Models::Measurement& data) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Services::Sync::Models::Measurement> MapOne(const Checklist::Presentation::Measurement::MeasurementValueViewModel& data) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Checklist::Presentation::Measurement::HardnessDropdownViewModel> MapOne(const Services::Sync::Models::HardnessDropdownValue& data) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Checklist::Presentation::Pressure::PressureViewModel> MapOne(const Services::Sync::Models::Pressure& data) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Services::Sync::Models::Pressure> MapOne(const Checklist::Presentation::Pressure::PressureViewModel& data) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Checklist::Presentation::Layer::LayerViewModel> MapOne(const Services::Sync::Models::LayerEntry& data) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Checklist::Presentation::Layer::LayerDropdownViewModel> MapOne(const Services::Sync::Models::LayerDropdownValue& data) const = 0;
    // The view model is made from a LayerEntry but comes back as a LayerResult; the labels of the
    // entry are not part of it.
    [[nodiscard]] virtual std::shared_ptr<Services::Sync::Models::LayerResult> MapOne(const Checklist::Presentation::Layer::LayerViewModel& data) const = 0;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Mapping

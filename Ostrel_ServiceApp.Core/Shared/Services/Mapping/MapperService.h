#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Enums/ScreenEnums.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ITranslationService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/IMapperService.h"

#include <QString>
#include <QUuid>

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services::Mapping {

//! The mapping of the application: names and labels through the translation service of the
//! current language, text codes of the records to the enumerations of the screens and back.
//! Holds no state besides the translation service; conversions can run on any thread.
class MapperService final : public IMapperService
{
public:
    //! The translation service may be none: results then carry the language "de-DE", and a
    //! conversion that needs a translation fails with NullReferenceException.
    explicit MapperService(std::shared_ptr<ITranslationService> translationService);

    //! "erosion", "spare_parts", "hardness", "layer", "board_thickness", "pressure_test" (exact
    //! letter case); any other text, and none, is Normal. No text gives PDF.
    [[nodiscard]] static Enums::ChecklistType GetChecklistTypeForString(const QString& input);
    //! The code of the type; Normal, PDF and any other value give "normal".
    [[nodiscard]] static QString GetStringForChecklistType(Enums::ChecklistType type);
    //! "finished", "skipped" (exact letter case); any other text, and none, is None.
    [[nodiscard]] static Enums::ChecklistStatus GetChecklistStatusForString(const QString& input);
    //! "finished", "skipped"; any other value gives "none".
    [[nodiscard]] static QString GetStringForChecklistStatus(Enums::ChecklistStatus status);
    //! "air", "water"; NotImplementedException for any other value.
    [[nodiscard]] static QString GetStringForPressureType(Enums::PressureType type);
    //! "air", "water" (exact letter case); NotImplementedException for any other text.
    [[nodiscard]] static Enums::PressureType GetPressureTypeForString(const QString& input);

protected:
    [[nodiscard]] std::shared_ptr<Dashboard::Presentation::MouldViewModel> MapOne(const Services::Sync::Models::Mould& data) const override;
    [[nodiscard]] std::shared_ptr<Services::Sync::Models::Mould> MapOne(const Dashboard::Presentation::MouldViewModel& data) const override;
    [[nodiscard]] std::shared_ptr<Checklist::Presentation::ChecklistViewModel> MapOne(const Services::Sync::Models::Checklist& data) const override;
    [[nodiscard]] std::shared_ptr<Checklist::Presentation::ChecklistEntryViewModel> MapOne(const Services::Sync::Models::ChecklistEntry& data) const override;
    [[nodiscard]] std::shared_ptr<Checklist::Presentation::ChecklistResultViewModel> MapOne(const Services::Sync::Models::ChecklistResult& data) const override;
    [[nodiscard]] std::shared_ptr<Services::Sync::Models::ChecklistResult> MapOne(const Checklist::Presentation::ChecklistResultViewModel& data) const override;
    [[nodiscard]] std::shared_ptr<Checklist::Presentation::Erosion::ErosionLabelViewModel> MapOne(const Services::Sync::Models::ErosionLabel& data) const override;
    [[nodiscard]] std::shared_ptr<Services::Sync::Models::ErosionResult> MapOne(const Checklist::Presentation::Erosion::ErosionLabelViewModel& data) const override;
    [[nodiscard]] std::shared_ptr<Checklist::Presentation::Sparepart::SparepartListViewModel> MapOne(const Services::Sync::Models::SparepartList& data) const override;
    [[nodiscard]] std::shared_ptr<Checklist::Presentation::Sparepart::SparepartViewModel> MapOne(const Services::Sync::Models::Sparepart& data) const override;
    [[nodiscard]] std::shared_ptr<Services::Sync::Models::SparepartResult> MapOne(const Checklist::Presentation::Sparepart::SparepartViewModel& data) const override;
    [[nodiscard]] std::shared_ptr<Checklist::Presentation::Measurement::MeasurementValueViewModel> MapOne(const Services::Sync::Models::Measurement& data) const override;
    [[nodiscard]] std::shared_ptr<Services::Sync::Models::Measurement> MapOne(const Checklist::Presentation::Measurement::MeasurementValueViewModel& data) const override;
    [[nodiscard]] std::shared_ptr<Checklist::Presentation::Measurement::HardnessDropdownViewModel> MapOne(const Services::Sync::Models::HardnessDropdownValue& data) const override;
    [[nodiscard]] std::shared_ptr<Checklist::Presentation::Pressure::PressureViewModel> MapOne(const Services::Sync::Models::Pressure& data) const override;
    [[nodiscard]] std::shared_ptr<Services::Sync::Models::Pressure> MapOne(const Checklist::Presentation::Pressure::PressureViewModel& data) const override;
    [[nodiscard]] std::shared_ptr<Checklist::Presentation::Layer::LayerViewModel> MapOne(const Services::Sync::Models::LayerEntry& data) const override;
    [[nodiscard]] std::shared_ptr<Checklist::Presentation::Layer::LayerDropdownViewModel> MapOne(const Services::Sync::Models::LayerDropdownValue& data) const override;
    [[nodiscard]] std::shared_ptr<Services::Sync::Models::LayerResult> MapOne(const Checklist::Presentation::Layer::LayerViewModel& data) const override;

private:
    //! The translation of the field in the current language, "" when there is none.
    [[nodiscard]] QString T(const QUuid& fieldId) const;
    [[nodiscard]] QString CurrentLanguage() const;

    std::shared_ptr<ITranslationService> _translationService;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Mapping

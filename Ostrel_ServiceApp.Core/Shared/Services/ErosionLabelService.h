/*
 * Declares the erosion counterpart of the checklist service, with the user service as its only
 * dependency and coroutines for reading and saving.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IErosionLabelService.h"

#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The erosion labels and erosion results of the signed-in user.
class ErosionLabelService final : public IErosionLabelService
{
public:
    //! ArgumentNullException for none.
    explicit ErosionLabelService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService);

    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<Sync::Models::ErosionLabel>>> GetErosionLabelsForChecklistEntryId(QUuid checklistEntryId) override;
    // Takes the Id of a checklist result, whereas the labels above are looked up by checklist
    // entry; the two ids are not interchangeable.
    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<Sync::Models::ErosionResult>>> GetErosionResultsForChecklistResultId(QUuid checklistResultId) override;
    [[nodiscard]] QCoro::Task<QUuid> CreateOrUpdateErosionResult(std::shared_ptr<Sync::Models::ErosionResult> erosionResult) override;

private:
    // Shared ownership keeps the user service alive for the calls that open repositories through
    // it.
    const std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> _userService;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

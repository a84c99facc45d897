/*
 * Declares the database-backed implementation of the checklist interface, built on a user service
 * that gives access to the data and a translation service used for the dropdown label. Its
 * operations are coroutines, so results and errors arrive when the returned task is awaited. The
 * object holds only these two dependencies, so calls share no cached rows.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ITranslationService.h"

#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The checklist data of the signed-in user: the service group of a mould, its checklists,
//! their entries and the results of a mould, and the hardness choice of a result.
class ChecklistService final : public IChecklistService
{
public:
    //! ArgumentNullException for none.
    ChecklistService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService, std::shared_ptr<ITranslationService> translationService);

    // Ids are passed by value throughout, so each coroutine frame owns its copy and a caller's
    // variable may go away while the task is suspended.
    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<Sync::Models::ChecklistEntry>>> GetChecklistEntriesForChecklistId(QUuid checkListId) override;
    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<Sync::Models::Checklist>>> GetChecklistForServiceGroupId(QUuid serviceGroupId) override;
    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<Sync::Models::ChecklistResult>>> GetChecklistResultsForMouldId(QUuid mouldId) override;
    [[nodiscard]] QCoro::Task<std::shared_ptr<Sync::Models::ServiceGroup>> GetServiceGroupForMouldId(QUuid mouldId) override;
    [[nodiscard]] QCoro::Task<QUuid> CreateOrUpdateChecklistResult(std::shared_ptr<Sync::Models::ChecklistResult> checklistResult) override;
    // Unlike CreateOrUpdateChecklistResult, this never changes a row that already exists.
    [[nodiscard]] QCoro::Task<std::shared_ptr<Sync::Models::ChecklistResult>> CreateChecklistResultIfAbsent(
        std::shared_ptr<Sync::Models::ChecklistResult> checklistResult) override;
    [[nodiscard]] QCoro::Task<QUuid> GetHardnessDropdownResultIdForChecklistResultId(QUuid checklistResultId) override;
    [[nodiscard]] QCoro::Task<QString> GetHardnessDropdownLabelForChecklistId(QUuid checklistId) override;
    [[nodiscard]] QCoro::Task<> UpdateHardnessDropdownId(QUuid checklistResultId, QUuid dropdownId) override;

private:
    // Const and shared: set once in the constructor and kept alive as long as this service.
    const std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> _userService;
    const std::shared_ptr<ITranslationService> _translationService;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

/*
 * Declares the spare-part service as asynchronous operations over one injected user service.
 * Results arrive only when the returned task is awaited, and no method takes a user argument: the
 * user service passed to the constructor supplies that context.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/ISparepartService.h"

#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The spare-part lists, spare parts and spare-part results of the signed-in user.
class SparepartService final : public ISparepartService
{
public:
    //! ArgumentNullException for none.
    explicit SparepartService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService);

    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<Sync::Models::SparepartList>>> GetSparepartLists() override;
    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<Sync::Models::Sparepart>>> GetSparepartEntriesForSparepartListId(QUuid sparepartListId) override;
    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<Sync::Models::SparepartResult>>> GetSparepartResultEntriesForChecklistResultId(QUuid checklistResultId) override;
    [[nodiscard]] QCoro::Task<QUuid> CreateOrUpdateSparepartResult(std::shared_ptr<Sync::Models::SparepartResult> sparepartResult) override;

private:
    // Shared ownership keeps the user service alive as long as this object. The const pointer
    // cannot be reseated, which also rules out assigning one SparepartService to another.
    const std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> _userService;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

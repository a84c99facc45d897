#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IMouldService.h"

#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The moulds of the signed-in technician: a mould belongs to the technician whose user Id is its
//! CustomerId.
class MouldService final : public IMouldService
{
public:
    //! The fields a save of a stored mould changes: those the mould screens edit. Every other
    //! field of the stored row (dimensions, weight, sensor, secret, status, owner, ...) stays.
    static void CopyEditedFields(const Sync::Models::Mould& from, Sync::Models::Mould& onto);

    //! ArgumentNullException for none.
    explicit MouldService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService);

    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<Sync::Models::Mould>>> GetMouldsForCurrentUser() override;
    //! A new mould (all-zero Id) gets a new Id and the signed-in user as CustomerId and is
    //! inserted. A stored mould gets the edited fields of the given record onto the stored row;
    //! a mould with an Id that no visible row has goes to the repository's update as it is.
    [[nodiscard]] QCoro::Task<> CreateOrUpdateMould(std::shared_ptr<Sync::Models::Mould> mould) override;
    [[nodiscard]] QCoro::Task<bool> DoesMouldExistsForOstrelId(QString ostrelId) override;

private:
    const std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> _userService;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

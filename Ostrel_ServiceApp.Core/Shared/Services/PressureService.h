/*
 * Declares the service that saves a pressure test and finds it again by its checklist result.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IPressureService.h"

#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The pressure tests of the signed-in user.
class PressureService final : public IPressureService
{
public:
    //! ArgumentNullException for none.
    explicit PressureService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService);

    // Returns the id that the shared create-or-update helper gives.
    [[nodiscard]] QCoro::Task<QUuid> CreateOrUpdatePressure(std::shared_ptr<Sync::Models::Pressure> pressure) override;
    // Takes the id of the checklist result, not that of a pressure test.
    [[nodiscard]] QCoro::Task<std::shared_ptr<Sync::Models::Pressure>> GetPressureEntryForChecklistResultId(QUuid checklistResultId) override;

private:
    // Never null after construction; used in each call to open the repository.
    const std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> _userService;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

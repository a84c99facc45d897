/*
 * Declares a coroutine-based service whose calls share one user service and no other state.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IMeasurementService.h"

#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The measurements and the hardness dropdown values of the signed-in user.
class MeasurementService final : public IMeasurementService
{
public:
    //! ArgumentNullException for none.
    explicit MeasurementService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService);

    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<Sync::Models::Measurement>>> GetMeasurementEntriesForChecklistResultId(QUuid checklistResultId) override;
    // The caller's record is shared with the running task, not copied, so leave it unchanged until
    // the task has finished.
    [[nodiscard]] QCoro::Task<QUuid> CreateOrUpdateMeasurement(std::shared_ptr<Sync::Models::Measurement> measurement) override;
    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<Sync::Models::HardnessDropdownValue>>> GetHardnessDropdownValuesForChecklistEntryId(QUuid measurementEntryId) override;

private:
    // Checked once in the constructor and const afterwards, which lets the methods dereference it
    // without a test. Shared ownership keeps the user service alive as long as this object.
    const std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> _userService;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

/*
 * Implements the layer contract on top of the user service given at construction; each call opens
 * its repository through that service, so an instance holds no records of its own.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/ILayerService.h"

#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The layer entries, their dropdown values and the layer results of the signed-in user.
class LayerService final : public ILayerService
{
public:
    //! ArgumentNullException for none.
    explicit LayerService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService);

    [[nodiscard]] QCoro::Task<QUuid> CreateOrUpdateLayerResult(std::shared_ptr<Sync::Models::LayerResult> layerResult) override;
    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<Sync::Models::LayerDropdownValue>>> GetLayerDropdownValuesForLayerEntryId(QUuid layerEntryId) override;
    [[nodiscard]] QCoro::Task<std::shared_ptr<Sync::Models::LayerEntry>> GetLayerEntryForChecklistEntryId(QUuid checklistEntryId) override;
    [[nodiscard]] QCoro::Task<std::shared_ptr<Sync::Models::LayerResult>> GetLayerResultForChecklistResultId(QUuid checklistResultId) override;

private:
    // Set once and never null after construction. The methods are coroutines that reach it through
    // this, so the object has to stay alive while one of their tasks is running.
    const std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> _userService;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

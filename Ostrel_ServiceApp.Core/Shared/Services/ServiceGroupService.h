#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IServiceGroupsService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ITranslationService.h"

#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! Every service group of the signed-in user, wrapped with its translated name.
class ServiceGroupService final : public IServiceGroupsService
{
public:
    //! ArgumentNullException for none.
    ServiceGroupService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService,
                        std::shared_ptr<ITranslationService> translationService);

    //! Fails with the translation service's error when the translations are not loaded and there
    //! is a group to name.
    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<ServiceGroupWrapper>>> GetAllServiceGroups() override;

private:
    const std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> _userService;
    const std::shared_ptr<ITranslationService> _translationService;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

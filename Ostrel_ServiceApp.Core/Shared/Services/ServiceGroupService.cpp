/*
 * Reads the service groups from a repository opened for the call and pairs each with its display
 * name. The names are looked up after the fetch, one for each group, and stored as plain text in
 * the wrappers. A wrapper therefore keeps the name it was built with; to get other names the list
 * must be fetched again.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/ServiceGroupService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/UserRepositories.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::SimpleContracts;
using Sync::Models::ServiceGroup;

ServiceGroupService::ServiceGroupService(
    std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService,
    std::shared_ptr<ITranslationService> translationService)
    : _userService(SimpleContracts::NotNull(std::move(userService)))
    , _translationService(SimpleContracts::NotNull(std::move(translationService)))
{
}

QCoro::Task<std::vector<std::shared_ptr<ServiceGroupWrapper>>> ServiceGroupService::GetAllServiceGroups()
{
    QCoro::Task<UserRepositories::RepositoryPtr<ServiceGroup>> opened = UserRepositories::For<ServiceGroup>(*_userService);
    const auto repository = co_await std::move(opened);
    QCoro::Task<std::vector<std::shared_ptr<ServiceGroup>>> fetched = repository->Fetch();
    const std::vector<std::shared_ptr<ServiceGroup>> groups = co_await std::move(fetched);
    std::vector<std::shared_ptr<ServiceGroupWrapper>> wrappers;
    wrappers.reserve(groups.size());
    // Wrappers keep the order of the fetched groups. An exception from a lookup ends the whole
    // call, so no partial list is returned.
    for (const auto& group : groups) {
        auto wrapper = std::make_shared<ServiceGroupWrapper>();
        // The wrapper shares the fetched object, it does not copy it.
        wrapper->ServiceGroup = group;
        wrapper->DisplayName = _translationService->GetTranslationForFieldId(group->NameTranslationId);
        wrappers.push_back(std::move(wrapper));
    }
    co_return wrappers;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services

/*
 * Reads and stores layer data through repositories that are opened anew at each call. Every method
 * follows the same two steps: await UserRepositories::For for the record type, then run one query
 * or one store on the repository it yields. Nothing is cached between calls, so the injected user
 * service is the only state the methods share.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/LayerService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/UserRepositories.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::Linq::Expressions::Col;
using Lumivast::Common::SimpleContracts;
using namespace Sync::Models;

// NotNull checks the pointer before it reaches the member, so the methods dereference _userService
// without testing it.
LayerService::LayerService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService)
    : _userService(SimpleContracts::NotNull(std::move(userService)))
{
}

QCoro::Task<QUuid> LayerService::CreateOrUpdateLayerResult(std::shared_ptr<LayerResult> layerResult)
{
    QCoro::Task<UserRepositories::RepositoryPtr<LayerResult>> opened = UserRepositories::For<LayerResult>(*_userService);
    // Not const, unlike in the read methods, because the repository is moved into CreateOrUpdate;
    // a const pointer would be copied instead.
    auto repository = co_await std::move(opened);
    co_return co_await UserRepositories::CreateOrUpdate(std::move(repository), std::move(layerResult),
                                                        [](const LayerResult& from, LayerResult& onto) {
        // Only the six values and the two dropdown choices are carried over. Id and
        // ChecklistResultId are left out, so onto keeps its own identity and its link to the
        // checklist result. A new editable field of LayerResult has to be added here too, or this
        // copy drops it.
        onto.ValueLeft0 = from.ValueLeft0;
        onto.ValueLeft1 = from.ValueLeft1;
        onto.ValueLeft2 = from.ValueLeft2;
        onto.ValueRight0 = from.ValueRight0;
        onto.ValueRight1 = from.ValueRight1;
        onto.ValueRight2 = from.ValueRight2;
        onto.DropdownLeftId = from.DropdownLeftId;
        onto.DropdownRightId = from.DropdownRightId;
                                                        });
}

QCoro::Task<std::vector<std::shared_ptr<LayerDropdownValue>>> LayerService::GetLayerDropdownValuesForLayerEntryId(QUuid layerEntryId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<LayerDropdownValue>> opened = UserRepositories::For<LayerDropdownValue>(*_userService);
    // The local pointer holds the repository for as long as the fetch is suspended.
    const auto repository = co_await std::move(opened);
    co_return co_await repository->Fetch(Col(&LayerDropdownValue::LayerEntryId) == layerEntryId);
}

QCoro::Task<std::shared_ptr<LayerEntry>> LayerService::GetLayerEntryForChecklistEntryId(QUuid checklistEntryId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<LayerEntry>> opened = UserRepositories::For<LayerEntry>(*_userService);
    const auto repository = co_await std::move(opened);
    co_return co_await repository->FetchOne(Col(&LayerEntry::ChecklistEntryId) == checklistEntryId);
}

QCoro::Task<std::shared_ptr<LayerResult>> LayerService::GetLayerResultForChecklistResultId(QUuid checklistResultId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<LayerResult>> opened = UserRepositories::For<LayerResult>(*_userService);
    const auto repository = co_await std::move(opened);
    co_return co_await repository->FetchOne(Col(&LayerResult::ChecklistResultId) == checklistResultId);
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services

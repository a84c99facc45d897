/*
 * Reads erosion labels by checklist entry and erosion results by checklist result, and saves a
 * result's done state. Each call opens its own repository through the user service and awaits it
 * before querying, so nothing is carried over from one call to the next.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/ErosionLabelService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/UserRepositories.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::Linq::Expressions::Col;
using Lumivast::Common::SimpleContracts;
using namespace Sync::Models;

ErosionLabelService::ErosionLabelService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService)
    : _userService(SimpleContracts::NotNull(std::move(userService)))
{
}

// Labels belong to the checklist entry, so they are the same for every mould checked against it;
// the state per mould is in the erosion results.
QCoro::Task<std::vector<std::shared_ptr<ErosionLabel>>> ErosionLabelService::GetErosionLabelsForChecklistEntryId(QUuid checklistEntryId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<ErosionLabel>> opened = UserRepositories::For<ErosionLabel>(*_userService);
    const auto repository = co_await std::move(opened);
    co_return co_await repository->Fetch(Col(&ErosionLabel::ChecklistEntryId) == checklistEntryId);
}

QCoro::Task<std::vector<std::shared_ptr<ErosionResult>>> ErosionLabelService::GetErosionResultsForChecklistResultId(QUuid checklistResultId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<ErosionResult>> opened = UserRepositories::For<ErosionResult>(*_userService);
    const auto repository = co_await std::move(opened);
    co_return co_await repository->Fetch(Col(&ErosionResult::ChecklistResultId) == checklistResultId);
}

// Returns the Id of the saved row, which a caller needs after a first save to address the same row
// again.
QCoro::Task<QUuid> ErosionLabelService::CreateOrUpdateErosionResult(std::shared_ptr<ErosionResult> erosionResult)
{
    QCoro::Task<UserRepositories::RepositoryPtr<ErosionResult>> opened = UserRepositories::For<ErosionResult>(*_userService);
    auto repository = co_await std::move(opened);
    co_return co_await UserRepositories::CreateOrUpdate(std::move(repository), std::move(erosionResult),
                                                        [](const ErosionResult& from, ErosionResult& onto) {
        // Only the done flag is copied onto a stored result, so changing another field, such as
        // ChecklistResultId, has no effect on an update.
        onto.IsDone = from.IsDone;
                                                        });
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services

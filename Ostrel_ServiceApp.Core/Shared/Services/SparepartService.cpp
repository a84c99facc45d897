/*
 * Reads and saves spare-part records through repositories opened for the current user service.
 * Each of the four operations first awaits a repository for its own record type and then runs a
 * single fetch or save on it. This class keeps no repository between calls, so the shared user
 * service is its only state.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/SparepartService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/UserRepositories.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::Linq::Expressions::Col;
using Lumivast::Common::SimpleContracts;
using namespace Sync::Models;

SparepartService::SparepartService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService)
    : _userService(SimpleContracts::NotNull(std::move(userService)))
{
}

QCoro::Task<std::vector<std::shared_ptr<SparepartList>>> SparepartService::GetSparepartLists()
{
    // For receives a plain reference, which takes no share in ownership, so this service must
    // outlive the pending task.
    QCoro::Task<UserRepositories::RepositoryPtr<SparepartList>> opened = UserRepositories::For<SparepartList>(*_userService);
    const auto repository = co_await std::move(opened);
    co_return co_await repository->Fetch();
}

QCoro::Task<std::vector<std::shared_ptr<Sparepart>>> SparepartService::GetSparepartEntriesForSparepartListId(QUuid sparepartListId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<Sparepart>> opened = UserRepositories::For<Sparepart>(*_userService);
    const auto repository = co_await std::move(opened);
    // The comparison builds a filter expression for Fetch, not a bool. The id is a by-value
    // parameter, so the coroutine frame holds its own copy across both awaits.
    co_return co_await repository->Fetch(Col(&Sparepart::SparepartListId) == sparepartListId);
}

QCoro::Task<std::vector<std::shared_ptr<SparepartResult>>> SparepartService::GetSparepartResultEntriesForChecklistResultId(QUuid checklistResultId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<SparepartResult>> opened = UserRepositories::For<SparepartResult>(*_userService);
    const auto repository = co_await std::move(opened);
    co_return co_await repository->Fetch(Col(&SparepartResult::ChecklistResultId) == checklistResultId);
}

QCoro::Task<QUuid> SparepartService::CreateOrUpdateSparepartResult(std::shared_ptr<SparepartResult> sparepartResult)
{
    QCoro::Task<UserRepositories::RepositoryPtr<SparepartResult>> opened = UserRepositories::For<SparepartResult>(*_userService);
    // Not const, unlike in the fetch methods, because the pointer is moved into CreateOrUpdate
    // below.
    auto repository = co_await std::move(opened);
    co_return co_await UserRepositories::CreateOrUpdate(std::move(repository), std::move(sparepartResult),
                                                        [](const SparepartResult& from, SparepartResult& onto) {
        // Only the two amounts are carried across here; a further editable field needs its own
        // line in this lambda.
        onto.AmountFS = from.AmountFS;
        onto.AmountLS = from.AmountLS;
                                                        });
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services

/*
 * Loads the moulds of the signed-in user, saves single moulds and tests whether an OstrelId is in
 * use. Loading and saving first await the user's Id and then a repository, while the test needs
 * the repository alone. A save branches on the record's Id: a null one leads to an insert, any
 * other to a fetch, a merge through CopyEditedFields and an update.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/MouldService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/UserRepositories.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::Linq::Expressions::Col;
using Lumivast::Common::Linq::Expressions::Value;
using Lumivast::Common::SimpleContracts;
using Lumivast::EntityModel::Synchronization::Services::User::IUserServiceExtension;
using Sync::Models::Mould;

MouldService::MouldService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService)
    : _userService(SimpleContracts::NotNull(std::move(userService)))
{
}

// Copies without looking at the values: a blank Material in the source clears the stored Material.
// The source must therefore carry all nine fields, not just the changed ones, and a further
// editable field has to be added here to reach a stored row.
void MouldService::CopyEditedFields(const Mould& from, Mould& onto)
{
    onto.OstrelId = from.OstrelId;
    onto.Name = from.Name;
    onto.Material = from.Material;
    onto.ManufacturingDate = from.ManufacturingDate;
    onto.MatChargeNr = from.MatChargeNr;
    onto.Order = from.Order;
    onto.ProjectDwg = from.ProjectDwg;
    onto.ServiceGroupId = from.ServiceGroupId;
    onto.SparepartListId = from.SparepartListId;
}

QCoro::Task<std::vector<std::shared_ptr<Mould>>> MouldService::GetMouldsForCurrentUser()
{
    QCoro::Task<QUuid> user = IUserServiceExtension::GetUserId(*_userService);
    const QUuid userId = co_await std::move(user);
    // The member is read again after a suspension, so this service must outlive the tasks it hands
    // out.
    QCoro::Task<UserRepositories::RepositoryPtr<Mould>> opened = UserRepositories::For<Mould>(*_userService);
    const auto repository = co_await std::move(opened);
    co_return co_await repository->Fetch(Col(&Mould::CustomerId) == userId);
}

QCoro::Task<> MouldService::CreateOrUpdateMould(std::shared_ptr<Mould> mould)
{
    SimpleContracts::NotNull(mould);
    QCoro::Task<QUuid> user = IUserServiceExtension::GetUserId(*_userService);
    const QUuid userId = co_await std::move(user);
    QCoro::Task<UserRepositories::RepositoryPtr<Mould>> opened = UserRepositories::For<Mould>(*_userService);
    const auto repository = co_await std::move(opened);
    if (mould->Id.isNull()) {
        // The Id is written into the caller's own object, so a second save of that object takes
        // the update path instead of inserting another mould.
        mould->Id = QUuid::createUuid();
        mould->CustomerId = userId;
        QCoro::Task<bool> inserted = repository->Insert(mould);
        (void)co_await std::move(inserted);
        co_return;
    }
    // A record built from the screens carries only what they edit; writing it whole would wipe
    // the server's data of the mould, so the edited fields go onto the stored row.
    QCoro::Task<std::shared_ptr<Mould>> fetched = repository->FetchOne(Col(&Mould::Id) == mould->Id);
    std::shared_ptr<Mould> stored = co_await std::move(fetched);
    if (stored)
        CopyEditedFields(*mould, *stored);
    else
        stored = mould;
    QCoro::Task<bool> updated = repository->Update(std::move(stored));
    (void)co_await std::move(updated);
}

QCoro::Task<bool> MouldService::DoesMouldExistsForOstrelId(QString ostrelId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<Mould>> opened = UserRepositories::For<Mould>(*_userService);
    const auto repository = co_await std::move(opened);
    // Both sides are lowered, so "ab-12" finds a stored "AB-12". There is no filter on CustomerId
    // here, unlike in GetMouldsForCurrentUser.
    QCoro::Task<std::shared_ptr<Mould>> fetched =
        repository->FetchOne(Col(&Mould::OstrelId).ToLower() == Value(ostrelId).ToLower());
    co_return co_await std::move(fetched) != nullptr;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services

/*
 * Answers common questions about the signed-in user on top of IUserService: the database
 * connection, the id, the super admin role and the last successful sync date. Most helpers go
 * through GetUserConnection and differ in how they treat an absent user: some return null, false
 * or no value, while others throw NoSignedInUserException. The service is passed by reference, so
 * it must stay alive until the returned task has finished.
 */
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserServiceExtension.h"

#include "Lumivast.EntityModel.Synchronization/Exceptions/NoSignedInUserException.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/LastSuccessfulSyncDate.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserExtensions.h"

namespace Lumivast::EntityModel::Synchronization::Services::User {

using Models::Database::User::LastSuccessfulSyncDate;

// Null covers two cases alike: no current user, and a current user whose data holds no connection.
QCoro::Task<IUserServiceExtension::DbConnectionPtr> IUserServiceExtension::GetUserConnection(IUserService& userService)
{
    QCoro::Task<IUserService::ActiveUserDataPtr> current = userService.GetCurrentActiveUser();
    const IUserService::ActiveUserDataPtr data = co_await std::move(current);
    co_return data ? data->UserConnection : DbConnectionPtr();
}

QCoro::Task<IUserServiceExtension::DbConnectionPtr> IUserServiceExtension::TryGetUserConnection(IUserService& userService)
{
    return GetUserConnection(userService);
}

// Turns the null result of GetUserConnection into an exception, so callers can use the connection
// without checking it.
QCoro::Task<IUserServiceExtension::DbConnectionPtr> IUserServiceExtension::RequireUserConnection(IUserService& userService)
{
    QCoro::Task<DbConnectionPtr> open = GetUserConnection(userService);
    DbConnectionPtr connection = co_await std::move(open);
    if (!connection)
        throw Exceptions::NoSignedInUserException();
    co_return connection;
}

QCoro::Task<QUuid> IUserServiceExtension::GetUserId(IUserService& userService)
{
    QCoro::Task<IUserService::ActiveUserDataPtr> current = userService.GetCurrentActiveUser();
    const IUserService::ActiveUserDataPtr data = co_await std::move(current);
    // The data can be present without its User, and there is no id to return then either, so both
    // cases throw.
    if (!data || !data->User)
        throw Exceptions::NoSignedInUserException();
    co_return data->User->UserId;
}

QCoro::Task<> IUserServiceExtension::RunInUserTransaction(IUserService& userService,
                                                          std::function<QCoro::Task<>(AsyncConnection)> action)
{
    QCoro::Task<DbConnectionPtr> open = RequireUserConnection(userService);
    // With nobody signed in this throws before the action is ever called. The local pointer keeps
    // the connection object alive until the transaction has ended, even if the service lets go of
    // it meanwhile.
    const DbConnectionPtr connection = co_await std::move(open);
    QCoro::Task<> run = connection->RunInTransaction(std::move(action));
    co_await std::move(run);
}

QCoro::Task<bool> IUserServiceExtension::IsCurrentUserSuperAdmin(IUserService& userService)
{
    QCoro::Task<IUserService::IUserPtr> read = userService.GetCurrentUser();
    const IUserService::IUserPtr user = co_await std::move(read);
    // Without a user the role check is skipped and the answer is false.
    co_return user && Models::Database::User::UserExtensions::IsSuperAdmin(*user);
}

QCoro::Task<bool> IUserServiceExtension::IsUserConnectionAvailable(IUserService& userService)
{
    QCoro::Task<DbConnectionPtr> open = TryGetUserConnection(userService);
    const DbConnectionPtr connection = co_await std::move(open);
    co_return connection != nullptr;
}

// No value is returned both when there is no user connection and when the table has no row yet, so
// callers cannot tell the two apart.
QCoro::Task<std::optional<Common::System::DateTime>>
IUserServiceExtension::GetLastSuccessfulSyncDate(IUserService& userService)
{
    QCoro::Task<DbConnectionPtr> open = TryGetUserConnection(userService);
    const DbConnectionPtr connection = co_await std::move(open);
    if (!connection)
        co_return std::nullopt;
    // At most one row is fetched and no order is given, so the result is only definite while the
    // table holds a single row.
    QCoro::Task<std::vector<std::shared_ptr<LastSuccessfulSyncDate>>> read =
        connection->Connection()->Table<LastSuccessfulSyncDate>().Take(1).ToListAsync();
    const std::vector<std::shared_ptr<LastSuccessfulSyncDate>> rows = co_await std::move(read);
    if (rows.empty())
        co_return std::nullopt;
    co_return rows.front()->Timestamp;
}

} // namespace Lumivast::EntityModel::Synchronization::Services::User

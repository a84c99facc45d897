#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include "Lumivast.Common/System/DateTime.h"

#include <QUuid>

#include <functional>
#include <optional>

namespace Lumivast::EntityModel::Synchronization::Services::User {

//! What the rest of the system needs of the signed-in user: the user's bundle, the user id,
//! transactions on the user's database, the role check and the last successful synchronisation.
//! Operations that need a user fail with NoSignedInUserException while nobody is signed in;
//! those that answer a question answer none or false.
class IUserServiceExtension
{
public:
    IUserServiceExtension() = delete;

    using DbConnectionPtr = std::shared_ptr<Database::DbConnection>;
    using AsyncConnection = Database::DbConnection::AsyncConnection;

    //! The current user's bundle, or none.
    [[nodiscard]] static QCoro::Task<DbConnectionPtr> GetUserConnection(IUserService& userService);
    //! The same as GetUserConnection.
    [[nodiscard]] static QCoro::Task<DbConnectionPtr> TryGetUserConnection(IUserService& userService);
    [[nodiscard]] static QCoro::Task<QUuid> GetUserId(IUserService& userService);
    //! Runs the action with the user bundle's connection in one transaction of it; a failing
    //! action rolls back and its failure is raised.
    [[nodiscard]] static QCoro::Task<> RunInUserTransaction(IUserService& userService,
                                                            std::function<QCoro::Task<>(AsyncConnection)> action);
    template <typename T>
    [[nodiscard]] static QCoro::Task<T> RunInUserTransaction(IUserService& userService,
                                                             std::function<QCoro::Task<T>(AsyncConnection)> action)
    {
        QCoro::Task<DbConnectionPtr> open = RequireUserConnection(userService);
        const DbConnectionPtr connection = co_await std::move(open);
        QCoro::Task<T> run = connection->RunInTransaction<T>(std::move(action));
        co_return co_await std::move(run);
    }
    //! Whether the user row holds a role that is SuperAdmin; false without a user.
    [[nodiscard]] static QCoro::Task<bool> IsCurrentUserSuperAdmin(IUserService& userService);
    [[nodiscard]] static QCoro::Task<bool> IsUserConnectionAvailable(IUserService& userService);
    //! The Timestamp of the LastSuccessfulSyncDate row; none when the table is empty or nobody
    //! is signed in.
    [[nodiscard]] static QCoro::Task<std::optional<Common::System::DateTime>>
    GetLastSuccessfulSyncDate(IUserService& userService);

private:
    [[nodiscard]] static QCoro::Task<DbConnectionPtr> RequireUserConnection(IUserService& userService);
};

} // namespace Lumivast::EntityModel::Synchronization::Services::User

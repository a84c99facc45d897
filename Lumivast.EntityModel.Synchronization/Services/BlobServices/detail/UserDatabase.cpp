/*
 * Finds the signed-in user's database for the blob services and reads the time of the last
 * successful run from it. Both functions start from the user service they are given and keep
 * nothing between calls, so that service is asked again each time. LastSuccessfulSyncDate goes
 * through Connection and therefore throws the same exception when nobody is signed in.
 */
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/detail/UserDatabase.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUserData.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/LastSuccessfulSyncDate.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::detail {

QCoro::Task<std::shared_ptr<Database::DbConnection>> UserDatabase::Connection(User::IUserService& userService)
{
    QCoro::Task<User::IUserService::ActiveUserDataPtr> current = userService.GetCurrentActiveUser();
    const User::IUserService::ActiveUserDataPtr data = co_await std::move(current);
    // A user record without an open connection counts as not signed in, so a caller never gets a
    // null bundle back.
    if (!data || !data->UserConnection)
        throw Common::System::InvalidOperationException(
            QStringLiteral("No user is signed in, so there is no user database for blobs."));
    co_return data->UserConnection;
}

QCoro::Task<std::optional<Common::System::DateTime>> UserDatabase::LastSuccessfulSyncDate(User::IUserService& userService)
{
    QCoro::Task<std::shared_ptr<Database::DbConnection>> open = Connection(userService);
    const std::shared_ptr<Database::DbConnection> connection = co_await std::move(open);
    const auto table = connection->Connection()->Table<Models::Database::User::LastSuccessfulSyncDate>();
    auto read = table.FirstOrDefaultAsync();
    const auto row = co_await std::move(read);
    // An empty table is an ordinary result and gives nullopt, whereas a missing user has already
    // thrown above.
    if (!row)
        co_return std::nullopt;
    co_return row->Timestamp;
}

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::detail

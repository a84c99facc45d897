#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/detail/UserDatabase.h"

#include "Lumivast.EntityModel.Synchronization/Exceptions/NoSignedInUserException.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserServiceExtension.h"

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::detail {

QCoro::Task<std::shared_ptr<Database::DbConnection>> UserDatabase::Connection(User::IUserService& userService)
{
    QCoro::Task<std::shared_ptr<Database::DbConnection>> open = User::IUserServiceExtension::GetUserConnection(userService);
    std::shared_ptr<Database::DbConnection> connection = co_await std::move(open);
    if (!connection)
        throw Exceptions::NoSignedInUserException();
    co_return connection;
}

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::detail

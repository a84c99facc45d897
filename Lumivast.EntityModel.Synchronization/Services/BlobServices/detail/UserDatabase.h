#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include "Lumivast.Common/System/DateTime.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::detail {

//! What the blob services read of the signed-in user: the bundle of the user's database and the
//! time of the last successful run.
class UserDatabase
{
public:
    UserDatabase() = delete;

    //! The current user's bundle; without a signed-in user InvalidOperationException.
    [[nodiscard]] static QCoro::Task<std::shared_ptr<Database::DbConnection>> Connection(User::IUserService& userService);
    //! The Timestamp of the first LastSuccessfulSyncDate row; none while the table is empty.
    [[nodiscard]] static QCoro::Task<std::optional<Common::System::DateTime>> LastSuccessfulSyncDate(
        User::IUserService& userService);
};

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::detail

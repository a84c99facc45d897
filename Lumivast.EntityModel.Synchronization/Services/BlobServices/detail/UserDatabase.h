#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::detail {

//! The signed-in user's database as the blob services need it.
class UserDatabase
{
public:
    UserDatabase() = delete;

    //! The current user's bundle; without a signed-in user NoSignedInUserException.
    [[nodiscard]] static QCoro::Task<std::shared_ptr<Database::DbConnection>> Connection(User::IUserService& userService);
};

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::detail

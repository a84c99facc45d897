#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUser.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Database {
class DbConnection;
}

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

//! The signed-in user's row together with the bundle of the user's database (in memory only).
struct ActiveUserData
{
    std::shared_ptr<ActiveUser> User;
    std::shared_ptr<Services::Database::DbConnection> UserConnection;
};

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User

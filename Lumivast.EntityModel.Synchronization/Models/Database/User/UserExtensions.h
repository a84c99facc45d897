#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/IUser.h"

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

class UserExtensions
{
public:
    UserExtensions() = delete;

    //! Whether one of the user's roles is SuperAdmin; false without roles.
    [[nodiscard]] static bool IsSuperAdmin(const IUser& user);
};

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User

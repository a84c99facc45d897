#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserRole.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserRoleTypes.h"

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

class UserRoleExtension
{
public:
    UserRoleExtension() = delete;

    //! "super_admin" is SuperAdmin, "backend_admin" BackendAdmin (exact, case-sensitive); any
    //! other name or none is AppUser.
    [[nodiscard]] static UserRoleTypes GetRole(const UserRole& userRole);
};

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User

/*
 * Decides whether a user is a super administrator by mapping each role name to its enum value
 * until one matches.
 */
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserExtensions.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserRoleExtension.h"

#include <algorithm>

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

bool UserExtensions::IsSuperAdmin(const IUser& user)
{
    const auto roles = user.GetRoles();
    // The null check comes first, so a missing role list gives false; an empty list does too.
    return roles && std::any_of(roles->begin(), roles->end(), [](const UserRole& role) {
               return UserRoleExtension::GetRole(role) == UserRoleTypes::SuperAdmin;
           });
}

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User

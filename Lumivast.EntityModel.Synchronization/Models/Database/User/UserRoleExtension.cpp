/*
 * Maps a role's text to the enum by comparing exact names in turn.
 */
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserRoleExtension.h"

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

UserRoleTypes UserRoleExtension::GetRole(const UserRole& userRole)
{
    if (userRole.Role == QStringLiteral("super_admin"))
        return UserRoleTypes::SuperAdmin;
    if (userRole.Role == QStringLiteral("backend_admin"))
        return UserRoleTypes::BackendAdmin;
    // An unknown name falls to the ordinary user, so it does not gain administrator rights.
    return UserRoleTypes::AppUser;
}

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User

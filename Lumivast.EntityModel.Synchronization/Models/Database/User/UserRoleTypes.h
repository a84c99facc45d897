/*
 * Lists the kinds of role with explicit numbers, which stay fixed if entries are reordered.
 */
#pragma once

#include <cstdint>

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

enum class UserRoleTypes : std::int32_t
{
    SuperAdmin = 0,
    AppUser = 1,
    BackendAdmin = 2,
};

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User

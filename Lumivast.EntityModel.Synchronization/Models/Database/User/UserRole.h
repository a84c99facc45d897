/*
 * Defines a user's role as it is read from JSON and kept in a table. The describe macro lists the
 * fields by name; the two trait specialisations build on them, one for the JSON keys and one for
 * the primary key.
 */
#pragma once

#include "Lumivast.Common.Sqlite/Database/TableTraits.h"
#include "Lumivast.Common/Serializing/Json/JsonTraits.h"

#include <boost/describe.hpp>

#include <QString>

#include <cstdint>

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

//! One role of the signed-in user, a row of its own in the user's database.
struct UserRole
{
    std::int32_t Id = 0;
    //! The role's name ("super_admin", "backend_admin", ...).
    QString Role;
    QString GuardName;
};
BOOST_DESCRIBE_STRUCT(UserRole, (), (Id, Role, GuardName))

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Lumivast::EntityModel::Synchronization::Models::Database::User::UserRole>
{
    // The keys differ from the field names: Role is filled from "name", not from "role", and
    // GuardName from the snake case "guard_name".
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "Id", .Key = "id"},
        {.Member = "Role", .Key = "name"},
        {.Member = "GuardName", .Key = "guard_name"},
    };
};

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::EntityModel::Synchronization::Models::Database::User::UserRole>
{
    static TableAnnotations Annotations()
    {
        using T = Lumivast::EntityModel::Synchronization::Models::Database::User::UserRole;
        // Id is the primary key, so the table holds one row per role id.
        return TableAnnotations().Table(QString()).PrimaryKey(&T::Id);
    }
};

/*
 * Joins the synchronised base record with the IUser contract: the accessors work directly on the
 * described fields, so code using the interface and code mapping the members see the same values,
 * while the table mapping leaves the roles out.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/SyncEntity.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/IUser.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserRole.h"

#include <boost/describe.hpp>

#include <QString>

#include <optional>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

//! The user row in the user's database. The roles travel with it in JSON but are rows of
//! their own ("roles" has no column).
struct User : public SyncEntity, public IUser
{
    QString Name;
    QString Email;
    // No value means that no roles were given, which differs from an empty list; a row loaded from
    // the table has no value here, since the column is ignored.
    std::optional<std::vector<UserRole>> Roles;

    [[nodiscard]] QString GetName() const override { return Name; }
    void SetName(QString name) override { Name = std::move(name); }
    [[nodiscard]] QString GetEmail() const override { return Email; }
    void SetEmail(QString email) override { Email = std::move(email); }
    // Returns a copy, so changing the result leaves the record as it was; changed roles go back
    // through SetRoles.
    [[nodiscard]] std::optional<std::vector<UserRole>> GetRoles() const override { return Roles; }
    void SetRoles(std::optional<std::vector<UserRole>> roles) override { Roles = std::move(roles); }
};
BOOST_DESCRIBE_STRUCT(User, (SyncEntity), (Name, Email, Roles))

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User

// This full specialisation is chosen over the constrained one for records derived from SyncEntity,
// so nothing from that one applies here by itself.
template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::EntityModel::Synchronization::Models::Database::User::User>
{
    static TableAnnotations Annotations()
    {
        using T = Lumivast::EntityModel::Synchronization::Models::Database::User::User;
        // Starting from BaseAnnotations keeps Id as the primary key.
        return T::BaseAnnotations().Ignore(&T::Roles);
    }
};

#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserRole.h"

#include <QString>

#include <optional>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

//! The signed-in user as the sign-in result carries it. The record (`User`) also is a
//! synchronised record with a GUID key.
class IUser
{
public:
    virtual ~IUser() = default;

    [[nodiscard]] virtual QString GetName() const = 0;
    virtual void SetName(QString name) = 0;
    [[nodiscard]] virtual QString GetEmail() const = 0;
    virtual void SetEmail(QString email) = 0;
    //! The roles; none when the reply carried none.
    [[nodiscard]] virtual std::optional<std::vector<UserRole>> GetRoles() const = 0;
    virtual void SetRoles(std::optional<std::vector<UserRole>> roles) = 0;

protected:
    IUser() = default;
    IUser(const IUser&) = default;
    IUser& operator=(const IUser&) = default;
};

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User

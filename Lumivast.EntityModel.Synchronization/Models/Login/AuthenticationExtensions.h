#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUser.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/IAuthentication.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Models::Login {

class AuthenticationExtensions
{
public:
    AuthenticationExtensions() = delete;

    //! A new row for the authentication's user with its tokens and expiry, signed in now.
    //! ArgumentException("auth") for an authentication without user.
    [[nodiscard]] static std::shared_ptr<Database::User::ActiveUser> ToActiveUser(const IAuthentication& auth);
    //! Takes the tokens and expiry of the authentication into the row, signed in now; the
    //! row's UserId stays.
    static void ApplyToActiveUser(const IAuthentication& auth, Database::User::ActiveUser& user);
};

} // namespace Lumivast::EntityModel::Synchronization::Models::Login

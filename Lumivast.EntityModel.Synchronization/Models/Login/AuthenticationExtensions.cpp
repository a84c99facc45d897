/*
 * Turns an authentication into the stored row of the active user. ToActiveUser creates the row and
 * sets its user id, then leaves the rest to ApplyToActiveUser, which also serves to renew an
 * existing row.
 */
#include "Lumivast.EntityModel.Synchronization/Models/Login/AuthenticationExtensions.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::Synchronization::Models::Login {

std::shared_ptr<Database::User::ActiveUser> AuthenticationExtensions::ToActiveUser(const IAuthentication& auth)
{
    // The cast gives null both for a missing user and for one of another type, so both end in the
    // exception below.
    const auto user = std::dynamic_pointer_cast<Database::User::User>(auth.GetUser());
    if (!user)
        throw Common::System::ArgumentException(QStringLiteral("The authentication carries no user."),
                                                QStringLiteral("auth"));
    auto row = std::make_shared<Database::User::ActiveUser>();
    row->UserId = user->Id;
    ApplyToActiveUser(auth, *row);
    return row;
}

void AuthenticationExtensions::ApplyToActiveUser(const IAuthentication& auth, Database::User::ActiveUser& user)
{
    user.Token = auth.GetAccessToken();
    user.RefreshToken = auth.GetRefreshToken();
    user.ValidUntil = auth.GetAccessTokenExpiryDate();
    // Set on each call, so renewing a row after a token refresh moves LastLogin as well.
    user.LastLogin = Common::System::DateTimeOffset::Now();
}

} // namespace Lumivast::EntityModel::Synchronization::Models::Login

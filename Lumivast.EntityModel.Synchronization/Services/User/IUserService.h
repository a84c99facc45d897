#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUserData.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/IUser.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/AuthenticationPtr.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::User {

//! The signed-in user of the device: the sign-in result, the active-user row in the main
//! database through which the last sign-in survives a restart, and the bundle of the user's own
//! database.
class IUserService
{
public:
    using ActiveUserDataPtr = std::shared_ptr<Models::Database::User::ActiveUserData>;
    using IUserPtr = std::shared_ptr<Models::Database::User::IUser>;

    virtual ~IUserService() = default;

    //! Takes a sign-in result (with user), a refresh result (without) or none (nobody).
    [[nodiscard]] virtual QCoro::Task<> SetCurrentUser(Models::Login::AuthenticationPtr authentication) = 0;
    //! The current user, loaded from the main database on first use; none when nobody is
    //! signed in.
    [[nodiscard]] virtual QCoro::Task<ActiveUserDataPtr> GetCurrentActiveUser() = 0;
    //! The current user as far as it is loaded, at once.
    [[nodiscard]] virtual ActiveUserDataPtr TryGetCurrentActiveUser() const = 0;
    //! The user row with its roles; none when nobody is signed in.
    [[nodiscard]] virtual QCoro::Task<IUserPtr> GetCurrentUser() = 0;
    //! Signs the device out: the stored tokens are cleared and nobody is signed in any more.
    [[nodiscard]] virtual QCoro::Task<> RemoveCurrentActiveUser() = 0;
    [[nodiscard]] virtual QCoro::Task<IUserPtr> GetDBUser() = 0;

protected:
    IUserService() = default;
    IUserService(const IUserService&) = delete;
    IUserService& operator=(const IUserService&) = delete;
};

using IUserServicePtr = std::shared_ptr<IUserService>;

} // namespace Lumivast::EntityModel::Synchronization::Services::User

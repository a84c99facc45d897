#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUser.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/AuthenticationPtr.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <utility>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The application's sign-in against the master-data server. The outcome of a sign-in reaches
//! the screens as LoginSuccededEvent or LoginFailedEvent on the event aggregator.
class IAuthService
{
public:
    using ActiveUserPtr = std::shared_ptr<Lumivast::EntityModel::Synchronization::Models::Database::User::ActiveUser>;

    virtual ~IAuthService() = default;

    //! The signed-in user and whether there is one.
    [[nodiscard]] virtual QCoro::Task<std::pair<ActiveUserPtr, bool>> IsAuthenticated() = 0;
    //! Signs in with e-mail address and password as typed. Never fails: the authentication (an
    //! OstrelAuthentication), or none when the sign-in failed. Publishes its event before the
    //! task completes.
    [[nodiscard]] virtual QCoro::Task<Lumivast::EntityModel::Synchronization::Models::Login::AuthenticationPtr>
    Login(QString email, QString password) = 0;
    //! Forgets the signed-in user through the user service.
    [[nodiscard]] virtual QCoro::Task<> Logout() = 0;

protected:
    IAuthService() = default;
    IAuthService(const IAuthService&) = delete;
    IAuthService& operator=(const IAuthService&) = delete;
};

using IAuthServicePtr = std::shared_ptr<IAuthService>;

} // namespace Ostrel_ServiceApp::Core::Shared::Services

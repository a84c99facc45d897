#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IApiService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IAuthService.h"

#include "Lumivast.EntityModel.Synchronization.Hosted/Auth/HostedAuthenticationMessenger.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Login/HostedLoginService.h"

#include "Lumivast.Framework/Events/EventAggregator.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! Signs a technician in: posts {"email", "password"} through the API service's fresh client to
//! "api/auth/login", hands the reply to the user service (which keeps the user and the tokens and
//! opens the user's database) and publishes the outcome. It is built on the engine's login
//! service but uses none of it; its Login also answers the inherited sign-in by user name and
//! password. The password is never logged and never travels with an event. One instance for the
//! process; call from coroutines on a thread with an event loop.
class AuthService final : public Lumivast::EntityModel::Synchronization::Hosted::HostedLoginService,
                          public IAuthService
{
public:
    //! The path of the sign-in, relative to the server's base address.
    static inline const QString LoginApi = QStringLiteral("api/auth/login");

    //! The first four go to the engine's login service (which reads the provider's JSON client
    //! at once). ArgumentNullException ("apiService", "userService", "eventAggregator") for those
    //! missing.
    AuthService(Lumivast::EntityModel::Synchronization::Services::Configuration::IAppConfigurationPtr configuration,
                Lumivast::EntityModel::Synchronization::Services::ClientProvider::IHttpClientProviderPtr httpClientProvider,
                Lumivast::EntityModel::Synchronization::Models::Login::ILoginIdentificationFactoryPtr loginIdentificationFactory,
                std::shared_ptr<Lumivast::EntityModel::Synchronization::Hosted::HostedAuthenticationMessenger>
                    hostedAuthenticationMessenger,
                std::shared_ptr<IApiService> apiService,
                Lumivast::EntityModel::Synchronization::Services::User::IUserServicePtr userService,
                std::shared_ptr<Lumivast::Framework::Events::EventAggregator> eventAggregator);

    //! The current active user of the user service.
    [[nodiscard]] QCoro::Task<std::pair<ActiveUserPtr, bool>> IsAuthenticated() override;
    //! Any failure (an error reply, no network, an unreadable reply, a failure of the user
    //! service, a server address that may not carry the password) publishes LoginFailedEvent and
    //! gives none; it is neither logged nor thrown on. After a sign-in the user service's current
    //! user is published as LoginSuccededEvent; when it has none, no event is published and the
    //! authentication is returned all the same.
    [[nodiscard]] QCoro::Task<Lumivast::EntityModel::Synchronization::Models::Login::AuthenticationPtr>
    Login(QString email, QString password) override;
    //! RemoveCurrentActiveUser of the user service, nothing else.
    [[nodiscard]] QCoro::Task<> Logout() override;

private:
    // The configuration and the user service are the engine's login service's (`_config`,
    // `_userService`); the sign-in takes its address from the API service.
    const std::shared_ptr<IApiService> _apiService;
    const std::shared_ptr<Lumivast::Framework::Events::EventAggregator> _eventAggregator;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Login/ILoginIdentificationFactory.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/IHttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/IAppConfiguration.h"
#include "Lumivast.EntityModel.Synchronization/Services/Login/ILoginService.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

namespace Lumivast::EntityModel::Synchronization::Services::Login {

//! Signs in over the shared JSON client and stores nothing itself: the caller hands the result
//! to the user service. Signing out clears the stored tokens through the user service and
//! announces it; no request goes to the server.
class LoginService : public ILoginService
{
public:
    using ILoginService::Login;

    [[nodiscard]] QCoro::Task<Models::Login::AuthenticationPtr> Login(QString userName, QString password) override;
    //! Throws ArgumentNullException ("userName", "password") for a null text.
    [[nodiscard]] QCoro::Task<Models::Login::AuthenticationPtr>
    Login(QString userName, QString password, QVariantMap additionalValues) override;
    //! Throws ArgumentNullException ("loginId"); a reply that is no success fails with
    //! ApiException.
    [[nodiscard]] QCoro::Task<Models::Login::AuthenticationPtr>
    Login(Models::Login::ILoginIdentificationPtr loginId) override;
    //! Clears the stored tokens, then announces the sign-out and that there is no authentication.
    [[nodiscard]] QCoro::Task<> Logout() override;

protected:
    //! Reads the provider's JSON client at once, which creates the shared client. Throws
    //! ArgumentNullException ("httpClientProvider", "httpClientProvider.JsonHttpClient").
    LoginService(ClientProvider::IHttpClientProviderPtr httpClientProvider,
                 Configuration::IAppConfigurationPtr config, User::IUserServicePtr userService,
                 Models::Login::ILoginIdentificationFactoryPtr loginIdentificationFactory);

    virtual void PublishLogoutEvent() = 0;
    virtual void PublishAuthenticationChangedEvent(const Models::Login::AuthenticationPtr& authentication) = 0;

    [[nodiscard]] std::shared_ptr<Common::Net::Http::JsonHttpClient> LoginClient() const override { return _client; }
    [[nodiscard]] QString LoginPath() const override;

    const std::shared_ptr<Common::Net::Http::JsonHttpClient> _client;
    const Configuration::IAppConfigurationPtr _config;
    const User::IUserServicePtr _userService;
    const Models::Login::ILoginIdentificationFactoryPtr _loginIdentificationFactory;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Login

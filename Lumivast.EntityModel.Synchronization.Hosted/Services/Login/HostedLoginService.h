#pragma once

#include "Lumivast.EntityModel.Synchronization.Hosted/Auth/HostedAuthenticationMessenger.h"

#include "Lumivast.EntityModel.Synchronization/Services/Login/LoginService.h"

#include "Lumivast.Framework/Events/EventAggregator.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Hosted {

//! The login service that announces a sign-out as LogoutEvent and AuthenticationChangedEvent.
//! It takes the messenger only so that whoever builds the service has built the messenger that
//! keeps the token handler's authentication current.
class HostedLoginService : public Services::Login::LoginService
{
public:
    //! Throws ArgumentNullException ("httpClientProvider", "httpClientProvider.JsonHttpClient")
    //! and, for an absent aggregator, the NotNull failure.
    HostedLoginService(Services::ClientProvider::IHttpClientProviderPtr httpClientProvider,
                       std::shared_ptr<Framework::Events::EventAggregator> ea,
                       Services::Configuration::IAppConfigurationPtr config,
                       Services::User::IUserServicePtr userService,
                       Models::Login::ILoginIdentificationFactoryPtr loginIdentificationFactory,
                       std::shared_ptr<HostedAuthenticationMessenger> hostedAuthenticationMessenger);

protected:
    void PublishLogoutEvent() override;
    void PublishAuthenticationChangedEvent(const Models::Login::AuthenticationPtr& authentication) override;

private:
    const std::shared_ptr<Framework::Events::EventAggregator> _eventAggregator;
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted

/*
 * Forwards the base login service's two notifications to the event aggregator, so that other parts
 * can react without knowing the login service. The authentication event is the same one the hosted
 * client provider subscribes its token refresher to.
 */
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Login/HostedLoginService.h"

#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Login/LogoutEvent.h"

#include "Lumivast.EntityModel.Synchronization/Models/Login/AuthenticationChangedEvent.h"

#include "Lumivast.Common/SimpleContracts.h"

namespace Lumivast::EntityModel::Synchronization::Hosted {

// The aggregator is checked after the base constructor has run, so the base's own argument
// failures come first. The unnamed messenger is neither used nor stored here.
HostedLoginService::HostedLoginService(Services::ClientProvider::IHttpClientProviderPtr httpClientProvider,
                                       std::shared_ptr<Framework::Events::EventAggregator> ea,
                                       Services::Configuration::IAppConfigurationPtr config,
                                       Services::User::IUserServicePtr userService,
                                       Models::Login::ILoginIdentificationFactoryPtr loginIdentificationFactory,
                                       std::shared_ptr<HostedAuthenticationMessenger>)
    : LoginService(std::move(httpClientProvider), std::move(config), std::move(userService),
                   std::move(loginIdentificationFactory))
    , _eventAggregator(Common::SimpleContracts::NotNull(std::move(ea)))
{
}

void HostedLoginService::PublishLogoutEvent()
{
    // Published without an argument, since the event's payload is an empty struct.
    _eventAggregator->Publish<LogoutEvent>();
}

void HostedLoginService::PublishAuthenticationChangedEvent(const Models::Login::AuthenticationPtr& authentication)
{
    _eventAggregator->Publish<Models::Login::AuthenticationChangedEvent>(authentication);
}

} // namespace Lumivast::EntityModel::Synchronization::Hosted

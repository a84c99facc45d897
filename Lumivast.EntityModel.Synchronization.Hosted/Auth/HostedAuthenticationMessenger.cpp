/*
 * Connects the authentication messenger to the event aggregator by subscribing during
 * construction.
 */
#include "Lumivast.EntityModel.Synchronization.Hosted/Auth/HostedAuthenticationMessenger.h"

#include "Lumivast.EntityModel.Synchronization/Models/Login/AuthenticationChangedEvent.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::EntityModel::Synchronization::Hosted {

// The aggregator is declared before the subscription, so the null check runs before Subscribe is
// called on it. The handler captures this; as the last member, the subscription is destroyed
// first, while the aggregator is still held.
HostedAuthenticationMessenger::HostedAuthenticationMessenger(
    HttpTools::IRefreshingDelegatingDataProviderPtr refreshingDataProvider, Services::User::IUserServicePtr userService,
    std::shared_ptr<Framework::Events::EventAggregator> ea)
    : AuthenticationMessenger(std::move(refreshingDataProvider), std::move(userService))
    , _eventAggregator(ea ? std::move(ea) : throw Common::System::ArgumentNullException(QStringLiteral("ea")))
    , _subscription(_eventAggregator->Subscribe<Models::Login::AuthenticationChangedEvent>(
          [this](const Models::Login::AuthenticationPtr& authentication) { OnNewAuth(authentication); }))
{
}

} // namespace Lumivast::EntityModel::Synchronization::Hosted

#pragma once

#include "Lumivast.EntityModel.Synchronization/Auth/AuthenticationMessenger.h"

#include "Lumivast.Framework/Events/EventAggregator.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Hosted {

//! The messenger that hears the user service's announcements: every AuthenticationChangedEvent
//! goes to OnNewAuth, on the publishing thread, for as long as the messenger lives.
class HostedAuthenticationMessenger : public Auth::AuthenticationMessenger
{
public:
    //! Throws ArgumentNullException ("refreshingDataProvider", "userService", "ea").
    HostedAuthenticationMessenger(HttpTools::IRefreshingDelegatingDataProviderPtr refreshingDataProvider,
                                  Services::User::IUserServicePtr userService,
                                  std::shared_ptr<Framework::Events::EventAggregator> ea);

private:
    const std::shared_ptr<Framework::Events::EventAggregator> _eventAggregator;
    Framework::Events::EventSubscription _subscription;
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted

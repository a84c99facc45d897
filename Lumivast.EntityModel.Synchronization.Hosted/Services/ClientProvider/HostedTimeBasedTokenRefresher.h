#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/TimeBasedTokenRefresher.h"

namespace Lumivast::EntityModel::Synchronization::Hosted {

//! The time-based refresher that re-arms its timer with every announced authentication.
class HostedTimeBasedTokenRefresher : public Services::ClientProvider::TimeBasedTokenRefresher
{
public:
    using TimeBasedTokenRefresher::TimeBasedTokenRefresher;

    //! The handler of AuthenticationChangedEvent.
    void OnNewAuthentication(const Models::Login::AuthenticationPtr& obj) { UpdateTimer(obj); }
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted

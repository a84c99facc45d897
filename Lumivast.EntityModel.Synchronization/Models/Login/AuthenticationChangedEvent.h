#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Login/Authentication.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Models::Login {

//! Published on the application framework's event aggregator whenever the authentication
//! changes; a null payload means signed out.
struct AuthenticationChangedEvent
{
    using Payload = std::shared_ptr<const Authentication>;
};

} // namespace Lumivast::EntityModel::Synchronization::Models::Login

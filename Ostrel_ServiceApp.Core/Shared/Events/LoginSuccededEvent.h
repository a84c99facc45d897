#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Events {

//! Published by the sign-in service after a successful sign-in, with the signed-in user. The name
//! keeps its historic spelling, which the subscribers use.
struct LoginSuccededEvent
{
    using Payload = std::shared_ptr<Lumivast::EntityModel::Synchronization::Models::Database::User::User>;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Events

#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Events/LoginError.h"

namespace Ostrel_ServiceApp::Core::Shared::Events {

//! Published by the sign-in service when a sign-in ends in a failure, with that failure as a
//! value (status code of an error reply, message).
struct LoginFailedEvent
{
    using Payload = LoginError;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Events

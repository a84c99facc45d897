#pragma once

#include <exception>

namespace Ostrel_ServiceApp::Core::Shared::Events {

//! Published by the sign-in service when a sign-in ends in a failure, with that failure.
struct LoginFailedEvent
{
    using Payload = std::exception_ptr;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Events

#pragma once

#include <memory>

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {
class MouldViewModel;
}

namespace Ostrel_ServiceApp::Core::Shared::Events {

//! Published by the mould list each time its selection becomes another, non-empty mould; the
//! mould screens subscribe. Delivered on the publisher's thread.
struct SelectMouldEvent
{
    using Payload = std::shared_ptr<Dashboard::Presentation::MouldViewModel>;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Events

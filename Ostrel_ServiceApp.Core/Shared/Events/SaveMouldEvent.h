#pragma once

#include <memory>

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {
class MouldViewModel;
}

namespace Ostrel_ServiceApp::Core::Shared::Events {

//! Published by the mould use cases after a mould was stored; the mould list reloads.
struct SaveMouldEvent
{
    using Payload = std::shared_ptr<Dashboard::Presentation::MouldViewModel>;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Events

#pragma once

namespace Lumivast::EntityModel::Synchronization::Hosted {

//! Published on the event aggregator when the device signs out; it carries nothing.
struct LogoutEvent
{
    struct Payload
    {
    };
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted

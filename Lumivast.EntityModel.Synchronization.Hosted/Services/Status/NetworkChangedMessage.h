#pragma once

namespace Lumivast::EntityModel::Synchronization::Hosted {

//! Published on the event aggregator after every change of the network; the payload tells
//! whether internet access is available.
struct NetworkChangedMessage
{
    using Payload = bool;
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted

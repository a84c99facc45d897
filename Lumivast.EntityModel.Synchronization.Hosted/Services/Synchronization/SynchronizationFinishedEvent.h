#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationInfo.h"

namespace Lumivast::EntityModel::Synchronization::Hosted {

//! Published on the event aggregator when a synchronisation run has ended, with the run's info.
struct SynchronizationFinishedEvent
{
    using Payload = Services::Synchronization::SynchronizationInfoPtr;
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted

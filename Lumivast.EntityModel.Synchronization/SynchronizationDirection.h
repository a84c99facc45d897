#pragma once

#include <cstdint>

namespace Lumivast::EntityModel::Synchronization {

//! The direction of data a run (or a worker) moves.
enum class SynchronizationDirection : std::int32_t
{
    Incoming = 1,
    Outgoing = 2,
    Both = 3,
};

} // namespace Lumivast::EntityModel::Synchronization

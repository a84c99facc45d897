#pragma once

#include <cstdint>

namespace Lumivast::EntityModel::Synchronization {

//! The outcome of an attempted change of a row's status.
enum class SyncStatusTransition : std::int32_t
{
    NoChange = 0,
    Changed = 1,
    Invalid = 2,
};

} // namespace Lumivast::EntityModel::Synchronization

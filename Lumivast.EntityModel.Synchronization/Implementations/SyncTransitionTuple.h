/*
 * Pairs two meanings as a small value that can be listed in a constexpr table, compared, and used
 * as a hash key.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/SynchronizationSemantics.h"

#include <cstddef>
#include <functional>

namespace Lumivast::EntityModel::Synchronization::Implementations {

//! One allowed change of meaning, from `_currentStatus` to `_newStatus`.
struct SyncTransitionTuple
{
    // Being constexpr, it lets AllowedTransitions be built at compile time.
    constexpr SyncTransitionTuple(SynchronizationSemantics currentStatus, SynchronizationSemantics newStatus) noexcept
        : _currentStatus(currentStatus)
        , _newStatus(newStatus)
    {
    }

    SynchronizationSemantics _currentStatus;
    SynchronizationSemantics _newStatus;

    // Compares both fields, so direction counts; the search through AllowedTransitions relies on
    // it.
    [[nodiscard]] constexpr bool operator==(const SyncTransitionTuple&) const noexcept = default;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations

template <>
struct std::hash<Lumivast::EntityModel::Synchronization::Implementations::SyncTransitionTuple>
{
    std::size_t operator()(const Lumivast::EntityModel::Synchronization::Implementations::SyncTransitionTuple& tuple) const noexcept
    {
        // The shift makes direction count: underlying values 1 and 2 give 256 ^ 2 = 258, while 2
        // and 1 give 512 ^ 1 = 513.
        return (static_cast<std::size_t>(tuple._currentStatus) << 8) ^ static_cast<std::size_t>(tuple._newStatus);
    }
};

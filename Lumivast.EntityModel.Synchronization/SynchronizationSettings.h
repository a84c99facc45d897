#pragma once

#include "Lumivast.EntityModel.Synchronization/SynchronizationDirection.h"

#include <cstdint>
#include <optional>
#include <typeindex>
#include <vector>

namespace Lumivast::EntityModel::Synchronization {

//! What a caller asks of a run: its direction, the record types (none: every type of the entity
//! definitions), how many types run at once, and whether the run repairs.
class SynchronizationSettings
{
public:
    SynchronizationSettings(SynchronizationDirection syncDirection,
                            std::optional<std::vector<std::type_index>> entitiesToSync = std::nullopt)
        : _syncDirection(syncDirection)
        , _entitiesToSync(std::move(entitiesToSync))
    {
    }

    [[nodiscard]] SynchronizationDirection SyncDirection() const noexcept { return _syncDirection; }
    [[nodiscard]] const std::optional<std::vector<std::type_index>>& EntitiesToSync() const noexcept
    {
        return _entitiesToSync;
    }

    //! Record types synchronised at the same time; 2 by default.
    [[nodiscard]] std::int32_t Concurrency() const noexcept { return _concurrency; }
    void SetConcurrency(std::int32_t value) noexcept { _concurrency = value; }
    //! Whether a repair type is chosen and stamped in this run; true by default.
    [[nodiscard]] bool WithRepairSync() const noexcept { return _withRepairSync; }
    void SetWithRepairSync(bool value) noexcept { _withRepairSync = value; }
    //! Whether every record type gets the identity (repair) step; true by default.
    [[nodiscard]] bool RepairAll() const noexcept { return _repairAll; }
    void SetRepairAll(bool value) noexcept { _repairAll = value; }

private:
    SynchronizationDirection _syncDirection;
    std::optional<std::vector<std::type_index>> _entitiesToSync;
    std::int32_t _concurrency = 2;
    bool _withRepairSync = true;
    bool _repairAll = true;
};

} // namespace Lumivast::EntityModel::Synchronization

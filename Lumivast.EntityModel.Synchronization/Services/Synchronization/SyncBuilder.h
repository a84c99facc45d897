#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationBuilder.h"

#include <cstdint>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The entity-synchronisation step: a task-list visitor whose producer builds each record type's
//! workers only when it reaches that type (a failing entity builder fails the step), and whose
//! `Concurrency` pool workers run the types through the entity executor. GUID keys and 64-bit
//! versions, as everywhere in the engine.
class SyncBuilder final : public ISynchronizationBuilder
{
public:
    SyncBuilder() = default;

    //! Record types synchronised at the same time; 3 until set.
    [[nodiscard]] std::int32_t Concurrency() const noexcept { return _concurrency; }
    void SetConcurrency(std::int32_t value) noexcept { _concurrency = value; }

    //! ArgumentException "Need > 0 concurrency!" (from the visitor) for a Concurrency below 1.
    [[nodiscard]] SyncChainPtr Build(SynchronizationContextPtr context) override;

private:
    std::int32_t _concurrency = 3;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISyncChainBuilder.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! Builds the entity-synchronisation step of a run over the run's context.
class ISynchronizationBuilder
{
public:
    virtual ~ISynchronizationBuilder() = default;
    [[nodiscard]] virtual SyncChainPtr Build(SynchronizationContextPtr context) = 0;

protected:
    ISynchronizationBuilder() = default;
    ISynchronizationBuilder(const ISynchronizationBuilder&) = default;
    ISynchronizationBuilder& operator=(const ISynchronizationBuilder&) = default;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

#pragma once

#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IEntitySynchronizationStepBuilder.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! No workers: the step builder of a record type that is registered but not activated.
template <typename T>
class NoopEntitySynchronisationStepBuilder final : public Implementations::TaskFunction::IEntitySynchronizationStepBuilder<T>
{
public:
    [[nodiscard]] std::vector<Implementations::TaskFunction::EntityWorkerPtr>
    Build(std::shared_ptr<ISynchronizationContext>,
          typename Implementations::TaskFunction::IEntitySynchronizationStepBuilder<T>::Inserter,
          typename Implementations::TaskFunction::IEntitySynchronizationStepBuilder<T>::Deleter) override
    {
        return {};
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

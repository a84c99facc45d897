#pragma once

#include "Lumivast.Common/Streaming/IStreamedOperation.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntityWorker.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IStreamedEntityDeleter.h"

#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {
class ISynchronizationContext;
}

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

//! Contributes the workers of one kind of synchronisation for the record type T; every worker of
//! an entity gets the same inserter and deleter. A template on T: the entity definition of T
//! holds its step builders, so no generic virtual is needed.
template <typename T>
class IEntitySynchronizationStepBuilder
{
public:
    using Inserter = std::shared_ptr<Common::Streaming::IStreamedOperation<std::shared_ptr<T>>>;
    using Deleter = std::shared_ptr<IStreamedEntityDeleter<T>>;

    virtual ~IEntitySynchronizationStepBuilder() = default;

    [[nodiscard]] virtual std::vector<EntityWorkerPtr>
    Build(std::shared_ptr<Services::Synchronization::ISynchronizationContext> context, Inserter inserter,
          Deleter deleter) = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction

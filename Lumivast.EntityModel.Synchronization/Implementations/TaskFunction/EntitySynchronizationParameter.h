#pragma once

#include "Lumivast.EntityModel.Synchronization/Statistics/IEntitySynchronizationStatistic.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizationParameter.h"

#include <memory>
#include <optional>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

class EntityWorker;

//! What one record type carries through a run: the run's parameter, the type's workers in build
//! order and its statistics. The input and the output of the executor and of every worker.
class EntitySynchronizationParameter
{
public:
    using WorkerList = std::vector<std::shared_ptr<EntityWorker>>;

    //! An absent worker list becomes an empty one; the other arguments are taken as they come.
    EntitySynchronizationParameter(SynchronizationParameterPtr syncParameter, std::optional<WorkerList> entityWorkers,
                                   std::shared_ptr<Statistics::IEntitySynchronizationStatistic> statistics)
        : _syncParameter(std::move(syncParameter))
        , _entityWorkers(entityWorkers ? std::move(*entityWorkers) : WorkerList())
        , _statistics(std::move(statistics))
    {
    }

    [[nodiscard]] const SynchronizationParameterPtr& SyncParameter() const noexcept { return _syncParameter; }
    [[nodiscard]] const WorkerList& EntityWorkers() const noexcept { return _entityWorkers; }
    [[nodiscard]] const std::shared_ptr<Statistics::IEntitySynchronizationStatistic>& Statistics() const noexcept
    {
        return _statistics;
    }

private:
    SynchronizationParameterPtr _syncParameter;
    WorkerList _entityWorkers;
    std::shared_ptr<Statistics::IEntitySynchronizationStatistic> _statistics;
};

using EntitySynchronizationParameterPtr = std::shared_ptr<EntitySynchronizationParameter>;

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction

#pragma once

#include "Lumivast.ContentModel/Threading/TaskFunction.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntityWorker.h"

#include <vector>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

//! Runs the workers of one record type that the run's direction allows, strictly one after
//! another, as one stepped progress. Keeps no state: one executor serves every entity of a run.
//! It does not look at the token; the workers do.
class EntitySynchronizationExecutor final
    : public ContentModel::Threading::TaskFunction<EntitySynchronizationParameterPtr, EntitySynchronizationParameterPtr>
{
public:
    EntitySynchronizationExecutor() = default;

    //! Whether a worker moving `workerDirection` runs in a run of `syncDirection`.
    [[nodiscard]] static bool ModificationAllowed(SynchronizationDirection syncDirection,
                                                  SynchronizationDirection workerDirection) noexcept;

protected:
    [[nodiscard]] QCoro::Task<EntitySynchronizationParameterPtr> Execute(EntitySynchronizationParameterPtr parameter,
                                                                        std::stop_token ct,
                                                                        ContentModel::Threading::ProgressSink progress) override;

private:
    [[nodiscard]] static std::vector<EntityWorkerPtr> GetWorkersToExecute(const EntitySynchronizationParameter& parameter);
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction

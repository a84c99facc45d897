/*
 * Picks the workers that fit the run's direction and awaits them in list order, moving the
 * progress on after each. The progress is sized by the filtered list, so skipped workers take no
 * share of it. Workers are all given the same parameter object, which is also what the executor
 * returns.
 */
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntitySynchronizationExecutor.h"

#include "Lumivast.ContentModel/Progress/SteppedProgress.h"
#include "Lumivast.ContentModel/Progress/SteppedSubProgress.h"

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

// A one-way run takes only workers of exactly its own direction: a worker marked Both is refused
// in an Incoming run and runs only when the run itself is Both.
bool EntitySynchronizationExecutor::ModificationAllowed(SynchronizationDirection syncDirection,
                                                        SynchronizationDirection workerDirection) noexcept
{
    switch (syncDirection) {
    case SynchronizationDirection::Incoming:
        return workerDirection == SynchronizationDirection::Incoming;
    case SynchronizationDirection::Outgoing:
        return workerDirection == SynchronizationDirection::Outgoing;
    case SynchronizationDirection::Both:
        return true;
    }
    // Reached only for a value not listed above; no worker runs then.
    return false;
}

std::vector<EntityWorkerPtr> EntitySynchronizationExecutor::GetWorkersToExecute(const EntitySynchronizationParameter& parameter)
{
    std::vector<EntityWorkerPtr> workers;
    workers.reserve(parameter.EntityWorkers().size());
    const SynchronizationDirection direction = parameter.SyncParameter()->SynchronizationDirection();
    // Null entries are dropped here, which lets Execute dereference each worker without a check.
    for (const EntityWorkerPtr& worker : parameter.EntityWorkers())
        if (worker && ModificationAllowed(direction, worker->ModificationDirection()))
            workers.push_back(worker);
    return workers;
}

QCoro::Task<EntitySynchronizationParameterPtr> EntitySynchronizationExecutor::Execute(EntitySynchronizationParameterPtr parameter,
                                                                                     std::stop_token ct,
                                                                                     ContentModel::Threading::ProgressSink progress)
{
    const std::vector<EntityWorkerPtr> workers = GetWorkersToExecute(*parameter);
    // With nothing to run, the parameter goes back before a stepped progress is created or
    // started.
    if (workers.empty())
        co_return parameter;
    auto steps = std::make_shared<ContentModel::Progress::SteppedProgress>(static_cast<std::int32_t>(workers.size()),
                                                                          std::move(progress));
    steps->Start();
    for (const EntityWorkerPtr& worker : workers) {
        auto sub = std::make_shared<ContentModel::Progress::SteppedSubProgress>(steps);
        // The parameter and the token are copied, not moved, because the following workers need
        // them too.
        QCoro::Task<EntitySynchronizationParameterPtr> ran = worker->Run(parameter, ct, std::move(sub));
        // The returned parameter is not used; what a worker wants to pass on has to be in the
        // shared object.
        co_await std::move(ran);
        steps->Next();
    }
    co_return parameter;
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction

/*
 * Wires the entity-synchronisation step out of a lazy element list, an entity executor and a
 * worker count. Build runs no entity builder itself; it hands over a function that the visitor
 * calls with the run's parameter, and each builder then receives that parameter together with the
 * context given here.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncBuilder.h"

#include "Lumivast.ContentModel/Threading/TaskListVisitor.h"
#include "Lumivast.ContentModel/Threading/TaskListVisitorLazyElements.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntitySynchronizationExecutor.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IEntitySynchronisationBuilder.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

namespace {

using Implementations::TaskFunction::EntitySynchronizationParameterPtr;
using EntityBuilderPtr = SynchronizationParameter::EntityBuilderPtr;
using Visitor = ContentModel::Threading::TaskListVisitor<SynchronizationParameterPtr, EntitySynchronizationParameterPtr>;
using LazyElements = ContentModel::Threading::TaskListVisitorLazyElements<EntityBuilderPtr, EntitySynchronizationParameterPtr>;

} // namespace

SyncChainPtr SyncBuilder::Build(SynchronizationContextPtr context)
{
    Visitor::ElementFunction elements = [context](const SynchronizationParameterPtr& parameter) {
        // Both lambdas hold their pointers by value because they are called after Build has
        // returned; captured references would dangle. Neither captures this, so the step does not
        // depend on the builder's lifetime.
        return std::make_shared<LazyElements>(parameter->EntitiesToSync(), [parameter, context](const EntityBuilderPtr& builder) {
            return builder->Build(parameter, context);
        });
    };
    // The concurrency is read at this point, so a later SetConcurrency affects only steps built
    // afterwards.
    return std::make_shared<Visitor>(std::move(elements),
                                     std::make_shared<Implementations::TaskFunction::EntitySynchronizationExecutor>(),
                                     _concurrency);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

/*
 * Turns the run's parameter and context into one entity's parameter through an interface with no
 * template argument, so callers can treat builders of different record types alike.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntitySynchronizationParameter.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizationParameter.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {
// Declared only, which is enough for a shared_ptr in a signature; code that calls the context
// needs its full definition.
class ISynchronizationContext;
}

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

//! Builds one record type's parameter (its workers, sinks and statistics) for one run.
class IEntitySynchronisationBuilder
{
public:
    virtual ~IEntitySynchronisationBuilder() = default;

    // The context comes as a shared owner, so workers built here can keep it alive after the call
    // returns.
    [[nodiscard]] virtual EntitySynchronizationParameterPtr
    Build(SynchronizationParameterPtr syncParameter,
          std::shared_ptr<Services::Synchronization::ISynchronizationContext> context) = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction

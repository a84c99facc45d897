#pragma once

#include "Lumivast.EntityModel.Synchronization/IEntitySynchronizationErrorSetter.h"
#include "Lumivast.EntityModel.Synchronization/ISynchronizableStatusConstraintsCollection.h"
#include "Lumivast.EntityModel.Synchronization/IVersionStorage.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/IRemoteAdapterRegistry.h"
#include "Lumivast.EntityModel/IEntityManager.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The collaborators a run's builders and workers take: the version storage, the entity manager
//! of the run's synchronisation connection, the remote adapters, the status constraints and the
//! writer of a row's synchronisation error. Set up once per run; read-only afterwards.
class ISynchronizationContext
{
public:
    virtual ~ISynchronizationContext() = default;

    [[nodiscard]] virtual std::shared_ptr<IVersionStorage> VersionStorage() const = 0;
    [[nodiscard]] virtual std::shared_ptr<EntityModel::IEntityManager> EntityManager() const = 0;
    [[nodiscard]] virtual std::shared_ptr<Remote::IRemoteAdapterRegistry> RemoteAdapterRegistry() const = 0;
    [[nodiscard]] virtual std::shared_ptr<ISynchronizableStatusConstraintsCollection> StatusConstraintsCollection() const = 0;
    [[nodiscard]] virtual std::shared_ptr<IEntitySynchronizationErrorSetter> ErrorSetter() const = 0;
};

using SynchronizationContextPtr = std::shared_ptr<ISynchronizationContext>;

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

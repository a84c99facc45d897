/*
 * Holds the construction of a run's context: it takes over the five collaborators a run needs,
 * rejects an absent required one and fills in a default for the optional one. After a constructor
 * call that returned, the four required pointers are set, so the accessors need no checks of their
 * own.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationContext.h"

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/DefaultEntitySynchronizationErrorSetter.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

SynchronizationContext::SynchronizationContext(
    std::shared_ptr<IVersionStorage> versionStorage, std::shared_ptr<EntityModel::IEntityManager> entityManager,
    std::shared_ptr<Remote::IRemoteAdapterRegistry> remoteAdapterRegistry,
    std::shared_ptr<ISynchronizableStatusConstraintsCollection> statusConstraintsCollection,
    std::shared_ptr<IEntitySynchronizationErrorSetter> errorSetter)
    : _versionStorage(std::move(versionStorage))
    , _entityManager(std::move(entityManager))
    , _remoteAdapterRegistry(std::move(remoteAdapterRegistry))
    , _statusConstraintsCollection(std::move(statusConstraintsCollection))
    , _errorSetter(errorSetter ? std::move(errorSetter)
                               : std::make_shared<Implementations::DefaultEntitySynchronizationErrorSetter>())
{
    using Common::SimpleContracts;
    // The checks look at the members because the parameters have already been moved from and would
    // read as null. With both versionStorage and entityManager absent, the exception names
    // "versionStorage".
    SimpleContracts::RequiresNotNull(_versionStorage, QStringLiteral("versionStorage"));
    SimpleContracts::RequiresNotNull(_entityManager, QStringLiteral("entityManager"));
    SimpleContracts::RequiresNotNull(_remoteAdapterRegistry, QStringLiteral("remoteAdapterRegistry"));
    SimpleContracts::RequiresNotNull(_statusConstraintsCollection, QStringLiteral("statusConstraintsCollection"));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

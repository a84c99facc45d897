/*
 * Bundles the services that the steps of one run share, so a chain needs only one object to reach
 * storage, entities, remote adapters, status rules and error reporting. The constructor fixes all
 * five pointers and no method replaces them; the accessors only hand them out.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationContext.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The context of a run (GUID keys, 64-bit versions).
class SynchronizationContext final : public ISynchronizationContext
{
public:
    //! ArgumentNullException naming "versionStorage", "entityManager", "remoteAdapterRegistry" or
    //! "statusConstraintsCollection", checked in that order; an absent error setter becomes a new
    //! DefaultEntitySynchronizationErrorSetter.
    SynchronizationContext(std::shared_ptr<IVersionStorage> versionStorage,
                           std::shared_ptr<EntityModel::IEntityManager> entityManager,
                           std::shared_ptr<Remote::IRemoteAdapterRegistry> remoteAdapterRegistry,
                           std::shared_ptr<ISynchronizableStatusConstraintsCollection> statusConstraintsCollection,
                           std::shared_ptr<IEntitySynchronizationErrorSetter> errorSetter = nullptr);

    // Returned by value: the caller gets a share in the ownership and may keep the storage longer
    // than the context. The other accessors work the same way.
    [[nodiscard]] std::shared_ptr<IVersionStorage> VersionStorage() const override { return _versionStorage; }
    [[nodiscard]] std::shared_ptr<EntityModel::IEntityManager> EntityManager() const override { return _entityManager; }
    [[nodiscard]] std::shared_ptr<Remote::IRemoteAdapterRegistry> RemoteAdapterRegistry() const override
    {
        return _remoteAdapterRegistry;
    }
    [[nodiscard]] std::shared_ptr<ISynchronizableStatusConstraintsCollection> StatusConstraintsCollection() const override
    {
        return _statusConstraintsCollection;
    }
    // Not null after construction, even when the creator passed no setter, because the constructor
    // puts the default one in its place.
    [[nodiscard]] std::shared_ptr<IEntitySynchronizationErrorSetter> ErrorSetter() const override { return _errorSetter; }

private:
    // Shared, since the run service also hands in objects that it keeps using for later runs, such
    // as the status constraints.
    std::shared_ptr<IVersionStorage> _versionStorage;
    std::shared_ptr<EntityModel::IEntityManager> _entityManager;
    std::shared_ptr<Remote::IRemoteAdapterRegistry> _remoteAdapterRegistry;
    std::shared_ptr<ISynchronizableStatusConstraintsCollection> _statusConstraintsCollection;
    std::shared_ptr<IEntitySynchronizationErrorSetter> _errorSetter;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

#pragma once

#include "Lumivast.EntityModel.Synchronization/EntityManagement/ISyncStateEntityManager.h"

#include <mutex>
#include <unordered_map>

namespace Lumivast::EntityModel::Synchronization::EntityManagement {

//! The sync-state repositories of one connection's entity manager, one per record type, made on
//! first request and kept for the manager's life. Safe from any thread.
class SyncStateEntityManager final : public ISyncStateEntityManager
{
public:
    //! ArgumentNullException("entityManager"), then ("statusConstraint"). `deletions`, when
    //! given, goes to every repository (see SyncStateEntityRepository).
    SyncStateEntityManager(std::shared_ptr<EntityModel::IEntityManager> entityManager,
                           std::shared_ptr<ISynchronizableStatusConstraintsCollection> statusConstraint,
                           std::shared_ptr<const UnsettledDeletions> deletions = nullptr);

    using ISyncStateEntityManager::RepositoryFor;

protected:
    [[nodiscard]] std::shared_ptr<ISyncStateEntityRepository> RepositoryFor(std::type_index type,
                                                                            RepositoryFactory factory) override;

private:
    std::shared_ptr<EntityModel::IEntityManager> _entityManager;
    std::shared_ptr<ISynchronizableStatusConstraintsCollection> _statusConstraint;
    std::shared_ptr<const UnsettledDeletions> _deletions;
    std::mutex _mutex;
    std::unordered_map<std::type_index, std::shared_ptr<ISyncStateEntityRepository>> _repositories;
};

} // namespace Lumivast::EntityModel::Synchronization::EntityManagement

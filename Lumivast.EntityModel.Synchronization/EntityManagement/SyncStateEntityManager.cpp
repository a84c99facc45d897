/*
 * Looks up a repository by its record type and, on a miss, has the caller's factory build one from
 * the three collaborators fixed at construction. The map is the only state that changes, and the
 * mutex guards just the lookup and the store, never the build. A factory that throws therefore
 * leaves the map as it was, and the next request for that type tries again.
 */
#include "Lumivast.EntityModel.Synchronization/EntityManagement/SyncStateEntityManager.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::EntityModel::Synchronization::EntityManagement {

SyncStateEntityManager::SyncStateEntityManager(std::shared_ptr<EntityModel::IEntityManager> entityManager,
                                               std::shared_ptr<ISynchronizableStatusConstraintsCollection> statusConstraint,
                                               std::shared_ptr<const UnsettledDeletions> deletions)
    : _entityManager(std::move(entityManager))
    , _statusConstraint(std::move(statusConstraint))
    , _deletions(std::move(deletions))
{
    // Checks the members, because the parameters were already moved from and are null here.
    // `_deletions` goes unchecked since null is a valid choice for it.
    if (!_entityManager)
        throw Common::System::ArgumentNullException(QStringLiteral("entityManager"));
    if (!_statusConstraint)
        throw Common::System::ArgumentNullException(QStringLiteral("statusConstraint"));
}

std::shared_ptr<ISyncStateEntityRepository> SyncStateEntityManager::RepositoryFor(std::type_index type,
                                                                                  RepositoryFactory factory)
{
    {
        const std::scoped_lock lock(_mutex);
        if (const auto it = _repositories.find(type); it != _repositories.end())
            return it->second;
    }
    // Built outside the lock: the factory asks the entity manager, which has locks of its own.
    auto created = factory(*_entityManager, _statusConstraint, _deletions);
    // Two threads can both miss and both build for the same type. try_emplace keeps whichever
    // entry was stored first, so both callers get that one repository. The losing one is destroyed
    // after the lock is released, as `created` was declared before `lock`.
    const std::scoped_lock lock(_mutex);
    return _repositories.try_emplace(type, std::move(created)).first->second;
}

} // namespace Lumivast::EntityModel::Synchronization::EntityManagement

/*
 * Builds the bundle for one open database and guards what only a user database has. Both factories
 * go through the private constructor, which checks the first connection and its entity manager;
 * the user factory then adds the synchronisation pair and the sync-state entity manager before
 * handing the bundle out. The synchronisation connection doubles as the mark of a user bundle: the
 * user-only getters test it first.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"

#include "Lumivast.EntityModel.Synchronization/EntityManagement/SyncStateEntityManager.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database {

DbConnection::DbConnection(const QUuid& id, AsyncConnection connection, EntityManagerPtr entityManager)
    : _id(id)
    , _connection(std::move(connection))
    , _entityManager(std::move(entityManager))
{
    // The members are tested, not the parameters, which were moved from above and are empty by
    // now.
    if (!_connection)
        throw Common::System::ArgumentNullException(QStringLiteral("connection"));
    if (!_entityManager)
        throw Common::System::ArgumentNullException(QStringLiteral("entityManager"));
    _sqlViewManager = std::make_shared<Database::SqlViewManager>(_connection);
}

std::shared_ptr<DbConnection> DbConnection::CreateMainConnection(AsyncConnection connection, EntityManagerPtr entityManager)
{
    // std::make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<DbConnection>(new DbConnection(QUuid(), std::move(connection), std::move(entityManager)));
}

std::shared_ptr<DbConnection> DbConnection::CreateUserConnection(
    const QUuid& id, std::shared_ptr<ISynchronizableStatusConstraintsCollection> statusConstraint, AsyncConnection connection,
    EntityManagerPtr entityManager, AsyncConnection synchronizationConnection, EntityManagerPtr synchronizationEntityManager)
{
    // Owned from the start, so a throw from the checks below frees the half-built bundle.
    std::shared_ptr<DbConnection> bundle(new DbConnection(id, std::move(connection), std::move(entityManager)));
    if (!synchronizationConnection)
        throw Common::System::ArgumentNullException(QStringLiteral("synchronizationConnection"));
    if (!synchronizationEntityManager)
        throw Common::System::ArgumentNullException(QStringLiteral("synchronizationEntityManager"));
    // Reads the bundle's members because the matching parameters were already moved into it.
    bundle->_syncStateEntityManager = std::make_shared<EntityManagement::SyncStateEntityManager>(
        bundle->_entityManager, std::move(statusConstraint),
        std::make_shared<const EntityManagement::UnsettledDeletions>(bundle->_connection));
    bundle->_synchronizationConnection = std::move(synchronizationConnection);
    bundle->_synchronizationEntityManager = std::move(synchronizationEntityManager);
    return bundle;
}

void DbConnection::RequireUserDatabase() const
{
    if (!_synchronizationConnection)
        throw Common::System::InvalidOperationException(
            QStringLiteral("Cannot use sync state entity manager on main connection!"));
}

std::shared_ptr<EntityManagement::ISyncStateEntityManager> DbConnection::SyncStateEntityManager() const
{
    RequireUserDatabase();
    return _syncStateEntityManager;
}

DbConnection::AsyncConnection DbConnection::SynchronizationConnection() const
{
    RequireUserDatabase();
    return _synchronizationConnection;
}

std::shared_ptr<EntityModel::IEntityManager> DbConnection::SynchronizationEntityManager() const
{
    RequireUserDatabase();
    return _synchronizationEntityManager;
}

std::shared_ptr<EntityModel::Transactional::ITransactionable> DbConnection::SynchronizationTransactionable() const
{
    RequireUserDatabase();
    // The check above must come first: on a main bundle this pointer is null.
    return _synchronizationEntityManager->Transactionable();
}

QCoro::Task<> DbConnection::RunInTransaction(std::function<QCoro::Task<>(AsyncConnection)> action) const
{
    // The explicit <void> selects the template; without it overload resolution would prefer this
    // non-template function and recurse. An empty action's exception surfaces when the returned
    // task is awaited.
    return RunInTransaction<void>(std::move(action));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Database

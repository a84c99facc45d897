#pragma once

#include "Lumivast.EntityModel.Synchronization/EntityManagement/ISyncStateEntityManager.h"
#include "Lumivast.EntityModel.Synchronization/ISynchronizableStatusConstraintsCollection.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/SqlViewManager.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.EntityModel.Sqlite/Transactional/TransactionableExtension.h"
#include "Lumivast.EntityModel/Implementations/EntityManager.h"
#include "Lumivast.EntityModel/Transactional/ITransactionable.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <functional>
#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Database {

//! One open database as the engine hands it out: the connection with its entity manager and
//! transactionable, and for a user database also the sync-state entity manager through which
//! the application writes and a second connection to the same file, with its own entity manager
//! and transactionable, for synchronisation runs. Immutable; held as std::shared_ptr. A holder
//! of a bundle that was closed meanwhile gets the connection's disposal error on every
//! operation.
class DbConnection
{
public:
    using AsyncConnection = std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt>;
    using EntityManagerPtr = std::shared_ptr<EntityModel::Implementations::EntityManager>;

    //! The main database's bundle; its Id is the empty GUID.
    [[nodiscard]] static std::shared_ptr<DbConnection> CreateMainConnection(AsyncConnection connection,
                                                                            EntityManagerPtr entityManager);
    //! A user database's bundle; the transactionables are those of the two entity managers.
    [[nodiscard]] static std::shared_ptr<DbConnection>
    CreateUserConnection(const QUuid& id, std::shared_ptr<ISynchronizableStatusConstraintsCollection> statusConstraint,
                         AsyncConnection connection, EntityManagerPtr entityManager,
                         AsyncConnection synchronizationConnection, EntityManagerPtr synchronizationEntityManager);

    //! The user's id, or the empty GUID for the main database.
    [[nodiscard]] const QUuid& Id() const noexcept { return _id; }
    [[nodiscard]] const AsyncConnection& Connection() const noexcept { return _connection; }
    [[nodiscard]] std::shared_ptr<EntityModel::IEntityManager> EntityManager() const { return _entityManager; }
    [[nodiscard]] std::shared_ptr<EntityModel::Transactional::ITransactionable> Transactionable() const
    {
        return _entityManager->Transactionable();
    }
    [[nodiscard]] const std::shared_ptr<Database::SqlViewManager>& SqlViewManager() const noexcept { return _sqlViewManager; }

    // User database only: on the main bundle each of these is InvalidOperationException
    // "Cannot use sync state entity manager on main connection!".
    [[nodiscard]] std::shared_ptr<EntityManagement::ISyncStateEntityManager> SyncStateEntityManager() const;
    [[nodiscard]] AsyncConnection SynchronizationConnection() const;
    [[nodiscard]] std::shared_ptr<EntityModel::IEntityManager> SynchronizationEntityManager() const;
    [[nodiscard]] std::shared_ptr<EntityModel::Transactional::ITransactionable> SynchronizationTransactionable() const;

    //! Runs the action with Connection inside a transaction of Transactionable: begin, run,
    //! commit; a failing action rolls back and its failure is raised.
    [[nodiscard]] QCoro::Task<> RunInTransaction(std::function<QCoro::Task<>(AsyncConnection)> action) const;
    template <typename T>
    [[nodiscard]] QCoro::Task<T> RunInTransaction(std::function<QCoro::Task<T>(AsyncConnection)> action) const
    {
        if (!action)
            throw Common::System::ArgumentNullException(QStringLiteral("No Action to Executed!"));
        // Both are kept by the frame, so the transaction outlives whatever happens to the bundle.
        const auto transactionable = Transactionable();
        std::function<QCoro::Task<T>()> work = [action = std::move(action), connection = _connection]() {
            return action(connection);
        };
        co_return co_await EntityModel::Sqlite::Transactional::TransactionableExtension::RunInTransaction<T>(
            *transactionable, std::move(work));
    }

private:
    DbConnection(const QUuid& id, AsyncConnection connection, EntityManagerPtr entityManager);

    void RequireUserDatabase() const;

    QUuid _id;
    AsyncConnection _connection;
    EntityManagerPtr _entityManager;
    std::shared_ptr<EntityManagement::ISyncStateEntityManager> _syncStateEntityManager;
    AsyncConnection _synchronizationConnection;
    EntityManagerPtr _synchronizationEntityManager;
    std::shared_ptr<Database::SqlViewManager> _sqlViewManager;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database

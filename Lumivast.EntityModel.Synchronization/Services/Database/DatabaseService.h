#pragma once

#include "Lumivast.EntityModel.Synchronization/IAppEntityDefinition.h"
#include "Lumivast.EntityModel.Synchronization/ISynchronizableStatusConstraintsCollection.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/IAppSchemaManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/IDatabasePathService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/IDatabaseService.h"

#include "Lumivast.Common.Sqlite/Services/DatabaseConnectionService.h"
#include "Lumivast.Common/Threading/AsyncLock.h"

#include <exception>
#include <functional>
#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Database {

//! Owns the engine's databases: the main database ("MAIN", main.db), opened once and kept for
//! the life of the service, and at most one user database ("<user id>.db"), opened twice (the
//! application's connection and the synchronisation run's), both with the pragma table and the
//! user schema. Opening is single-flight; a switch of user closes both connections of the old
//! database before the new file is opened. The database configuration and the connection
//! service are made once; a failure to make them stays the answer.
//!
//! Call from coroutines on any thread; every wait is asynchronous.
class DatabaseService final : public IDatabaseService
{
public:
    //! Each argument is checked with SimpleContracts::NotNull.
    DatabaseService(std::shared_ptr<IDatabasePathService> databaseProvider,
                    std::shared_ptr<ISynchronizableStatusConstraintsCollection> statusConstraints,
                    std::shared_ptr<IAppEntityDefinition> appEntityDefinition,
                    std::shared_ptr<IAppSchemaManager> appSchemaManager);

    [[nodiscard]] QCoro::Task<std::shared_ptr<DbConnection>> MainConnection() override;
    //! Exception "userId" for the empty GUID, before anything else.
    [[nodiscard]] QCoro::Task<std::shared_ptr<DbConnection>> UserConnection(QUuid userId) override;
    [[nodiscard]] QCoro::Task<std::shared_ptr<DbConnection>> GetCurrentUserConnection() override;
    [[nodiscard]] QCoro::Task<> CloseUserConnection(QUuid userId) override;

    //! Runs the action with the main bundle inside a transaction of the main database.
    [[nodiscard]] QCoro::Task<> RunInMainTransaction(std::function<QCoro::Task<>(std::shared_ptr<DbConnection>)> action);
    template <typename T>
    [[nodiscard]] QCoro::Task<T> RunInMainTransaction(std::function<QCoro::Task<T>(std::shared_ptr<DbConnection>)> action)
    {
        const std::shared_ptr<DbConnection> main = co_await MainConnection();
        std::function<QCoro::Task<T>()> work; // empty for no action: the extension refuses it
        if (action)
            work = [action = std::move(action), main]() { return action(main); };
        const auto transactionable = main->Transactionable();
        co_return co_await EntityModel::Sqlite::Transactional::TransactionableExtension::RunInTransaction<T>(
            *transactionable, std::move(work));
    }

private:
    using AsyncConnection = DbConnection::AsyncConnection;

    [[nodiscard]] QCoro::Task<std::shared_ptr<Common::Sqlite::Configurations::IDatabaseConfiguration>> DatabasePathSetup();
    [[nodiscard]] QCoro::Task<std::shared_ptr<Common::Sqlite::Services::DatabaseConnectionService>> DatabaseSetup();
    [[nodiscard]] QCoro::Task<std::shared_ptr<DbConnection>> SetupUserConnection(QUuid userId);
    [[nodiscard]] std::shared_ptr<EntityModel::Implementations::EntityManager> CreateMainEntityManager(AsyncConnection connection) const;
    //! Closes both connections of a bundle after their queued work; failures are logged.
    [[nodiscard]] static QCoro::Task<> CloseConnection(std::shared_ptr<DbConnection> bundle);
    [[nodiscard]] static QCoro::Task<> ApplyPragmas(AsyncConnection connection);

    std::shared_ptr<IDatabasePathService> _databaseProvider;
    std::shared_ptr<ISynchronizableStatusConstraintsCollection> _statusConstraints;
    std::shared_ptr<IAppEntityDefinition> _appEntityDefinition;
    std::shared_ptr<IAppSchemaManager> _appSchemaManager;

    Common::Threading::AsyncLock _mainConnectionLock;
    Common::Threading::AsyncLock _activeUserConnectionLock;
    Common::Threading::AsyncLock _setupLock;
    std::shared_ptr<DbConnection> _mainConnection;
    std::shared_ptr<DbConnection> _userConnection;

    // The cached outcomes of the two set-up steps (under _setupLock): a value or a failure.
    bool _databasePathSetupDone = false;
    std::shared_ptr<Common::Sqlite::Configurations::IDatabaseConfiguration> _databaseConfiguration;
    std::exception_ptr _databasePathSetupFailure;
    bool _databaseSetupDone = false;
    std::shared_ptr<Common::Sqlite::Services::DatabaseConnectionService> _connectionService;
    std::exception_ptr _databaseSetupFailure;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database

#include "Lumivast.EntityModel.Synchronization/Services/Database/DatabaseService.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUser.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DBPragmas.h"

#include "Lumivast.Common.Sqlite/Configurations/IDatabaseConfiguration.h"
#include "Lumivast.Common.Sqlite/Extensions/SqlitePragmaExtensions.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.EntityModel.Sqlite/SqliteEntityRepository.h"
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteTransactionable.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database {

using Common::SimpleContracts;
using Common::Sqlite::Configurations::IDatabaseConfiguration;
using Common::Sqlite::Services::DatabaseConnectionService;

DatabaseService::DatabaseService(std::shared_ptr<IDatabasePathService> databaseProvider,
                                 std::shared_ptr<ISynchronizableStatusConstraintsCollection> statusConstraints,
                                 std::shared_ptr<IAppEntityDefinition> appEntityDefinition,
                                 std::shared_ptr<IAppSchemaManager> appSchemaManager)
    : _databaseProvider(SimpleContracts::NotNull(std::move(databaseProvider)))
    , _statusConstraints(SimpleContracts::NotNull(std::move(statusConstraints)))
    , _appEntityDefinition(SimpleContracts::NotNull(std::move(appEntityDefinition)))
    , _appSchemaManager(SimpleContracts::NotNull(std::move(appSchemaManager)))
{
}

QCoro::Task<std::shared_ptr<IDatabaseConfiguration>> DatabaseService::DatabasePathSetup()
{
    auto held = co_await _setupLock.LockAsync();
    if (!_databasePathSetupDone) {
        _databasePathSetupDone = true;
        try {
            _databaseConfiguration = co_await _databaseProvider->SetupDatabaseMainPath();
        } catch (...) {
            _databasePathSetupFailure = std::current_exception();
        }
    }
    if (_databasePathSetupFailure)
        std::rethrow_exception(_databasePathSetupFailure);
    // A copy: QCoro's promise would move out of a member named in co_return.
    co_return std::shared_ptr<IDatabaseConfiguration>(_databaseConfiguration);
}

QCoro::Task<std::shared_ptr<DatabaseConnectionService>> DatabaseService::DatabaseSetup()
{
    const auto configuration = co_await DatabasePathSetup();
    auto held = co_await _setupLock.LockAsync();
    if (!_databaseSetupDone) {
        _databaseSetupDone = true;
        try {
            _connectionService = std::make_shared<DatabaseConnectionService>(configuration);
        } catch (...) {
            _databaseSetupFailure = std::current_exception();
        }
    }
    if (_databaseSetupFailure)
        std::rethrow_exception(_databaseSetupFailure);
    co_return std::shared_ptr<DatabaseConnectionService>(_connectionService);
}

QCoro::Task<> DatabaseService::ApplyPragmas(AsyncConnection connection)
{
    co_await Common::Sqlite::Extensions::SqlitePragmaExtensions::SetPragmas(std::move(connection), DBPragmas::Pragmas());
}

QCoro::Task<std::shared_ptr<DbConnection>> DatabaseService::MainConnection()
{
    auto held = co_await _mainConnectionLock.LockAsync();
    if (_mainConnection)
        co_return std::shared_ptr<DbConnection>(_mainConnection);

    const auto service = co_await DatabaseSetup();
    AsyncConnection connection = service->MainConnection();
    if (!connection) {
        // Pragmas and schema only on the first set-up: a retry after a failure below finds the
        // connection of "MAIN" and goes on with it.
        connection = service->SetupConnection(QString());
        co_await ApplyPragmas(connection);
        co_await service->ApplySchema(_appSchemaManager->MainManager(), QString());
    }
    _mainConnection = DbConnection::CreateMainConnection(connection, CreateMainEntityManager(connection));
    co_return std::shared_ptr<DbConnection>(_mainConnection);
}

std::shared_ptr<EntityModel::Implementations::EntityManager> DatabaseService::CreateMainEntityManager(AsyncConnection connection) const
{
    if (!connection)
        throw Common::System::ArgumentNullException(QStringLiteral("connection"));
    auto transactionable = std::make_shared<EntityModel::Sqlite::Transactional::SqliteTransactionable>(connection);
    auto manager = std::make_shared<EntityModel::Implementations::EntityManager>(std::move(transactionable));
    manager->AddRepository(
        std::make_shared<EntityModel::SQLite::SqliteEntityRepository<Models::Database::User::ActiveUser>>(connection));
    return manager;
}

QCoro::Task<std::shared_ptr<DbConnection>> DatabaseService::UserConnection(QUuid userId)
{
    SimpleContracts::Requires(!userId.isNull(), QStringLiteral("userId"));
    auto held = co_await _activeUserConnectionLock.LockAsync();
    if (_userConnection && _userConnection->Id() == userId)
        co_return std::shared_ptr<DbConnection>(_userConnection);
    if (_userConnection) {
        auto previous = std::move(_userConnection);
        _userConnection = nullptr;
        co_await CloseConnection(std::move(previous));
    }
    _userConnection = co_await SetupUserConnection(userId);
    co_return std::shared_ptr<DbConnection>(_userConnection);
}

QCoro::Task<std::shared_ptr<DbConnection>> DatabaseService::SetupUserConnection(QUuid userId)
{
    const auto service = co_await DatabaseSetup();
    const QString label = userId.toString(QUuid::WithoutBraces);
    const QString path = service->BuildConnectionString(label);

    AsyncConnection connection;
    AsyncConnection synchronizationConnection;
    std::exception_ptr failure;
    try {
        connection = service->CreateSqliteConnection(path);
        co_await ApplyPragmas(connection);
        co_await _appSchemaManager->UserManager()->Update(connection);
        // The run's connection writes while the application's does: without the busy wait of the
        // pragma table its writes would fail at once whenever the other one holds the write lock.
        synchronizationConnection = service->CreateSqliteConnection(path);
        co_await ApplyPragmas(synchronizationConnection);
        co_return DbConnection::CreateUserConnection(userId, _statusConstraints, connection,
                                                     _appEntityDefinition->CreateEntityManager(connection),
                                                     synchronizationConnection,
                                                     _appEntityDefinition->CreateEntityManager(synchronizationConnection));
    } catch (...) {
        failure = std::current_exception();
    }
    // A half-opened database is closed again, so its file is not held open by a bundle nobody has.
    for (const AsyncConnection& opened : {connection, synchronizationConnection}) {
        if (!opened)
            continue;
        try {
            co_await opened->GetConnection()->CloseAsync();
        } catch (...) {
            Common::Debugging::Logger::Error(QStringLiteral("Could not close user connection! ")
                                             + Common::System::ExceptionFullText(std::current_exception()));
        }
    }
    std::rethrow_exception(failure);
}

QCoro::Task<std::shared_ptr<DbConnection>> DatabaseService::GetCurrentUserConnection()
{
    auto held = co_await _activeUserConnectionLock.LockAsync();
    co_return std::shared_ptr<DbConnection>(_userConnection);
}

QCoro::Task<> DatabaseService::CloseUserConnection(QUuid userId)
{
    auto held = co_await _activeUserConnectionLock.LockAsync();
    if (_userConnection && _userConnection->Id() == userId) {
        auto closing = std::move(_userConnection);
        _userConnection = nullptr;
        co_await CloseConnection(std::move(closing));
    }
}

QCoro::Task<> DatabaseService::CloseConnection(std::shared_ptr<DbConnection> bundle)
{
    try {
        co_await bundle->Connection()->GetConnection()->CloseAsync();
    } catch (...) {
        Common::Debugging::Logger::Error(QStringLiteral("Could not close user connection! ")
                                         + Common::System::ExceptionFullText(std::current_exception()));
    }
    try {
        co_await bundle->SynchronizationConnection()->GetConnection()->CloseAsync();
    } catch (...) {
        Common::Debugging::Logger::Error(QStringLiteral("Could not close user sync connection! ")
                                         + Common::System::ExceptionFullText(std::current_exception()));
    }
}

QCoro::Task<> DatabaseService::RunInMainTransaction(std::function<QCoro::Task<>(std::shared_ptr<DbConnection>)> action)
{
    return RunInMainTransaction<void>(std::move(action));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Database

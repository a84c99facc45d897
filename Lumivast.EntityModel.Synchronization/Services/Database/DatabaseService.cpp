/*
 * Opens the SQLite databases in stages: the path is set up first, the connection service is built
 * on it, and the main and user connections are opened through that service. Path and service are
 * attempted once and a failure is thrown again on later calls, whereas a failure while opening a
 * connection is followed by a new attempt on the next call. _setupLock guards the first two
 * stages, _mainConnectionLock the main bundle and _activeUserConnectionLock the one open user
 * bundle. A connection lock is taken before _setupLock, and new code has to keep that order.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Database/DatabaseService.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUser.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DBPragmas.h"

#include "Lumivast.Common.Sqlite/Configurations/IDatabaseConfiguration.h"
#include "Lumivast.Common.Sqlite/Extensions/SqlitePragmaExtensions.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.EntityModel.Sqlite/SqliteEntityRepository.h"
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteTransactionable.h"

#include <array>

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
    // Every task is named before its await: GCC 12 destroys temporaries of a co_await
    // expression twice.
    auto locking = _setupLock.LockAsync();
    auto held = co_await std::move(locking);
    if (!_databasePathSetupDone) {
        // Set before the attempt, so a failure counts as done as well. Callers that arrive
        // meanwhile wait for the lock and then see the finished result or the stored exception.
        _databasePathSetupDone = true;
        try {
            auto setup = _databaseProvider->SetupDatabaseMainPath();
            _databaseConfiguration = co_await std::move(setup);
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
    // Awaited before the lock below is taken, because DatabasePathSetup takes the same _setupLock
    // and has to release it first. A failed path setup throws here and leaves _databaseSetupDone
    // false.
    auto pathSetup = DatabasePathSetup();
    const auto configuration = co_await std::move(pathSetup);
    auto locking = _setupLock.LockAsync();
    auto held = co_await std::move(locking);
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
    QCoro::Task<> setting = Common::Sqlite::Extensions::SqlitePragmaExtensions::SetPragmas(std::move(connection), DBPragmas::Pragmas());
    co_await std::move(setting);
}

QCoro::Task<std::shared_ptr<DbConnection>> DatabaseService::MainConnection()
{
    auto locking = _mainConnectionLock.LockAsync();
    auto held = co_await std::move(locking);
    // The lock is held through the whole set-up, so a second caller waits and then gets this same
    // bundle.
    if (_mainConnection)
        co_return std::shared_ptr<DbConnection>(_mainConnection);

    auto serviceSetup = DatabaseSetup();
    const auto service = co_await std::move(serviceSetup);
    AsyncConnection connection = service->MainConnection();
    if (!connection) {
        connection = service->SetupConnection(QString());
        std::exception_ptr failure;
        try {
            QCoro::Task<> pragmas = ApplyPragmas(connection);
            co_await std::move(pragmas);
            QCoro::Task<> schema = service->ApplySchema(_appSchemaManager->MainManager(), QString());
            co_await std::move(schema);
        } catch (...) {
            // A co_await is not allowed inside a catch handler, so the exception is carried out
            // and the closing happens below.
            failure = std::current_exception();
        }
        if (failure) {
            // A half set-up connection must not stay registered: the next call would take it as
            // ready and go on without pragmas and schema. Forgotten and closed, the next call
            // opens the file again and sets it up in full.
            QCoro::Task<> closing = service->CloseConnection(QString());
            co_await std::move(closing);
            std::rethrow_exception(failure);
        }
    }
    // Stored only after everything above has succeeded; until then the member stays null and the
    // next call starts again.
    _mainConnection = DbConnection::CreateMainConnection(connection, CreateMainEntityManager(connection));
    co_return std::shared_ptr<DbConnection>(_mainConnection);
}

std::shared_ptr<EntityModel::Implementations::EntityManager> DatabaseService::CreateMainEntityManager(AsyncConnection connection) const
{
    if (!connection)
        throw Common::System::ArgumentNullException(QStringLiteral("connection"));
    // The transactions and the repository share one connection, so the repository's writes fall
    // inside the manager's transactions.
    auto transactionable = std::make_shared<EntityModel::Sqlite::Transactional::SqliteTransactionable>(connection);
    auto manager = std::make_shared<EntityModel::Implementations::EntityManager>(std::move(transactionable));
    manager->AddRepository(
        std::make_shared<EntityModel::SQLite::SqliteEntityRepository<Models::Database::User::ActiveUser>>(connection));
    return manager;
}

// Keeps at most one user bundle open. The same id gets the existing bundle; another id closes the
// old one before the new one is opened, so a bundle a caller still holds for the previous user has
// closed connections.
QCoro::Task<std::shared_ptr<DbConnection>> DatabaseService::UserConnection(QUuid userId)
{
    SimpleContracts::Requires(!userId.isNull(), QStringLiteral("userId"));
    auto locking = _activeUserConnectionLock.LockAsync();
    auto held = co_await std::move(locking);
    if (_userConnection && _userConnection->Id() == userId)
        co_return std::shared_ptr<DbConnection>(_userConnection);
    if (_userConnection) {
        // Taken out of the member before the closing, so a failure while opening the next database
        // leaves no closed bundle behind as the current one.
        auto previous = std::move(_userConnection);
        _userConnection = nullptr;
        QCoro::Task<> closing = CloseConnection(std::move(previous));
        co_await std::move(closing);
    }
    auto opening = SetupUserConnection(userId);
    // If the opening throws, the member stays null and a later call for the same user tries again.
    _userConnection = co_await std::move(opening);
    co_return std::shared_ptr<DbConnection>(_userConnection);
}

// Opens two connections to the same file, one for the application and one for the synchronisation
// run, and gives each its own entity manager. The caller holds _activeUserConnectionLock.
QCoro::Task<std::shared_ptr<DbConnection>> DatabaseService::SetupUserConnection(QUuid userId)
{
    auto serviceSetup = DatabaseSetup();
    const auto service = co_await std::move(serviceSetup);
    // The id without braces, such as 67c8770b-44f1-410a-ab9a-f9b5446f13ee, identifies the user's
    // database, so changing this format would lead to a different path.
    const QString label = userId.toString(QUuid::WithoutBraces);
    const QString path = service->BuildConnectionString(label);

    AsyncConnection connection;
    AsyncConnection synchronizationConnection;
    std::exception_ptr failure;
    try {
        connection = service->CreateSqliteConnection(path);
        QCoro::Task<> pragmas = ApplyPragmas(connection);
        co_await std::move(pragmas);
        const auto userSchema = _appSchemaManager->UserManager();
        // The schema is updated once, through the first connection, before the second one is
        // opened on the finished tables.
        QCoro::Task<> schema = userSchema->Update(connection);
        co_await std::move(schema);
        // The run's connection writes while the application's does: without the busy wait of the
        // pragma table its writes would fail at once whenever the other one holds the write lock.
        synchronizationConnection = service->CreateSqliteConnection(path);
        QCoro::Task<> syncPragmas = ApplyPragmas(synchronizationConnection);
        co_await std::move(syncPragmas);
        co_return DbConnection::CreateUserConnection(userId, _statusConstraints, connection,
                                                     _appEntityDefinition->CreateEntityManager(connection),
                                                     synchronizationConnection,
                                                     _appEntityDefinition->CreateEntityManager(synchronizationConnection));
    } catch (...) {
        failure = std::current_exception();
    }
    // A half-opened database is closed again, so its file is not held open by a bundle nobody has.
    const std::array<AsyncConnection, 2> openedConnections = {connection, synchronizationConnection};
    for (const AsyncConnection& opened : openedConnections) {
        // Null when the failure came before this connection was created; if the first creation
        // fails, both are skipped.
        if (!opened)
            continue;
        try {
            QCoro::Task<> closing = opened->GetConnection()->CloseAsync();
            co_await std::move(closing);
        } catch (...) {
            // Logged and not thrown, so the other connection is still closed and the caller gets
            // the original failure.
            Common::Debugging::Logger::Error(QStringLiteral("Could not close user connection! ")
                                             + Common::System::ExceptionFullText(std::current_exception()));
        }
    }
    std::rethrow_exception(failure);
}

// Opens nothing: the result is null while no user database is open. It waits for the lock, so a
// call during a switch of users gets the outcome of the switch.
QCoro::Task<std::shared_ptr<DbConnection>> DatabaseService::GetCurrentUserConnection()
{
    auto locking = _activeUserConnectionLock.LockAsync();
    auto held = co_await std::move(locking);
    co_return std::shared_ptr<DbConnection>(_userConnection);
}

QCoro::Task<> DatabaseService::CloseUserConnection(QUuid userId)
{
    auto locking = _activeUserConnectionLock.LockAsync();
    auto held = co_await std::move(locking);
    // A different id is ignored, so a late close for a previous user does not touch the current
    // one.
    if (_userConnection && _userConnection->Id() == userId) {
        auto bundle = std::move(_userConnection);
        _userConnection = nullptr;
        QCoro::Task<> closing = CloseConnection(std::move(bundle));
        co_await std::move(closing);
    }
}

// Closes both connections of a bundle and logs failures instead of throwing, so a switch to
// another user goes on even when the old database does not close properly.
QCoro::Task<> DatabaseService::CloseConnection(std::shared_ptr<DbConnection> bundle)
{
    try {
        QCoro::Task<> closing = bundle->Connection()->GetConnection()->CloseAsync();
        co_await std::move(closing);
    } catch (...) {
        Common::Debugging::Logger::Error(QStringLiteral("Could not close user connection! ")
                                         + Common::System::ExceptionFullText(std::current_exception()));
    }
    // A separate try, so the run's connection is closed even when closing the application's has
    // failed.
    try {
        QCoro::Task<> closing = bundle->SynchronizationConnection()->GetConnection()->CloseAsync();
        co_await std::move(closing);
    } catch (...) {
        Common::Debugging::Logger::Error(QStringLiteral("Could not close user sync connection! ")
                                         + Common::System::ExceptionFullText(std::current_exception()));
    }
}

// The overload for actions without a result; it is no coroutine itself and passes the template's
// task straight on.
QCoro::Task<> DatabaseService::RunInMainTransaction(std::function<QCoro::Task<>(std::shared_ptr<DbConnection>)> action)
{
    return RunInMainTransaction<void>(std::move(action));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Database

/*
 * Keeps a registry of SQLite connections by label, each with the schema last applied to it.
 * SetupConnection turns a label into a database path, creates the connection and announces it;
 * ApplySchema then creates or updates the schema, and CloseConnection takes the entry out and
 * closes it. A connection must be set up before a schema can be applied by label. One lock guards
 * the registry and is held just for lookups and changes, never while awaiting schema work or a
 * close, so callers receive copies of entries.
 */
#include "Lumivast.Common.Sqlite/Services/DatabaseConnectionService.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionString.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/IO/Path.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <exception>

namespace Lumivast::Common::Sqlite::Services {

using Database::SQLiteAsyncConnectionExt;
using Database::SQLiteConnectionWithLock;

namespace {

[[noreturn]] void ThrowNoConnection(const QString& label)
{
    throw System::InvalidOperationException(QStringLiteral("There is no connection with label %1").arg(label));
}

} // namespace

DatabaseConnectionService::DatabaseConnectionService(
    std::shared_ptr<Configurations::IDatabaseConfiguration> databaseConfiguration)
    : _databaseConfiguration(std::move(databaseConfiguration))
{
    if (!_databaseConfiguration)
        throw System::ArgumentNullException(QStringLiteral("databaseConfiguration"));
}

DatabaseConnectionService::AsyncConnection DatabaseConnectionService::SetupConnection(const QString& connectionLabel)
{
    // Label and path are worked out before the lock is taken, so the configuration is not called
    // while the registry is blocked.
    const QString label = ResolveConnectionLabel(connectionLabel);
    const QString path = BuildConnectionString(label);
    AsyncConnection connection;
    {
        // The test and the insertion share one lock, so two callers with the same label cannot
        // both create a connection; the second one gets the exception.
        std::lock_guard guard(_connectionsLock);
        if (_connections.Contains(label))
            throw System::InvalidOperationException(
                QStringLiteral("A connection with label %1 has already been setup").arg(label));
        connection = CreateSqliteConnection(path);
        _connections.Add(label, ConnectionEntry(connection));
    }
    // Raised after the lock is released and the entry is stored, so a handler can already look the
    // new connection up by its label.
    if (_connectionSetup.HasSubscribers())
        _connectionSetup.Raise(*this, Events::ConnectionEventArgs(connection));
    return connection;
}

DatabaseConnectionService::AsyncConnection DatabaseConnectionService::CreateSqliteConnection(const QString& databasePath)
{
    // The date pattern has fixed-width fields from year down to milliseconds, so texts written
    // with it sort in time order.
    Database::SQLiteConnectionString connectionString(databasePath, OpenFlags(), StoreDateTimeAsTicks(),
                                                      QStringLiteral("yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff"), true,
                                                      QString());
    auto locked = std::make_shared<SQLiteConnectionWithLock>(std::move(connectionString));
    return std::make_shared<SQLiteAsyncConnectionExt>(std::move(locked));
}

QString DatabaseConnectionService::BuildConnectionString(const QString& connectionLabel) const
{
    return IO::Path::Combine(_databaseConfiguration->DatabaseBasePath(),
                             _databaseConfiguration->DatabaseFilename(connectionLabel));
}

QString DatabaseConnectionService::ResolveConnectionLabel(const QString& connectionLabel)
{
    // Only a null string stands for the main connection. An empty but non-null string is kept as a
    // label of its own.
    return connectionLabel.isNull() ? MainConnectionLabel : connectionLabel;
}

DatabaseConnectionService::AsyncConnection DatabaseConnectionService::MainConnection() const
{
    return GetConnectionByLabel(MainConnectionLabel);
}

DatabaseConnectionService::AsyncConnection DatabaseConnectionService::GetConnectionByLabel(
    const QString& connectionLabel) const
{
    const std::optional<ConnectionEntry> entry = GetConnectionEntryByLabel(connectionLabel);
    return entry ? entry->Connection : nullptr;
}

std::optional<DatabaseConnectionService::ConnectionEntry> DatabaseConnectionService::GetConnectionEntryByLabel(
    const QString& connectionLabel) const
{
    const QString label = ResolveConnectionLabel(connectionLabel);
    std::lock_guard guard(_connectionsLock);
    // The entry is copied while the lock is held, so the caller can use it after another thread
    // has changed or erased the original.
    if (const ConnectionEntry* entry = _connections.TryGet(label))
        return *entry;
    return std::nullopt;
}

std::shared_ptr<ISchemaManager> DatabaseConnectionService::GetSchemaManager(const QString& connectionLabel) const
{
    const std::optional<ConnectionEntry> entry = GetConnectionEntryByLabel(connectionLabel);
    // Null has two meanings here: the label is unknown, or no schema has been applied to its
    // connection yet.
    return entry ? entry->Schema : nullptr;
}

QString DatabaseConnectionService::GetLabelForConnection(const AsyncConnection& connection) const
{
    std::lock_guard guard(_connectionsLock);
    for (const auto& [label, entry] : _connections) {
        // Connections are matched by identity, not by path, and a null connection never matches.
        if (entry.Connection == connection && connection)
            return label;
    }
    // Check this null result before passing it on: the methods that take a label would read it as
    // the main connection.
    return QString();
}

QCoro::Task<> DatabaseConnectionService::ApplySchema(std::shared_ptr<ISchemaManager> schema,
                                                     const QString& connectionLabel)
{
    if (!schema)
        throw System::ArgumentNullException(QStringLiteral("schema"));
    // The label is copied before the first await, since the referenced string may be gone once the
    // coroutine has been suspended.
    const QString label = ResolveConnectionLabel(connectionLabel);
    AsyncConnection connection;
    {
        std::lock_guard guard(_connectionsLock);
        ConnectionEntry* entry = _connections.TryGet(label);
        if (!entry)
            ThrowNoConnection(label);
        // The schema is recorded before it is applied, so GetSchemaManager returns it even while
        // the work is running or after it has failed.
        entry->Schema = schema;
        connection = entry->Connection;
    }
    QCoro::Task<> apply = ApplySchema(std::move(schema), std::move(connection));
    co_await std::move(apply);
}

// Works on the given connection alone and records nothing, so GetSchemaManager does not learn of a
// schema applied through this overload.
QCoro::Task<> DatabaseConnectionService::ApplySchema(std::shared_ptr<ISchemaManager> schema, AsyncConnection connection)
{
    if (!schema)
        throw System::ArgumentNullException(QStringLiteral("schema"));
    // The forced path rebuilds the schema whatever version is stored, and rows in the dropped
    // tables are lost.
    QCoro::Task<> apply = ForceSchemaRecreation() ? schema->Recreate(std::move(connection))
                                                  : schema->Update(std::move(connection));
    co_await std::move(apply);
}

QCoro::Task<> DatabaseConnectionService::CloseConnection(const QString& connectionLabel)
{
    const QString label = ResolveConnectionLabel(connectionLabel);
    AsyncConnection connection;
    {
        std::lock_guard guard(_connectionsLock);
        const ConnectionEntry* entry = _connections.TryGet(label);
        if (!entry)
            ThrowNoConnection(label);
        // The connection is copied out first, because erasing the entry invalidates the pointer to
        // it.
        connection = entry->Connection;
        // The entry goes before the close starts, so no lookup returns a closing connection and
        // the label is free again. It is not put back if the close fails.
        _connections.Erase(label);
    }
    QCoro::Task<> close = TryCloseConnection(std::move(connection));
    co_await std::move(close);
}

QCoro::Task<> DatabaseConnectionService::TryCloseConnection(AsyncConnection asyncConnection)
{
    // A failed close ends as a logged warning and does not reach the caller, so CloseConnection
    // completes normally in that case too.
    std::exception_ptr failure;
    try {
        if (asyncConnection) {
            QCoro::Task<> close = asyncConnection->SynchronousConnection()->CloseAsync();
            co_await std::move(close);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        Debugging::Logger::Warning(QStringLiteral("Could not close Database Connection! ")
                                   + System::ExceptionFullText(failure));
}

} // namespace Lumivast::Common::Sqlite::Services

/*
 * Resolves the SQLite connection that derived objects work on. A constructor fills either the
 * provider and label or the fixed connection, and a set provider alone decides which path
 * Connection() takes; the two stricter lookups build on it.
 */
#include "Lumivast.EntityModel.Sqlite/SqliteConnectionHolder.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::SQLite {

using Common::System::ArgumentNullException;

SqliteConnectionHolder::SqliteConnectionHolder(std::shared_ptr<Common::Sqlite::IDatabaseProvider> databaseProvider,
                                               QString connectionLabel)
    : _databaseProvider(std::move(databaseProvider))
    , _connectionLabel(std::move(connectionLabel))
{
    if (!_databaseProvider)
        throw ArgumentNullException(QStringLiteral("databaseProvider"));
    // Tests isNull, not isEmpty: QString() is refused, while QString("") passes and is looked up
    // like other labels.
    if (_connectionLabel.isNull())
        throw ArgumentNullException(QStringLiteral("connectionLabel"));
}

SqliteConnectionHolder::SqliteConnectionHolder(AsyncConnection connection)
    : _connection(std::move(connection))
{
    if (!_connection)
        throw ArgumentNullException(QStringLiteral("connection"));
}

SqliteConnectionHolder::AsyncConnection SqliteConnectionHolder::Connection() const
{
    // A null provider means the fixed-connection constructor ran, as the other one refuses null.
    if (_databaseProvider)
        return _databaseProvider->GetConnectionByLabel(_connectionLabel);
    return _connection;
}

SqliteConnectionHolder::AsyncConnection SqliteConnectionHolder::RequireConnection() const
{
    // Looked up once into a local, so the pointer checked is the one returned; a second lookup
    // could answer differently.
    AsyncConnection connection = Connection();
    if (!connection)
        throw Common::System::InvalidOperationException(
            QStringLiteral("There is no connection with label %1").arg(_connectionLabel));
    return connection;
}

SqliteConnectionHolder::LockedConnection SqliteConnectionHolder::LockingConnection() const
{
    return RequireConnection()->SynchronousConnection();
}

} // namespace Lumivast::EntityModel::SQLite

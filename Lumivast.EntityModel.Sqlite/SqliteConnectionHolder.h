#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"
#include "Lumivast.Common.Sqlite/IDatabaseProvider.h"

#include <QString>

#include <memory>

namespace Lumivast::EntityModel::SQLite {

//! The base of the objects that work on one SQLite connection (repositories, transactionables).
//! It finds the connection in one of two ways, fixed at construction: through a provider and a
//! label, asked again on every read (so after the label was closed and set up again it answers
//! the new connection), or as one fixed connection. Immutable; safe from any thread.
class SqliteConnectionHolder
{
public:
    using AsyncConnection = std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt>;
    using LockedConnection = std::shared_ptr<Common::Sqlite::Database::SQLiteConnectionWithLock>;

    virtual ~SqliteConnectionHolder() = default;

    //! The connection to work on: the provider's current one for the label (null when the label
    //! is not set up), or the fixed one.
    [[nodiscard]] AsyncConnection Connection() const;
    //! The connection-with-lock inside `Connection()`, read once. InvalidOperationException
    //! "There is no connection with label {label}" when the provider has none.
    [[nodiscard]] LockedConnection LockingConnection() const;
    //! `Connection()`, or the InvalidOperationException above when there is none.
    [[nodiscard]] AsyncConnection RequireConnection() const;

protected:
    //! ArgumentNullException("databaseProvider"), then ("connectionLabel") for a null label; an
    //! empty label is a label.
    SqliteConnectionHolder(std::shared_ptr<Common::Sqlite::IDatabaseProvider> databaseProvider,
                           QString connectionLabel);
    //! ArgumentNullException("connection") for null.
    explicit SqliteConnectionHolder(AsyncConnection connection);

    SqliteConnectionHolder(const SqliteConnectionHolder&) = default;
    SqliteConnectionHolder& operator=(const SqliteConnectionHolder&) = default;

private:
    std::shared_ptr<Common::Sqlite::IDatabaseProvider> _databaseProvider;
    QString _connectionLabel;
    AsyncConnection _connection;
};

} // namespace Lumivast::EntityModel::SQLite

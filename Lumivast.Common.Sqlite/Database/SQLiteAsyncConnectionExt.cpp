/*
 * Adds a blocking check for a table to the asynchronous connection, reading SQLite's schema table
 * on the calling thread.
 */
#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"

namespace Lumivast::Common::Sqlite::Database {

SQLiteAsyncConnectionExt::SQLiteAsyncConnectionExt(std::shared_ptr<SQLiteConnectionWithLock> connection)
    : SQLiteAsyncConnection(std::move(connection))
{
}

bool SQLiteAsyncConnectionExt::TableExists(const RecordType& type) const
{
    const QString tableName = type.Mapping()->TableName();
    const SQLiteConnectionWithLock::LockHandle connection = GetConnection()->Lock();
    // A missing table gives no row, and the scalar read then returns a null string.
    return !connection->ExecuteScalar<QString>(TableExistenceQuery, {tableName}).isNull();
}

} // namespace Lumivast::Common::Sqlite::Database

/*
 * Turns calls on a synchronous SQLite connection into jobs that return tasks. Each operation moves
 * its arguments into a closure, which later receives the connection and calls the matching
 * synchronous method. Inserts, replacements, updates and deletes of items go through WriteAsync,
 * everything else through Run. Both transaction overloads share one helper for begin, commit and
 * rollback.
 */
#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnection.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::Common::Sqlite::Database {

SQLiteAsyncConnection::SQLiteAsyncConnection(std::shared_ptr<SQLiteConnectionWithLock> connection)
    : _connection(std::move(connection))
{
    if (!_connection)
        throw System::ArgumentNullException(QStringLiteral("connection"));
}

QCoro::Task<CreateTablesResult> SQLiteAsyncConnection::CreateTablesAsync(CreateFlags createFlags,
                                                                         std::vector<RecordType> types)
{
    // An empty list still makes one job, which runs no statement.
    return Run([createFlags, types = std::move(types)](SQLiteConnection& connection) {
        CreateTablesResult result;
        // No transaction is opened here: if a type throws, those before it have already been
        // processed and the partial result is lost. A type listed twice is passed to CreateTable
        // twice and keeps the second outcome.
        for (const RecordType& type : types)
            result.Results.insert_or_assign(type, connection.CreateTable(type, createFlags));
        return result;
    });
}

QCoro::Task<int> SQLiteAsyncConnection::DropTableAsync(RecordType type)
{
    // The mapping is the one for default create flags; the temporary pointer keeps it alive until
    // DropTable returns.
    return Run([type](SQLiteConnection& connection) { return connection.DropTable(*type.Mapping()); });
}

QCoro::Task<int> SQLiteAsyncConnection::InsertAsync(std::shared_ptr<void> item, std::shared_ptr<const TableMapping> map)
{
    // The closure shares ownership of the record and its mapping until the job has run, but does
    // not copy the record, so changes made before then are what gets inserted. With the type
    // erased to void, the mapping must match the record's real type.
    return WriteAsync([item = std::move(item), map = std::move(map)](SQLiteConnection& connection) {
        return connection.Insert(item.get(), *map);
    });
}

QCoro::Task<int> SQLiteAsyncConnection::InsertOrReplaceAsync(std::shared_ptr<void> item,
                                                             std::shared_ptr<const TableMapping> map)
{
    return WriteAsync([item = std::move(item), map = std::move(map)](SQLiteConnection& connection) {
        return connection.InsertOrReplace(item.get(), *map);
    });
}

QCoro::Task<int> SQLiteAsyncConnection::UpdateAsync(std::shared_ptr<void> item, std::shared_ptr<const TableMapping> map)
{
    return WriteAsync([item = std::move(item), map = std::move(map)](SQLiteConnection& connection) {
        return connection.Update(item.get(), *map);
    });
}

QCoro::Task<int> SQLiteAsyncConnection::DeleteAsync(std::shared_ptr<void> item, std::shared_ptr<const TableMapping> map)
{
    return WriteAsync([item = std::move(item), map = std::move(map)](SQLiteConnection& connection) {
        return connection.Delete(item.get(), *map);
    });
}

QCoro::Task<int> SQLiteAsyncConnection::ExecuteAsync(QString query, std::vector<SqlValue> args)
{
    return Run([query = std::move(query), args = std::move(args)](SQLiteConnection& connection) {
        return connection.Execute(query, args);
    });
}

namespace {

template <typename Action>
void RunInTransaction(SQLiteConnection& connection, Action&& action)
{
    // Stays outside the try block: if beginning fails, there is no transaction of ours to roll
    // back.
    connection.BeginTransaction();
    try {
        action();
        // Inside the try block, so a failed commit is rolled back as well.
        connection.Commit();
    } catch (...) {
        try {
            connection.Rollback();
        } catch (...) {
            // The action's failure is the one the caller needs.
        }
        // The inner handler has ended by now, so this rethrows the original exception and not one
        // from Rollback.
        throw;
    }
}

} // namespace

QCoro::Task<> SQLiteAsyncConnection::RunInTransactionAsync(std::function<void(SQLiteConnection&)> action)
{
    return Run([action = std::move(action)](SQLiteConnection& connection) {
        RunInTransaction(connection, [&]() { action(connection); });
    });
}

QCoro::Task<> SQLiteAsyncConnection::RunInTransactionAsync(std::function<void(SQLiteAsyncConnection&)> action)
{
    // The job gets its own wrapper around the same underlying connection, so it does not depend on
    // this object staying alive. The action returns void and the commit follows at once, so it
    // must not leave tasks unfinished that belong to the transaction.
    return Run([async = std::make_shared<SQLiteAsyncConnection>(_connection),
                action = std::move(action)](SQLiteConnection& connection) {
        RunInTransaction(connection, [&]() { action(*async); });
    });
}

} // namespace Lumivast::Common::Sqlite::Database

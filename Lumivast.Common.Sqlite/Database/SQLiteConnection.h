#pragma once

#include "Lumivast.Common.Sqlite/Database/ColumnInfo.h"
#include "Lumivast.Common.Sqlite/Database/CreateFlags.h"
#include "Lumivast.Common.Sqlite/Database/RecordType.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionString.h"
#include "Lumivast.Common.Sqlite/Database/SqlCondition.h"
#include "Lumivast.Common.Sqlite/Database/SqlExpressionCompiler.h"
#include "Lumivast.Common.Sqlite/Database/SqlValue.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common.Sqlite/Database/detail/Statement.h"
#include "Lumivast.Common/Linq/Expressions/Lambda.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace Lumivast::Common::Sqlite::Database {

namespace detail {
class StatementCache;
class DeferredRows;
class LockWaiters;
} // namespace detail

class SQLiteCommand;
template <typename T>
class DeferredQueryResult;

//! One open SQLite database and the object mapper over it: statements with positional "?"
//! arguments, records read and written through their table mappings, tables created from
//! mappings, transactions and savepoints. Every value is bound, never written into SQL; every
//! identifier the mapper writes is quoted.
//!
//! Not synchronised itself: use it from one thread at a time. A shared connection is a
//! SQLiteConnectionWithLock, which owns one of these and hands it out only under its lock.
class SQLiteConnection
{
public:
    //! Opens (or, with the create flag, creates) the database file. Throws SQLiteException when
    //! SQLite cannot open it, NotSupportedException for a non-empty key.
    explicit SQLiteConnection(SQLiteConnectionString connectionString);
    //! Read-write and create, date-times and time spans as ticks.
    explicit SQLiteConnection(const QString& databasePath);
    //! Closes the database if it is still open, without raising.
    ~SQLiteConnection();

    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;

    [[nodiscard]] const SQLiteConnectionString& ConnectionString() const noexcept { return _connectionString; }
    [[nodiscard]] const QString& DatabasePath() const noexcept { return _connectionString.DatabasePath; }
    [[nodiscard]] bool StoreDateTimeAsTicks() const noexcept { return _connectionString.StoreDateTimeAsTicks; }
    [[nodiscard]] bool StoreTimeSpanAsTicks() const noexcept { return _connectionString.StoreTimeSpanAsTicks; }
    [[nodiscard]] const QString& DateTimeStringFormat() const noexcept
    {
        return _connectionString.DateTimeStringFormat;
    }
    //! The SQLite handle, for the few callers that need the C API directly; null once closed.
    [[nodiscard]] sqlite3* Handle() const noexcept { return _db.load(std::memory_order_acquire); }
    //! Safe from any thread, also while another one closes the connection.
    [[nodiscard]] bool IsOpen() const noexcept { return Handle() != nullptr; }

    //! Closes the database; raises SQLiteException when SQLite refuses (a statement still in
    //! use), and the connection then stays open. Closing a closed connection does nothing.
    void Close();

    //! How long a statement waits for another connection's lock before it fails with "busy";
    //! 0 fails at once. The statement "pragma busy_timeout" reads and sets the same value.
    //!
    //! A waiting statement sleeps until a connection of the same file in this process lets go of
    //! a lock (or a few milliseconds pass, for connections of other processes), and a connection
    //! about to begin a transaction first lets the statements that wait have the lock (see
    //! BeginTransaction).
    [[nodiscard]] std::chrono::milliseconds BusyTimeout() const noexcept { return _busyTimeout; }
    void SetBusyTimeout(std::chrono::milliseconds timeout);

    // Statements -------------------------------------------------------------------------------

    [[nodiscard]] SQLiteCommand CreateCommand(QString commandText, std::vector<SqlValue> args = {});
    //! Runs one statement; the number of rows it inserted, updated or deleted.
    int Execute(const QString& query, const std::vector<SqlValue>& args = {});
    //! The first column of the first row as T; T's default when there is no row or it is NULL.
    template <typename T>
    [[nodiscard]] T ExecuteScalar(const QString& query, const std::vector<SqlValue>& args = {})
    {
        const std::optional<SqlValue> value = ExecuteScalarValue(query, args);
        if (!value || value->IsNull())
            return SqlDefault<T>();
        return SqlValueTraits<T>::FromSql(*value);
    }
    //! The first column of the first row, or none when there is no row.
    [[nodiscard]] std::optional<SqlValue> ExecuteScalarValue(const QString& query,
                                                             const std::vector<SqlValue>& args = {});
    //! Every row as a new record, columns matched to members by column name.
    template <typename T>
    [[nodiscard]] std::vector<std::shared_ptr<T>> Query(const QString& query,
                                                        const std::vector<SqlValue>& args = {})
    {
        return Cast<T>(Query(*TableMapping::Get<T>(), query, args));
    }
    [[nodiscard]] std::vector<std::shared_ptr<void>> Query(const TableMapping& map, const QString& query,
                                                           const std::vector<SqlValue>& args = {});
    //! The rows read one at a time as the result is enumerated; the statement stays in use until
    //! the result is destroyed, which must happen before the connection closes.
    template <typename T>
    [[nodiscard]] DeferredQueryResult<T> DeferredQuery(QString query, std::vector<SqlValue> args = {});

    // Mappings and tables ----------------------------------------------------------------------

    template <typename T>
    [[nodiscard]] std::shared_ptr<const TableMapping> GetMapping(CreateFlags createFlags = CreateFlag::None) const
    {
        return TableMapping::Get<T>(createFlags);
    }
    [[nodiscard]] std::shared_ptr<const TableMapping> GetMapping(const RecordType& type,
                                                                 CreateFlags createFlags = CreateFlag::None) const
    {
        return type.Mapping(createFlags);
    }

    //! The columns of a table; empty when the table does not exist.
    [[nodiscard]] std::vector<ColumnInfo> GetTableInfo(const QString& tableName);
    //! One column definition: quoted name, SQL type, then "primary key", "autoincrement" and
    //! "not null" as they apply.
    [[nodiscard]] static QString ColumnDeclaration(const TableMapping::Column& column,
                                                   bool storeDateTimeAsTicks, bool storeTimeSpanAsTicks);
    //! Creates the table of the type, or adds the columns it lacks; then creates its indexes.
    template <typename T>
    CreateTableResult CreateTable(CreateFlags createFlags = CreateFlag::None)
    {
        return CreateTable(*TableMapping::Get<T>(createFlags));
    }
    CreateTableResult CreateTable(const RecordType& type, CreateFlags createFlags = CreateFlag::None)
    {
        return CreateTable(*type.Mapping(createFlags));
    }
    CreateTableResult CreateTable(const TableMapping& map);
    //! "create [unique] index if not exists" over the columns, in the order given.
    int CreateIndex(const QString& indexName, const QString& tableName,
                    const std::vector<QString>& columnNames, bool unique = false);
    //! Drops the table of the type; no error when it does not exist.
    template <typename T>
    int DropTable()
    {
        return DropTable(*TableMapping::Get<T>());
    }
    int DropTable(const TableMapping& map);

    // Records ----------------------------------------------------------------------------------
    // A null record writes nothing and answers 0. Records given as void* point to an object of
    // the mapped type itself.

    //! Inserts the record; an auto-increment key is read back into it. Rows changed.
    template <typename T>
    int Insert(const std::shared_ptr<T>& record)
    {
        return Insert(record.get(), *TableMapping::Get<T>());
    }
    int Insert(void* record, const TableMapping& map);
    //! Inserts the record or replaces the row with its primary key, writing every column.
    template <typename T>
    int InsertOrReplace(const std::shared_ptr<T>& record)
    {
        return InsertOrReplace(record.get(), *TableMapping::Get<T>());
    }
    int InsertOrReplace(void* record, const TableMapping& map);
    //! Updates the row with the record's primary key. NotSupportedException without a key.
    template <typename T>
    int Update(const std::shared_ptr<T>& record)
    {
        return Update(record.get(), *TableMapping::Get<T>());
    }
    int Update(const void* record, const TableMapping& map);
    //! Deletes the row with the record's primary key. NotSupportedException without a key.
    template <typename T>
    int Delete(const std::shared_ptr<T>& record)
    {
        return Delete(record.get(), *TableMapping::Get<T>());
    }
    int Delete(const void* record, const TableMapping& map);
    //! Deletes the row with the given primary key.
    template <typename T>
    int DeleteByKey(const SqlValue& primaryKey)
    {
        return DeleteByKey(primaryKey, *TableMapping::Get<T>());
    }
    int DeleteByKey(const SqlValue& primaryKey, const TableMapping& map);

    //! Inserts every record as one unit: all or nothing (a savepoint, so it nests inside an open
    //! transaction). The total of rows changed.
    template <typename T>
    int InsertAll(const std::vector<std::shared_ptr<T>>& records, bool runInTransaction = true)
    {
        const TableMapping& map = *TableMapping::Get<T>();
        return ForAll(runInTransaction, records.size(), [&](std::size_t i) { return Insert(records[i].get(), map); });
    }
    //! InsertOrReplace of every record as one unit.
    template <typename T>
    int InsertOrReplaceAll(const std::vector<std::shared_ptr<T>>& records, bool runInTransaction = true)
    {
        const TableMapping& map = *TableMapping::Get<T>();
        return ForAll(runInTransaction, records.size(),
                      [&](std::size_t i) { return InsertOrReplace(records[i].get(), map); });
    }
    //! Updates every record as one unit.
    template <typename T>
    int UpdateAll(const std::vector<std::shared_ptr<T>>& records, bool runInTransaction = true)
    {
        const TableMapping& map = *TableMapping::Get<T>();
        return ForAll(runInTransaction, records.size(), [&](std::size_t i) { return Update(records[i].get(), map); });
    }

    //! The record with the primary key, or null.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> Find(const SqlValue& primaryKey)
    {
        return std::static_pointer_cast<T>(Find(primaryKey, *TableMapping::Get<T>()));
    }
    [[nodiscard]] std::shared_ptr<void> Find(const SqlValue& primaryKey, const TableMapping& map);
    //! The first record that meets the condition, or null.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> Find(const SqlCondition& condition)
    {
        return std::static_pointer_cast<T>(Find(condition, *TableMapping::Get<T>()));
    }
    [[nodiscard]] std::shared_ptr<void> Find(const SqlCondition& condition, const TableMapping& map);
    //! As Find; InvalidOperationException when there is no such record.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> Get(const SqlValue& primaryKey)
    {
        return std::static_pointer_cast<T>(Get(primaryKey, *TableMapping::Get<T>()));
    }
    [[nodiscard]] std::shared_ptr<void> Get(const SqlValue& primaryKey, const TableMapping& map);
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> Get(const SqlCondition& condition)
    {
        return std::static_pointer_cast<T>(Get(condition, *TableMapping::Get<T>()));
    }
    [[nodiscard]] std::shared_ptr<void> Get(const SqlCondition& condition, const TableMapping& map);
    //! The first record meeting a predicate over T, or null; the predicate is translated now.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> Find(const Linq::Expressions::PredicateExpr<T>& predicate)
    {
        const std::shared_ptr<const TableMapping> map = TableMapping::Get<T>();
        return std::static_pointer_cast<T>(
            Find(SqlExpressionCompiler(*map).CompilePredicate(predicate.AsExpression()), *map));
    }
    //! As Find; InvalidOperationException when there is no such record.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> Get(const Linq::Expressions::PredicateExpr<T>& predicate)
    {
        const std::shared_ptr<const TableMapping> map = TableMapping::Get<T>();
        return std::static_pointer_cast<T>(
            Get(SqlExpressionCompiler(*map).CompilePredicate(predicate.AsExpression()), *map));
    }

    // Transactions -----------------------------------------------------------------------------

    //! Whether a transaction is open on the connection, however it was begun.
    [[nodiscard]] bool IsInTransaction() const noexcept;
    //! "begin immediate": the transaction takes the write lock now, waiting on the busy handler
    //! as a single write does. Begun deferred, a transaction that reads and then writes would
    //! fail at once (busy, its snapshot stale) whenever another connection committed between the
    //! two, without any wait. InvalidOperationException("Cannot begin a transaction while already
    //! in a transaction.") when one is open.
    //!
    //! Statements of other connections of the file that wait for the lock get it first: the
    //! begin waits until none waits (at most the busy timeout). So a connection that writes
    //! transaction after transaction cannot keep another's write waiting until it fails.
    void BeginTransaction();
    //! "commit".
    void Commit();
    //! "rollback"; nothing when no transaction is open (SQLite may have rolled back itself).
    void Rollback();
    //! Outside a transaction, waits while statements of other connections of the file wait for
    //! the lock, at most the busy timeout; inside one (its lock may be what they wait for) does
    //! nothing. BeginTransaction and SaveTransactionPoint call it; a caller that begins a
    //! transaction with a statement of its own calls it first.
    void YieldToWaitingWriters();
    //! Opens a savepoint under a name unique on this connection and answers the name. Outside a
    //! transaction it begins one, and lets waiting statements go first as BeginTransaction does.
    [[nodiscard]] QString SaveTransactionPoint();
    //! "release" of the savepoint.
    void Release(const QString& savepoint);
    //! "rollback to" the savepoint; the savepoint stays open.
    void RollbackTo(const QString& savepoint);
    //! Runs the action inside a savepoint: released when it returns, rolled back (and released)
    //! when it throws, and the failure passed on.
    void RunInTransaction(const std::function<void()>& action);

    //! The rowid of the last row inserted on this connection.
    [[nodiscard]] std::int64_t LastInsertRowId() const;

protected:
    //! Throws ObjectDisposedException once the connection is closed.
    void EnsureOpen() const;

private:
    friend class SQLiteCommand;
    friend class detail::DeferredRows;

    template <typename T>
    static std::vector<std::shared_ptr<T>> Cast(std::vector<std::shared_ptr<void>> records)
    {
        std::vector<std::shared_ptr<T>> typed;
        typed.reserve(records.size());
        for (auto& record : records)
            typed.push_back(std::static_pointer_cast<T>(std::move(record)));
        return typed;
    }

    int ForAll(bool runInTransaction, std::size_t count, const std::function<int(std::size_t)>& write);
    int InsertWith(void* record, const TableMapping& map, bool replace);

    [[nodiscard]] detail::Statement Prepare(const QString& sql);
    //! "pragma busy_timeout" (with or without a value) as a statement that answers the timeout,
    //! after setting it: SQLite's own pragma would put SQLite's busy handler back in place of
    //! this connection's. Any other statement text as it is.
    [[nodiscard]] QString AnswerBusyTimeoutPragma(const QString& sql);
    void Bind(const detail::Statement& statement, const std::vector<SqlValue>& args);
    int ExecutePrepared(const detail::Statement& statement);
    //! Steps once; true when a row is ready, false when done. Raises SQLiteException.
    bool Step(const detail::Statement& statement);
    [[nodiscard]] static SqlValue ReadColumn(const detail::Statement& statement, int index);
    [[noreturn]] void ThrowError(int result) const;

    // Waiting for locks (see BusyTimeout) ---------------------------------------------------

    static int OnBusy(void* connection, int attempts);
    //! One call of the busy handler: whether SQLite tries again.
    int WaitForLock(int attempts);
    //! After SQLite's call that waited: no longer counted among the waiting connections.
    void StopWaiting() noexcept;
    //! After a step: stops waiting, and when the statement left no transaction open (so no
    //! lock), wakes the connections that wait.
    void AfterStep(int result) noexcept;

    SQLiteConnectionString _connectionString;
    // Written only by the thread that uses the connection; atomic so that IsOpen may be asked
    // from anywhere.
    std::atomic<sqlite3*> _db{nullptr};
    std::unique_ptr<detail::StatementCache> _statements;
    std::chrono::milliseconds _busyTimeout{0};
    std::atomic<std::uint64_t> _savepointCounter{0};
    // The connections of this file in the process; null for a database without a file.
    std::shared_ptr<detail::LockWaiters> _lockWaiters;
    // The current wait for a lock, if any: only the thread using the connection touches these.
    std::chrono::steady_clock::time_point _busySince;
    std::uint64_t _releasesSeen = 0;
    bool _waitingForLock = false;
};

} // namespace Lumivast::Common::Sqlite::Database

#include "Lumivast.Common.Sqlite/Database/DeferredQueryResult.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteCommand.h"

namespace Lumivast::Common::Sqlite::Database {

template <typename T>
DeferredQueryResult<T> SQLiteConnection::DeferredQuery(QString query, std::vector<SqlValue> args)
{
    return DeferredQueryResult<T>(*this, TableMapping::Get<T>(), std::move(query), std::move(args));
}

} // namespace Lumivast::Common::Sqlite::Database

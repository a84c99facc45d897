#pragma once

#include "Lumivast.Common.Sqlite/Database/AsyncTableQuery.h"
#include "Lumivast.Common.Sqlite/Database/CreateTablesResult.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"
#include "Lumivast.Common.Sqlite/Exceptions/WriteFailureTranslation.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

namespace Lumivast::Common::Sqlite::Database {

//! The awaitable face of one shared connection. Every operation is one job on the connection's
//! executor that holds the connection's lock for one mapper operation; the caller resumes on its
//! own thread. Statements issued through any number of these objects over one connection run
//! one at a time, in the order their jobs were queued.
//!
//! Arguments are taken by value: the operation owns them until its job is done. Record writes
//! (insert, insert-or-replace, update, delete and their list forms) report a constraint failure
//! as UniqueConstraintViolationException and a full disk as DiskFullException, the SQLite error
//! inside; every other operation passes the mapper's failure on unchanged.
class SQLiteAsyncConnection
{
public:
    //! ArgumentNullException("connection") for a null connection.
    explicit SQLiteAsyncConnection(std::shared_ptr<SQLiteConnectionWithLock> connection);
    virtual ~SQLiteAsyncConnection() = default;

    SQLiteAsyncConnection(const SQLiteAsyncConnection&) = delete;
    SQLiteAsyncConnection& operator=(const SQLiteAsyncConnection&) = delete;

    [[nodiscard]] const std::shared_ptr<SQLiteConnectionWithLock>& GetConnection() const noexcept
    {
        return _connection;
    }

    // Tables -----------------------------------------------------------------------------------

    template <typename T>
    [[nodiscard]] QCoro::Task<CreateTablesResult> CreateTableAsync(CreateFlags createFlags = CreateFlag::None)
    {
        return CreateTablesAsync(createFlags, {RecordType::Of<T>()});
    }
    //! Creates the tables of two or more types, in parameter order, under one hold of the lock.
    template <typename T1, typename T2, typename... More>
    [[nodiscard]] QCoro::Task<CreateTablesResult> CreateTablesAsync(CreateFlags createFlags = CreateFlag::None)
    {
        return CreateTablesAsync(createFlags,
                                 {RecordType::Of<T1>(), RecordType::Of<T2>(), RecordType::Of<More>()...});
    }
    //! Creates the table of each type in list order; a type listed twice keeps its later result.
    //! An empty list runs no statement.
    [[nodiscard]] QCoro::Task<CreateTablesResult> CreateTablesAsync(CreateFlags createFlags,
                                                                    std::vector<RecordType> types);
    template <typename T>
    [[nodiscard]] QCoro::Task<int> DropTableAsync()
    {
        return DropTableAsync(RecordType::Of<T>());
    }
    [[nodiscard]] QCoro::Task<int> DropTableAsync(RecordType type);

    // Records ----------------------------------------------------------------------------------

    template <typename T>
    [[nodiscard]] QCoro::Task<int> InsertAsync(std::shared_ptr<T> item)
    {
        return WriteAsync([item = std::move(item)](SQLiteConnection& connection) { return connection.Insert(item); });
    }
    template <typename T>
    [[nodiscard]] QCoro::Task<int> InsertOrReplaceAsync(std::shared_ptr<T> item)
    {
        return WriteAsync(
            [item = std::move(item)](SQLiteConnection& connection) { return connection.InsertOrReplace(item); });
    }
    template <typename T>
    [[nodiscard]] QCoro::Task<int> UpdateAsync(std::shared_ptr<T> item)
    {
        return WriteAsync([item = std::move(item)](SQLiteConnection& connection) { return connection.Update(item); });
    }
    template <typename T>
    [[nodiscard]] QCoro::Task<int> DeleteAsync(std::shared_ptr<T> item)
    {
        return WriteAsync([item = std::move(item)](SQLiteConnection& connection) { return connection.Delete(item); });
    }
    //! The same four over a record of a mapped type known at run time.
    [[nodiscard]] QCoro::Task<int> InsertAsync(std::shared_ptr<void> item, std::shared_ptr<const TableMapping> map);
    [[nodiscard]] QCoro::Task<int> InsertOrReplaceAsync(std::shared_ptr<void> item,
                                                        std::shared_ptr<const TableMapping> map);
    [[nodiscard]] QCoro::Task<int> UpdateAsync(std::shared_ptr<void> item, std::shared_ptr<const TableMapping> map);
    [[nodiscard]] QCoro::Task<int> DeleteAsync(std::shared_ptr<void> item, std::shared_ptr<const TableMapping> map);

    //! All records as one unit: all or nothing (a savepoint inside an open transaction).
    template <typename T>
    [[nodiscard]] QCoro::Task<int> InsertAllAsync(std::vector<std::shared_ptr<T>> items)
    {
        return WriteAsync([items = std::move(items)](SQLiteConnection& connection) { return connection.InsertAll(items); });
    }
    template <typename T>
    [[nodiscard]] QCoro::Task<int> UpdateAllAsync(std::vector<std::shared_ptr<T>> items)
    {
        return WriteAsync([items = std::move(items)](SQLiteConnection& connection) { return connection.UpdateAll(items); });
    }

    //! The record with the primary key; fails with InvalidOperationException when absent.
    template <typename T>
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> GetAsync(SqlValue primaryKey)
    {
        return Run([primaryKey = std::move(primaryKey)](SQLiteConnection& connection) {
            return connection.Get<T>(primaryKey);
        });
    }
    //! The record with the primary key, or null.
    template <typename T>
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> FindAsync(SqlValue primaryKey)
    {
        return Run([primaryKey = std::move(primaryKey)](SQLiteConnection& connection) {
            return connection.Find<T>(primaryKey);
        });
    }
    //! The first record meeting a translated predicate; fails when there is none.
    template <typename T>
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> GetAsync(SqlCondition predicate)
    {
        return Run([predicate = std::move(predicate)](SQLiteConnection& connection) {
            return connection.Get<T>(predicate);
        });
    }
    //! The first record meeting a translated predicate, or null.
    template <typename T>
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> FindAsync(SqlCondition predicate)
    {
        return Run([predicate = std::move(predicate)](SQLiteConnection& connection) {
            return connection.Find<T>(predicate);
        });
    }

    //! The first record meeting a predicate over T, translated on the executor; fails when
    //! there is none.
    template <typename T>
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> GetAsync(Linq::Expressions::PredicateExpr<T> predicate)
    {
        return Run([predicate = std::move(predicate)](SQLiteConnection& connection) {
            return connection.Get<T>(predicate);
        });
    }
    //! The first record meeting a predicate over T, translated on the executor, or null.
    template <typename T>
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> FindAsync(Linq::Expressions::PredicateExpr<T> predicate)
    {
        return Run([predicate = std::move(predicate)](SQLiteConnection& connection) {
            return connection.Find<T>(predicate);
        });
    }

    // Statements -------------------------------------------------------------------------------

    //! Runs one statement; the rows it changed.
    [[nodiscard]] QCoro::Task<int> ExecuteAsync(QString query, std::vector<SqlValue> args = {});
    //! The first column of the first row as T; T's default when there is no row or it is NULL.
    template <typename T>
    [[nodiscard]] QCoro::Task<T> ExecuteScalarAsync(QString sql, std::vector<SqlValue> args = {})
    {
        return Run([sql = std::move(sql), args = std::move(args)](SQLiteConnection& connection) {
            return connection.ExecuteScalar<T>(sql, args);
        });
    }
    //! Every row as a new T, columns matched by name.
    template <typename T>
    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<T>>> QueryAsync(QString sql, std::vector<SqlValue> args = {})
    {
        return Run([sql = std::move(sql), args = std::move(args)](SQLiteConnection& connection) {
            return connection.Query<T>(sql, args);
        });
    }

    //! Runs a synchronous action on the mapper connection inside "begin immediate" and "commit"
    //! (BeginTransaction), under the lock; a failing action (or commit) rolls back and fails the task with
    //! its own failure. A failing begin (a transaction already open) rolls nothing back. The
    //! action must not wait for operations of this connection: they run after it.
    [[nodiscard]] QCoro::Task<> RunInTransactionAsync(std::function<void(SQLiteConnection&)> action);
    //! The same, handing the action an asynchronous connection over the same connection (the job
    //! owns it, so it outlives an abandoned task). Its operations cannot run inside the
    //! transaction (their jobs queue behind it): the action may only use GetConnection()->Lock()
    //! synchronously.
    [[deprecated("Use the overload that hands the action the mapper connection")]] [[nodiscard]] QCoro::Task<>
    RunInTransactionAsync(std::function<void(SQLiteAsyncConnection&)> action);

    //! The mapper's asynchronous table query over T.
    template <typename T>
    [[nodiscard]] AsyncTableQuery<T> Table() const
    {
        return AsyncTableQuery<T>(TableQuery<T>(_connection));
    }

protected:
    template <typename F>
    [[nodiscard]] auto Run(F work) const
    {
        return _connection->RunLockedAsync(
            [work = std::move(work)](SQLiteConnection& connection) mutable { return work(connection); });
    }
    //! A record write: its SQLite constraint and full-disk failures are translated.
    template <typename F>
    [[nodiscard]] QCoro::Task<int> WriteAsync(F work) const
    {
        return _connection->RunLockedAsync([work = std::move(work)](SQLiteConnection& connection) mutable {
            try {
                return work(connection);
            } catch (...) {
                std::rethrow_exception(Exceptions::WriteFailureTranslation::Translate(std::current_exception()));
            }
        });
    }

private:
    std::shared_ptr<SQLiteConnectionWithLock> _connection;
};

} // namespace Lumivast::Common::Sqlite::Database

/*
 * Wraps a synchronous table query so that it can be composed freely and executed as a task.
 * Composing operations forward to the inner query and wrap what it returns in a new object,
 * leaving the original as it was. Executing operations pass a small callable to Run, which bundles
 * it with a copy of the query into one job for the query's own connection. Overloads that take a
 * condition first compose with Where and then execute the narrowed query.
 */
#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"
#include "Lumivast.Common.Sqlite/Database/TableQuery.h"

#include <QCoro/QCoroTask>

namespace Lumivast::Common::Sqlite::Database {

//! The asynchronous face of a table query: the same composing operations, and executing
//! operations that each run as one job on the connection's executor under its lock.
template <typename T>
class AsyncTableQuery
{
public:
    // The query must already carry its connection, since Run takes it from there and this class
    // holds no other reference to one.
    explicit AsyncTableQuery(TableQuery<T> innerQuery) : _innerQuery(std::move(innerQuery)) {}

    [[nodiscard]] const TableQuery<T>& InnerQuery() const noexcept { return _innerQuery; }

    // The result must be used, as this object does not change: after q.Where(c), q itself still
    // runs without c.
    [[nodiscard]] AsyncTableQuery Where(SqlCondition condition) const
    {
        return AsyncTableQuery(_innerQuery.Where(std::move(condition)));
    }
    //! A condition translated when the statement is built (on the executor).
    [[nodiscard]] AsyncTableQuery Where(typename TableQuery<T>::ConditionProvider condition) const
    {
        return AsyncTableQuery(_innerQuery.Where(std::move(condition)));
    }
    //! A predicate over T, translated when the statement is built (on the executor).
    [[nodiscard]] AsyncTableQuery Where(const Linq::Expressions::PredicateExpr<T>& predicate) const
    {
        return AsyncTableQuery(_innerQuery.Where(predicate));
    }
    // Unlike the PredicateExpr overload, this signature does not tie the expression to T, so the
    // caller has to pass one that fits the record type.
    [[nodiscard]] AsyncTableQuery Where(Linq::Expressions::ExpressionPtr predicate) const
    {
        return AsyncTableQuery(_innerQuery.Where(std::move(predicate)));
    }
    // Composing runs no job; the limit is only recorded in the new query and takes effect when one
    // of the Async methods executes it.
    [[nodiscard]] AsyncTableQuery Take(int n) const { return AsyncTableQuery(_innerQuery.Take(n)); }
    [[nodiscard]] AsyncTableQuery Skip(int n) const { return AsyncTableQuery(_innerQuery.Skip(n)); }
    template <typename Key>
    [[nodiscard]] AsyncTableQuery OrderBy(Key key) const { return AsyncTableQuery(_innerQuery.OrderBy(key)); }
    template <typename Key>
    [[nodiscard]] AsyncTableQuery OrderByDescending(Key key) const
    {
        return AsyncTableQuery(_innerQuery.OrderByDescending(key));
    }
    template <typename Key>
    [[nodiscard]] AsyncTableQuery ThenBy(Key key) const { return AsyncTableQuery(_innerQuery.ThenBy(key)); }
    template <typename Key>
    [[nodiscard]] AsyncTableQuery ThenByDescending(Key key) const
    {
        return AsyncTableQuery(_innerQuery.ThenByDescending(key));
    }

    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<T>>> ToListAsync() const
    {
        return Run([](const TableQuery<T>& query) { return query.ToList(); });
    }
    [[nodiscard]] QCoro::Task<int> CountAsync() const
    {
        return Run([](const TableQuery<T>& query) { return query.Count(); });
    }
    // The query made by Where is a temporary that is gone once this call returns. That is fine
    // because Run has copied the inner query into the job by then; the other overloads with a
    // condition or predicate rely on the same copy.
    [[nodiscard]] QCoro::Task<int> CountAsync(SqlCondition condition) const { return Where(std::move(condition)).CountAsync(); }
    [[nodiscard]] QCoro::Task<int> CountAsync(const Linq::Expressions::PredicateExpr<T>& predicate) const
    {
        return Where(predicate).CountAsync();
    }
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> ElementAtAsync(int index) const
    {
        // The index is captured by value because the job may run after this call has returned and
        // its parameter no longer exists.
        return Run([index](const TableQuery<T>& query) { return query.ElementAt(index); });
    }
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> FirstAsync() const
    {
        return Run([](const TableQuery<T>& query) { return query.First(); });
    }
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> FirstAsync(SqlCondition condition) const
    {
        return Where(std::move(condition)).FirstAsync();
    }
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> FirstAsync(const Linq::Expressions::PredicateExpr<T>& predicate) const
    {
        return Where(predicate).FirstAsync();
    }
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> FirstOrDefaultAsync() const
    {
        return Run([](const TableQuery<T>& query) { return query.FirstOrDefault(); });
    }
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> FirstOrDefaultAsync(SqlCondition condition) const
    {
        return Where(std::move(condition)).FirstOrDefaultAsync();
    }
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> FirstOrDefaultAsync(const Linq::Expressions::PredicateExpr<T>& predicate) const
    {
        return Where(predicate).FirstOrDefaultAsync();
    }
    //! Deletes the rows the query's condition selects (see TableQuery::Delete).
    [[nodiscard]] QCoro::Task<int> DeleteAsync() const
    {
        return Run([](const TableQuery<T>& query) { return query.Delete(); });
    }
    [[nodiscard]] QCoro::Task<int> DeleteAsync(SqlCondition condition) const
    {
        return Where(std::move(condition)).DeleteAsync();
    }
    [[nodiscard]] QCoro::Task<int> DeleteAsync(const Linq::Expressions::PredicateExpr<T>& predicate) const
    {
        return Where(predicate).DeleteAsync();
    }

private:
    // The single path to execution for this class. The operation receives the query as const and
    // its return type becomes the result type of the job, so a new executing method needs only a
    // callable that takes a const TableQuery<T>&.
    template <typename F>
    [[nodiscard]] auto Run(F operation) const
    {
        // The job owns its copies and captures no this pointer, so this object may be destroyed
        // before the job runs. The connection argument is left unnamed because the query reaches
        // its connection by itself.
        return _innerQuery.Connection()->RunLockedAsync(
            [query = _innerQuery, operation = std::move(operation)](SQLiteConnection&) {
                return operation(query);
            });
    }

    TableQuery<T> _innerQuery;
};

} // namespace Lumivast::Common::Sqlite::Database

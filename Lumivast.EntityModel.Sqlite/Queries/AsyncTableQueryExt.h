#pragma once

#include "Lumivast.EntityModel.Sqlite/Queries/TableQueryExt.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <memory>
#include <vector>

namespace Lumivast::EntityModel::SQLite::Queries {

using Sqlite::Queries::TableQueryExt;

//! The asynchronous face of a table query: the same composing operations, and executing
//! operations that each start at once as one job on the connection's executor, holding the
//! connection's lock for their one statement. The statement is built inside the job, so late
//! values are read on the executor. Immutable like the query it wraps. None of the executing
//! operations takes a cancellation token: once started, a statement runs to its end.
template <typename T>
class AsyncTableQueryExt
{
public:
    using PredicateExpr = typename TableQueryExt<T>::PredicateExpr;
    using SelectorExpr = typename TableQueryExt<T>::SelectorExpr;
    using ExpressionPtr = typename TableQueryExt<T>::ExpressionPtr;

    explicit AsyncTableQueryExt(TableQueryExt<T> innerQuery) : _innerQuery(std::move(innerQuery)) {}

    [[nodiscard]] const TableQueryExt<T>& InnerQuery() const noexcept { return _innerQuery; }

    [[nodiscard]] AsyncTableQueryExt Where(const PredicateExpr& predExpr) const
    {
        return AsyncTableQueryExt(_innerQuery.Where(predExpr));
    }
    //! The expression must be a lambda ("Must be a predicate").
    [[nodiscard]] AsyncTableQueryExt Where(const ExpressionPtr& predExpr) const
    {
        return AsyncTableQueryExt(_innerQuery.Where(predExpr));
    }
    [[nodiscard]] AsyncTableQueryExt Skip(int n) const { return AsyncTableQueryExt(_innerQuery.Skip(n)); }
    [[nodiscard]] AsyncTableQueryExt Take(int n) const { return AsyncTableQueryExt(_innerQuery.Take(n)); }
    [[nodiscard]] AsyncTableQueryExt OrderBy(const SelectorExpr& orderExpr) const
    {
        return AsyncTableQueryExt(_innerQuery.OrderBy(orderExpr));
    }
    [[nodiscard]] AsyncTableQueryExt OrderByDescending(const SelectorExpr& orderExpr) const
    {
        return AsyncTableQueryExt(_innerQuery.OrderByDescending(orderExpr));
    }

    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<T>>> ToListAsync() const
    {
        return Run([](const TableQueryExt<T>& query) { return query.ToList(); });
    }
    //! The number of rows the query's condition selects (limit and offset do not cut it).
    [[nodiscard]] QCoro::Task<std::int32_t> CountAsync() const
    {
        return Run([](const TableQueryExt<T>& query) { return static_cast<std::int32_t>(query.Count()); });
    }
    //! The row at the index; the task fails with InvalidOperationException past the end.
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> ElementAtAsync(int index) const
    {
        return Run([index](const TableQueryExt<T>& query) { return query.ElementAt(index); });
    }
    //! The first row; the task fails with InvalidOperationException when there is none.
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> FirstAsync() const
    {
        return Run([](const TableQueryExt<T>& query) { return query.First(); });
    }
    //! The first row, or null.
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> FirstOrDefaultAsync() const
    {
        return Run([](const TableQueryExt<T>& query) { return query.FirstOrDefault(); });
    }
    //! Deletes the rows the predicate selects (the query's own condition is not used); the
    //! number deleted. A predicate that is not a lambda is refused before the job starts.
    [[nodiscard]] QCoro::Task<std::int32_t> Delete(const PredicateExpr& predExpr) const { return Delete(predExpr.AsExpression()); }
    [[nodiscard]] QCoro::Task<std::int32_t> Delete(const ExpressionPtr& predExpr) const
    {
        (void)Common::Sqlite::Database::SqlExpressionCompiler::RequireLambda(predExpr);
        return Run([predExpr](const TableQueryExt<T>& query) { return static_cast<std::int32_t>(query.Delete(predExpr)); });
    }

private:
    template <typename F>
    [[nodiscard]] auto Run(F operation) const
    {
        return _innerQuery.Connection()->RunLockedAsync(
            [query = _innerQuery, operation = std::move(operation)](Common::Sqlite::Database::SQLiteConnection&) {
                return operation(query);
            });
    }

    TableQueryExt<T> _innerQuery;
};

} // namespace Lumivast::EntityModel::SQLite::Queries

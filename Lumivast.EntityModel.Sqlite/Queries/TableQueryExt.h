#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteCommand.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"
#include "Lumivast.Common.Sqlite/Database/SqlExpressionCompiler.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common/Linq/Expressions/Lambda.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Sqlite/Queries/QueryEnumeration.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace Lumivast::EntityModel::Sqlite::Queries {

//! The query over the table of one mapped record type on which the entity repositories stand: a
//! condition (a predicate tree), sort keys, a limit and an offset, translated into one statement
//! with positional "?" parameters each time it runs. Immutable: every composing operation
//! answers a modified copy. The executing operations run on the calling thread under the
//! connection's re-entrant lock, which they take themselves (inside a job it is held already);
//! AsyncTableQueryExt runs them as jobs on the executor. Late values of the condition are read when the
//! statement is built, on the thread that runs it.
template <typename T>
class TableQueryExt
{
public:
    using CompileResult = Common::Sqlite::Database::SqlExpressionCompiler::CompileResult;
    using ExpressionPtr = Common::Linq::Expressions::ExpressionPtr;
    using ExpressionValue = Common::Linq::Expressions::ExpressionValue;
    using PredicateExpr = Common::Linq::Expressions::PredicateExpr<T>;
    using SelectorExpr = Common::Linq::Expressions::SelectorExpr<T>;
    using ConnectionPtr = std::shared_ptr<Common::Sqlite::Database::SQLiteConnectionWithLock>;
    using MappingPtr = std::shared_ptr<const Common::Sqlite::Database::TableMapping>;

    //! Over the mapping of T without create flags. ArgumentNullException("conn") for none.
    explicit TableQueryExt(ConnectionPtr conn) : TableQueryExt(std::move(conn), Common::Sqlite::Database::TableMapping::Get<T>()) {}
    TableQueryExt(ConnectionPtr conn, MappingPtr table) : _connection(std::move(conn)), _table(std::move(table))
    {
        if (!_connection)
            throw Common::System::ArgumentNullException(QStringLiteral("conn"));
        if (!_table)
            throw Common::System::ArgumentNullException(QStringLiteral("table"));
    }

    //! The connection-with-lock the statements run on.
    [[nodiscard]] const ConnectionPtr& Connection() const noexcept { return _connection; }
    //! The table mapping of T.
    [[nodiscard]] const Common::Sqlite::Database::TableMapping& Table() const noexcept { return *_table; }
    [[nodiscard]] const MappingPtr& TablePtr() const noexcept { return _table; }
    //! The condition, or null.
    [[nodiscard]] const ExpressionPtr& WhereExpression() const noexcept { return _where; }
    [[nodiscard]] const std::vector<Common::Sqlite::Database::Ordering>& OrderBys() const noexcept { return _orderBys; }
    [[nodiscard]] std::optional<int> Limit() const noexcept { return _limit; }
    [[nodiscard]] std::optional<int> Offset() const noexcept { return _offset; }
    [[nodiscard]] bool IsDeferred() const noexcept { return _deferred; }
    //! The projection given to Select, stored and not used by the statement; null without one.
    [[nodiscard]] const ExpressionPtr& Selector() const noexcept { return _selector; }

    // Composing -----------------------------------------------------------------------------

    //! Adds a condition; with one present, both must hold, the earlier one on the left.
    [[nodiscard]] TableQueryExt Where(const PredicateExpr& predicate) const { return Where(predicate.Node()); }
    //! As above for a plain expression, which must be a lambda: NotSupportedException("Must be a
    //! predicate") otherwise.
    [[nodiscard]] TableQueryExt Where(const ExpressionPtr& predExpr) const
    {
        return Where(Common::Sqlite::Database::SqlExpressionCompiler::RequireLambda(predExpr));
    }
    [[nodiscard]] TableQueryExt Where(const std::shared_ptr<const Common::Linq::Expressions::LambdaExpression>& lambda) const
    {
        (void)Common::Sqlite::Database::SqlExpressionCompiler::RequireLambda(lambda);
        const ExpressionPtr& body = lambda->Body();
        TableQueryExt copy = Clone();
        copy._where = _where ? Common::Linq::Expressions::Expression::AndAlso(_where, body) : body;
        return copy;
    }
    [[nodiscard]] TableQueryExt Take(int n) const
    {
        TableQueryExt copy = Clone();
        copy._limit = n;
        return copy;
    }
    [[nodiscard]] TableQueryExt Skip(int n) const
    {
        TableQueryExt copy = Clone();
        copy._offset = n;
        return copy;
    }
    //! Appends an ascending sort key behind those present; the selector's body must be a column
    //! of the record (a conversion around it allowed).
    [[nodiscard]] TableQueryExt OrderBy(const SelectorExpr& orderExpr) const { return AddOrderBy(orderExpr.AsExpression(), true); }
    [[nodiscard]] TableQueryExt OrderBy(const ExpressionPtr& orderExpr) const { return AddOrderBy(orderExpr, true); }
    [[nodiscard]] TableQueryExt ThenBy(const SelectorExpr& orderExpr) const { return AddOrderBy(orderExpr.AsExpression(), true); }
    [[nodiscard]] TableQueryExt ThenBy(const ExpressionPtr& orderExpr) const { return AddOrderBy(orderExpr, true); }
    [[nodiscard]] TableQueryExt OrderByDescending(const SelectorExpr& orderExpr) const
    {
        return AddOrderBy(orderExpr.AsExpression(), false);
    }
    [[nodiscard]] TableQueryExt OrderByDescending(const ExpressionPtr& orderExpr) const { return AddOrderBy(orderExpr, false); }
    [[nodiscard]] TableQueryExt ThenByDescending(const SelectorExpr& orderExpr) const
    {
        return AddOrderBy(orderExpr.AsExpression(), false);
    }
    [[nodiscard]] TableQueryExt ThenByDescending(const ExpressionPtr& orderExpr) const { return AddOrderBy(orderExpr, false); }
    //! Rows are read one per enumeration step.
    [[nodiscard]] TableQueryExt Deferred() const
    {
        TableQueryExt copy = Clone();
        copy._deferred = true;
        return copy;
    }
    //! A copy typed for U over the same connection and table mapping, with the selector stored;
    //! the statement still selects every column of T. Running such a query for a U that is not
    //! the mapped type is refused (NotSupportedException): the projection is not applied.
    template <typename U>
    [[nodiscard]] TableQueryExt<U> Select(const Common::Linq::Expressions::Lambda<T, U>& selector) const
    {
        TableQueryExt<U> copy(_connection, _table);
        copy._where = _where;
        copy._orderBys = _orderBys;
        copy._limit = _limit;
        copy._offset = _offset;
        copy._deferred = _deferred;
        copy._selector = selector.AsExpression();
        return copy;
    }
    [[nodiscard]] TableQueryExt Clone() const { return *this; }

    // Executing (under the connection's lock) ---------------------------------------------------

    //! Every selected row as a new record, all read before the call returns.
    [[nodiscard]] std::vector<std::shared_ptr<T>> ToList() const
    {
        RequireMappedType();
        const auto lock = Lock();
        std::vector<std::shared_ptr<void>> rows = GenerateCommand(QStringLiteral("*")).ExecuteQuery(*_table);
        std::vector<std::shared_ptr<T>> records;
        records.reserve(rows.size());
        for (std::shared_ptr<void>& row : rows)
            records.push_back(std::static_pointer_cast<T>(std::move(row)));
        return records;
    }
    //! The selected rows as a range: read one per step when the query is deferred, otherwise all
    //! read before the first is handed out. A deferred enumeration holds the connection's lock
    //! until it is destroyed (on the thread that enumerates it).
    [[nodiscard]] QueryEnumeration<T> Enumerate() const
    {
        if (!_deferred)
            return QueryEnumeration<T>(ToList());
        RequireMappedType();
        auto lock = std::make_shared<Common::Sqlite::Database::SQLiteConnectionWithLock::LockHandle>(Lock());
        Common::Sqlite::Database::SQLiteCommand command = GenerateCommand(QStringLiteral("*"));
        Common::Sqlite::Database::DeferredQueryResult<T> rows(lock->Connection(), _table, command.CommandText(),
                                                             command.Arguments());
        rows.KeepWhileAlive(std::move(lock));
        return QueryEnumeration<T>(std::move(rows));
    }
    //! The number of rows the condition selects. A limit and an offset do not cut it: the count
    //! is of all matching rows.
    [[nodiscard]] int Count() const
    {
        TableQueryExt all = Clone();
        all._limit.reset();
        all._offset.reset();
        const auto lock = Lock();
        return all.GenerateCommand(QStringLiteral("count(*)")).template ExecuteScalar<int>();
    }
    [[nodiscard]] int Count(const PredicateExpr& predExpr) const { return Where(predExpr).Count(); }
    [[nodiscard]] int Count(const ExpressionPtr& predExpr) const { return Where(predExpr).Count(); }
    //! The first row; InvalidOperationException when there is none.
    [[nodiscard]] std::shared_ptr<T> First() const
    {
        std::shared_ptr<T> first = FirstOrDefault();
        if (!first)
            throw Common::System::InvalidOperationException(QStringLiteral("Sequence contains no elements"));
        return first;
    }
    [[nodiscard]] std::shared_ptr<T> First(const PredicateExpr& predExpr) const { return Where(predExpr).First(); }
    [[nodiscard]] std::shared_ptr<T> First(const ExpressionPtr& predExpr) const { return Where(predExpr).First(); }
    //! The first row, or null.
    [[nodiscard]] std::shared_ptr<T> FirstOrDefault() const
    {
        const std::vector<std::shared_ptr<T>> rows = Take(1).ToList();
        return rows.empty() ? nullptr : rows.front();
    }
    [[nodiscard]] std::shared_ptr<T> FirstOrDefault(const PredicateExpr& predExpr) const
    {
        return Where(predExpr).FirstOrDefault();
    }
    [[nodiscard]] std::shared_ptr<T> FirstOrDefault(const ExpressionPtr& predExpr) const
    {
        return Where(predExpr).FirstOrDefault();
    }
    //! The row at the index; InvalidOperationException past the end.
    [[nodiscard]] std::shared_ptr<T> ElementAt(int index) const { return Skip(index).Take(1).First(); }
    //! Deletes the rows the predicate selects; the query's own condition, sort keys, limit and
    //! offset play no part. The number of rows deleted.
    int Delete(const PredicateExpr& predExpr) const { return Delete(predExpr.AsExpression()); }
    int Delete(const ExpressionPtr& predExpr) const
    {
        const auto lambda = Common::Sqlite::Database::SqlExpressionCompiler::RequireLambda(predExpr);
        std::vector<ExpressionValue> args;
        const CompileResult body = CompileExpr(lambda->Body(), args);
        const QString sql = QStringLiteral("delete from ") + Common::Sqlite::Database::SqlIdentifier::Quote(_table->TableName())
            + QStringLiteral(" where ") + body.CommandText;
        return Lock()->Execute(sql, Common::Sqlite::Database::SqlExpressionCompiler::ToSqlValues(args));
    }

    //! The connection's lock, for the executing operations.
    [[nodiscard]] Common::Sqlite::Database::SQLiteConnectionWithLock::LockHandle Lock() const { return _connection->Lock(); }

    //! The statement: "select <selection> from "T" [where ...] [order by ...] [limit n]
    //! [offset m]", with its arguments bound in placeholder order. An offset without a limit is
    //! written after " limit -1 ". Run it under Lock().
    [[nodiscard]] Common::Sqlite::Database::SQLiteCommand GenerateCommand(const QString& selectionList) const
    {
        using Common::Sqlite::Database::SqlIdentifier;
        std::vector<ExpressionValue> args;
        QString text = QStringLiteral("select ") + selectionList + QStringLiteral(" from ")
            + SqlIdentifier::Quote(_table->TableName());
        if (_where)
            text += QStringLiteral(" where ") + CompileExpr(_where, args).CommandText;
        if (!_orderBys.empty()) {
            QStringList keys;
            for (const Common::Sqlite::Database::Ordering& key : _orderBys)
                keys << SqlIdentifier::Quote(key.ColumnName) + (key.Ascending ? QString() : QStringLiteral(" desc"));
            text += QStringLiteral(" order by ") + keys.join(QStringLiteral(", "));
        }
        if (_limit)
            text += QStringLiteral(" limit ") + QString::number(*_limit);
        if (_offset) {
            if (!_limit)
                text += QStringLiteral(" limit -1 ");
            text += QStringLiteral(" offset ") + QString::number(*_offset);
        }
        return Lock()->CreateCommand(std::move(text), Common::Sqlite::Database::SqlExpressionCompiler::ToSqlValues(args));
    }

    //! Translates one node of a tree over T, appending the values it binds.
    [[nodiscard]] CompileResult CompileExpr(const ExpressionPtr& expr, std::vector<ExpressionValue>& queryArgs) const
    {
        return Common::Sqlite::Database::SqlExpressionCompiler(*_table).CompileExpr(expr, queryArgs);
    }

private:
    template <typename U>
    friend class TableQueryExt;

    [[nodiscard]] TableQueryExt AddOrderBy(const ExpressionPtr& orderExpr, bool asc) const
    {
        const Common::Sqlite::Database::Ordering key =
            Common::Sqlite::Database::SqlExpressionCompiler(*_table).CompileOrdering(orderExpr, asc);
        TableQueryExt copy = Clone();
        copy._orderBys.push_back(key);
        return copy;
    }

    void RequireMappedType() const
    {
        if (_table->MappedType() != typeid(T))
            throw Common::System::NotSupportedException(
                QStringLiteral("The projection of a query over %1 is not applied; query %1 itself")
                    .arg(_table->MappedTypeFullName()));
    }

    ConnectionPtr _connection;
    MappingPtr _table;
    ExpressionPtr _where;
    std::vector<Common::Sqlite::Database::Ordering> _orderBys;
    std::optional<int> _limit;
    std::optional<int> _offset;
    ExpressionPtr _selector;
    bool _deferred = false;
};

} // namespace Lumivast::EntityModel::Sqlite::Queries

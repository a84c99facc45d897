#pragma once

#include "Lumivast.Common.Sqlite/Database/Ordering.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteCommand.h"
#include "Lumivast.Common.Sqlite/Database/SqlCondition.h"
#include "Lumivast.Common.Sqlite/Database/SqlExpressionCompiler.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common/Linq/Expressions/Lambda.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Lumivast::Common::Sqlite::Database {

class SQLiteConnectionWithLock;

//! The mapper's query over the table of one record type: a condition (a translated where clause
//! with its arguments, or a predicate tree translated when the statement is built), sort keys, a
//! limit and an offset, turned into one statement. Immutable:
//! every composing operation answers a new query. The executing operations run on the calling
//! thread under the connection's re-entrant lock, which they take themselves (inside a job it is
//! held already); AsyncTableQuery runs them as jobs on the executor.
template <typename T>
class TableQuery
{
public:
    //! A condition translated when the statement is built, for predicates that read values
    //! late; it runs on the thread that executes the query.
    using ConditionProvider = std::function<SqlCondition()>;

    explicit TableQuery(std::shared_ptr<SQLiteConnectionWithLock> connection)
        : TableQuery(std::move(connection), TableMapping::Get<T>())
    {
    }
    TableQuery(std::shared_ptr<SQLiteConnectionWithLock> connection, std::shared_ptr<const TableMapping> table)
        : _connection(std::move(connection))
        , _table(std::move(table))
    {
        if (!_connection)
            throw System::ArgumentNullException(QStringLiteral("connection"));
        if (!_table)
            throw System::ArgumentNullException(QStringLiteral("table"));
    }

    [[nodiscard]] const std::shared_ptr<SQLiteConnectionWithLock>& Connection() const noexcept { return _connection; }
    [[nodiscard]] const TableMapping& Table() const noexcept { return *_table; }
    [[nodiscard]] const std::shared_ptr<const TableMapping>& TablePtr() const noexcept { return _table; }
    //! The conditions combined, translated now; none without a condition.
    [[nodiscard]] std::optional<SqlCondition> WhereCondition() const
    {
        std::optional<SqlCondition> combined;
        for (const ConditionProvider& provider : _where) {
            SqlCondition condition = provider();
            combined = combined ? SqlCondition::And(*combined, condition) : std::move(condition);
        }
        return combined;
    }
    [[nodiscard]] bool HasCondition() const noexcept { return !_where.empty(); }
    [[nodiscard]] const std::vector<Ordering>& OrderBys() const noexcept { return _orderBys; }
    [[nodiscard]] std::optional<int> Limit() const noexcept { return _limit; }
    [[nodiscard]] std::optional<int> Offset() const noexcept { return _offset; }
    [[nodiscard]] bool IsDeferred() const noexcept { return _deferred; }

    // Composing --------------------------------------------------------------------------------

    //! Adds a condition; with one present, both must hold (the earlier one first).
    [[nodiscard]] TableQuery Where(SqlCondition condition) const
    {
        return Where(ConditionProvider([condition = std::move(condition)]() { return condition; }));
    }
    //! Adds a condition that is translated each time the statement is built.
    [[nodiscard]] TableQuery Where(ConditionProvider condition) const
    {
        if (!condition)
            throw System::ArgumentNullException(QStringLiteral("condition"));
        TableQuery copy = *this;
        copy._where.push_back(std::move(condition));
        return copy;
    }
    //! Adds a predicate over T, translated each time the statement is built (so late values are
    //! read then, on the executing thread). NotSupportedException("Must be a predicate") at once
    //! for an expression that is not a lambda.
    [[nodiscard]] TableQuery Where(const Linq::Expressions::PredicateExpr<T>& predicate) const
    {
        return Where(predicate.AsExpression());
    }
    [[nodiscard]] TableQuery Where(Linq::Expressions::ExpressionPtr predicate) const
    {
        (void)SqlExpressionCompiler::RequireLambda(predicate);
        return Where(ConditionProvider([table = _table, predicate = std::move(predicate)]() {
            return SqlExpressionCompiler(*table).CompilePredicate(predicate);
        }));
    }
    [[nodiscard]] TableQuery Take(int n) const
    {
        TableQuery copy = *this;
        copy._limit = n;
        return copy;
    }
    [[nodiscard]] TableQuery Skip(int n) const
    {
        TableQuery copy = *this;
        copy._offset = n;
        return copy;
    }
    //! Appends a sort key behind those present. The column must be mapped.
    [[nodiscard]] TableQuery OrderBy(const QString& columnName) const { return AddOrderBy(columnName, true); }
    [[nodiscard]] TableQuery OrderByDescending(const QString& columnName) const { return AddOrderBy(columnName, false); }
    [[nodiscard]] TableQuery ThenBy(const QString& columnName) const { return AddOrderBy(columnName, true); }
    [[nodiscard]] TableQuery ThenByDescending(const QString& columnName) const { return AddOrderBy(columnName, false); }
    template <typename M, typename C>
    [[nodiscard]] TableQuery OrderBy(M C::*member) const { return AddOrderBy(ColumnOf(member), true); }
    template <typename M, typename C>
    [[nodiscard]] TableQuery OrderByDescending(M C::*member) const { return AddOrderBy(ColumnOf(member), false); }
    template <typename M, typename C>
    [[nodiscard]] TableQuery ThenBy(M C::*member) const { return AddOrderBy(ColumnOf(member), true); }
    template <typename M, typename C>
    [[nodiscard]] TableQuery ThenByDescending(M C::*member) const { return AddOrderBy(ColumnOf(member), false); }
    //! Appends the sort key of a selector whose body is a column of the record.
    [[nodiscard]] TableQuery OrderBy(const Linq::Expressions::SelectorExpr<T>& key) const { return AddOrderBy(key, true); }
    [[nodiscard]] TableQuery OrderByDescending(const Linq::Expressions::SelectorExpr<T>& key) const
    {
        return AddOrderBy(key, false);
    }
    [[nodiscard]] TableQuery ThenBy(const Linq::Expressions::SelectorExpr<T>& key) const { return AddOrderBy(key, true); }
    [[nodiscard]] TableQuery ThenByDescending(const Linq::Expressions::SelectorExpr<T>& key) const
    {
        return AddOrderBy(key, false);
    }
    //! Rows are read one per enumeration step (see Enumerate).
    [[nodiscard]] TableQuery Deferred() const
    {
        TableQuery copy = *this;
        copy._deferred = true;
        return copy;
    }
    [[nodiscard]] TableQuery Clone() const { return *this; }

    // Executing (under the connection's lock) ---------------------------------------------------

    //! The statement: "select <selection> from "T" [where ...] [order by ...] [limit n]
    //! [offset m]" with its arguments. Run it under Lock().
    [[nodiscard]] SQLiteCommand GenerateCommand(const QString& selectionList) const;

    [[nodiscard]] std::vector<std::shared_ptr<T>> ToList() const
    {
        const auto lock = Lock();
        return GenerateCommand(QStringLiteral("*")).template ExecuteQuery<T>();
    }
    //! The rows one per step when the query is deferred, otherwise all read first. The result
    //! holds the connection's lock until it is destroyed (on the thread that enumerates it).
    [[nodiscard]] DeferredQueryResult<T> Enumerate() const;
    //! The number of rows the condition selects (the limit does not cut the single count row;
    //! an offset of 1 or more skips it and gives 0).
    [[nodiscard]] int Count() const
    {
        const auto lock = Lock();
        return GenerateCommand(QStringLiteral("count(*)")).template ExecuteScalar<int>();
    }
    [[nodiscard]] int Count(const SqlCondition& condition) const { return Where(condition).Count(); }
    [[nodiscard]] int Count(const Linq::Expressions::PredicateExpr<T>& predicate) const { return Where(predicate).Count(); }
    //! The first row; InvalidOperationException when there is none.
    [[nodiscard]] std::shared_ptr<T> First() const
    {
        std::shared_ptr<T> first = FirstOrDefault();
        if (!first)
            throw System::InvalidOperationException(QStringLiteral("Sequence contains no elements"));
        return first;
    }
    [[nodiscard]] std::shared_ptr<T> First(const SqlCondition& condition) const { return Where(condition).First(); }
    [[nodiscard]] std::shared_ptr<T> First(const Linq::Expressions::PredicateExpr<T>& predicate) const
    {
        return Where(predicate).First();
    }
    //! The first row, or null.
    [[nodiscard]] std::shared_ptr<T> FirstOrDefault() const
    {
        const std::vector<std::shared_ptr<T>> rows = Take(1).ToList();
        return rows.empty() ? nullptr : rows.front();
    }
    [[nodiscard]] std::shared_ptr<T> FirstOrDefault(const SqlCondition& condition) const
    {
        return Where(condition).FirstOrDefault();
    }
    [[nodiscard]] std::shared_ptr<T> FirstOrDefault(const Linq::Expressions::PredicateExpr<T>& predicate) const
    {
        return Where(predicate).FirstOrDefault();
    }
    //! The row at the index; InvalidOperationException past the end.
    [[nodiscard]] std::shared_ptr<T> ElementAt(int index) const { return Skip(index).Take(1).First(); }
    //! Deletes the rows the query's condition selects; the number deleted. A query without a
    //! condition refuses (a predicate that always holds deletes every row), as does one with a
    //! limit or an offset.
    int Delete() const;
    //! Deletes the rows that meet both the query's condition and this one.
    int Delete(const SqlCondition& condition) const { return Where(condition).Delete(); }
    int Delete(const Linq::Expressions::PredicateExpr<T>& predicate) const { return Where(predicate).Delete(); }

    //! The connection's lock, for the executing operations.
    [[nodiscard]] auto Lock() const;

private:
    template <typename P>
    [[nodiscard]] QString ColumnOf(P member) const
    {
        const TableMapping::Column* column = _table->FindColumnWithMember(member);
        if (!column)
            throw System::NotSupportedException(
                QStringLiteral("Order By does not support a member without a column of %1")
                    .arg(_table->TableName()));
        return column->Name();
    }

    [[nodiscard]] TableQuery AddOrderBy(const Linq::Expressions::SelectorExpr<T>& key, bool ascending) const
    {
        return AddOrderBy(SqlExpressionCompiler(*_table).CompileOrdering(key.AsExpression(), ascending).ColumnName,
                          ascending);
    }

    [[nodiscard]] TableQuery AddOrderBy(const QString& columnName, bool ascending) const
    {
        if (!_table->FindColumn(columnName))
            throw System::ArgumentException(
                QStringLiteral("%1 has no column %2").arg(_table->TableName(), columnName),
                QStringLiteral("columnName"));
        TableQuery copy = *this;
        copy._orderBys.push_back(Ordering{columnName, ascending});
        return copy;
    }

    std::shared_ptr<SQLiteConnectionWithLock> _connection;
    std::shared_ptr<const TableMapping> _table;
    std::vector<ConditionProvider> _where;
    std::vector<Ordering> _orderBys;
    std::optional<int> _limit;
    std::optional<int> _offset;
    bool _deferred = false;
};

} // namespace Lumivast::Common::Sqlite::Database

#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"

namespace Lumivast::Common::Sqlite::Database {

template <typename T>
SQLiteCommand TableQuery<T>::GenerateCommand(const QString& selectionList) const
{
    QString sql = QStringLiteral("select ") + selectionList + QStringLiteral(" from ")
        + SqlIdentifier::Quote(_table->TableName());
    std::vector<SqlValue> args;
    if (std::optional<SqlCondition> where = WhereCondition()) {
        sql += QStringLiteral(" where ") + where->Text;
        args = std::move(where->Args);
    }
    if (!_orderBys.empty()) {
        QStringList keys;
        for (const Ordering& ordering : _orderBys)
            keys << SqlIdentifier::Quote(ordering.ColumnName) + (ordering.Ascending ? QString() : QStringLiteral(" desc"));
        sql += QStringLiteral(" order by ") + keys.join(QStringLiteral(", "));
    }
    if (_limit)
        sql += QStringLiteral(" limit ") + QString::number(*_limit);
    if (_offset) {
        if (!_limit)
            sql += QStringLiteral(" limit -1 ");
        sql += QStringLiteral(" offset ") + QString::number(*_offset);
    }
    return Lock()->CreateCommand(std::move(sql), std::move(args));
}

template <typename T>
DeferredQueryResult<T> TableQuery<T>::Enumerate() const
{
    auto lock = std::make_shared<SQLiteConnectionWithLock::LockHandle>(Lock());
    DeferredQueryResult<T> rows = GenerateCommand(QStringLiteral("*")).template ExecuteDeferredQuery<T>();
    rows.KeepWhileAlive(std::move(lock));
    return rows;
}

template <typename T>
int TableQuery<T>::Delete() const
{
    if (_where.empty())
        throw System::InvalidOperationException(QStringLiteral("No condition specified"));
    if (_limit || _offset)
        throw System::NotSupportedException(QStringLiteral("Cannot delete with limits or offsets"));
    const SqlCondition where = *WhereCondition();
    return Lock()->Execute(QStringLiteral("delete from ") + SqlIdentifier::Quote(_table->TableName())
                                    + QStringLiteral(" where ") + where.Text,
                                where.Args);
}

template <typename T>
auto TableQuery<T>::Lock() const
{
    return _connection->Lock();
}

} // namespace Lumivast::Common::Sqlite::Database

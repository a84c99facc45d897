#pragma once

#include "Lumivast.Common.Sqlite/Database/SqlExpressionCompiler.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Linq/Expressions/LambdaExpression.h"
#include "Lumivast.Common/Linq/Expressions/MemberExpression.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Sqlite/Queries/TableQueryExt.h"
#include "Lumivast.EntityModel/Generics/IEntityAggregateQuery.h"
#include "Lumivast.EntityModel/IEntityAggregateQuery.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>
#include <stop_token>
#include <utility>

namespace Lumivast::EntityModel::SQLite {

//! The smallest and largest value of one column of T, optionally under a predicate, as one
//! scalar statement ("select max("Version") from ..."), typed and untyped. A selection that is
//! not a lambda over a member of T with a column is refused before any job starts; the statement
//! runs as one job on the connection's executor. Immutable.
template <typename T>
class SqliteAggregateEntityQuery : public Generics::IEntityAggregateQuery<T>, public EntityModel::IEntityAggregateQuery
{
public:
    using typename Generics::IEntityAggregateQuery<T>::PredicateExpr;
    using typename Generics::IEntityAggregateQuery<T>::SelectorExpr;
    using ExpressionPtr = Common::Linq::Expressions::ExpressionPtr;
    using ExpressionValue = Common::Linq::Expressions::ExpressionValue;
    using Generics::IEntityAggregateQuery<T>::Min;
    using Generics::IEntityAggregateQuery<T>::Max;
    using EntityModel::IEntityAggregateQuery::Min;
    using EntityModel::IEntityAggregateQuery::Max;

    static inline const QString SqlMin = QStringLiteral("min");
    static inline const QString SqlMax = QStringLiteral("max");

    //! ArgumentNullException("query") for none.
    explicit SqliteAggregateEntityQuery(std::shared_ptr<const Sqlite::Queries::TableQueryExt<T>> query) : _query(std::move(query))
    {
        Common::SimpleContracts::RequiresNotNull(_query, QStringLiteral("query"));
    }

    // Typed ------------------------------------------------------------------------------------
    [[nodiscard]] QCoro::Task<ExpressionValue> MinValue(SelectorExpr propertySelection, std::stop_token cancellationToken) override
    {
        return ExecuteAggregateQuery(SqlMin, propertySelection.AsExpression(), nullptr, std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<ExpressionValue> MinValue(SelectorExpr propertySelection, PredicateExpr predicate,
                                                        std::stop_token cancellationToken) override
    {
        return ExecuteAggregateQuery(SqlMin, propertySelection.AsExpression(), RequirePredicate(predicate),
                                     std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<ExpressionValue> MaxValue(SelectorExpr propertySelection, std::stop_token cancellationToken) override
    {
        return ExecuteAggregateQuery(SqlMax, propertySelection.AsExpression(), nullptr, std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<ExpressionValue> MaxValue(SelectorExpr propertySelection, PredicateExpr predicate,
                                                        std::stop_token cancellationToken) override
    {
        return ExecuteAggregateQuery(SqlMax, propertySelection.AsExpression(), RequirePredicate(predicate),
                                     std::move(cancellationToken));
    }

    // Untyped: the selection must be a lambda ("The given expression is no lambda expression") --
    [[nodiscard]] QCoro::Task<ExpressionValue> MinValue(ExpressionPtr propertySelection, std::stop_token cancellationToken) override
    {
        return ExecuteAggregateQuery(SqlMin, RequireLambda(propertySelection), nullptr, std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<ExpressionValue> MinValue(ExpressionPtr propertySelection, ExpressionPtr predicate,
                                                        std::stop_token cancellationToken) override
    {
        return ExecuteAggregateQuery(SqlMin, RequireLambda(propertySelection), RequirePredicate(predicate),
                                     std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<ExpressionValue> MaxValue(ExpressionPtr propertySelection, std::stop_token cancellationToken) override
    {
        return ExecuteAggregateQuery(SqlMax, RequireLambda(propertySelection), nullptr, std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<ExpressionValue> MaxValue(ExpressionPtr propertySelection, ExpressionPtr predicate,
                                                        std::stop_token cancellationToken) override
    {
        return ExecuteAggregateQuery(SqlMax, RequireLambda(propertySelection), RequirePredicate(predicate),
                                     std::move(cancellationToken));
    }

    //! The name of the member the selection's body reads. The body must itself be a member
    //! access (a conversion around it is refused): ArgumentException("The given projection is
    //! no valid member access expression").
    [[nodiscard]] static QString MemberAccessFromExpression(const Common::Linq::Expressions::LambdaExpression& propertySelection)
    {
        using namespace Common::Linq::Expressions;
        const ExpressionPtr& body = propertySelection.Body();
        Common::SimpleContracts::Requires<Common::System::ArgumentException>(
            body && body->NodeType() == ExpressionType::MemberAccess,
            QStringLiteral("The given projection is no valid member access expression"));
        return static_cast<const MemberExpression&>(*body).Member().Name();
    }

    //! The aggregate over the column of the selected member; a member without a column is
    //! refused (ArgumentException) before any job starts.
    [[nodiscard]] QCoro::Task<ExpressionValue> ExecuteAggregateQuery(const QString& func, const ExpressionPtr& propertySelection,
                                                                     const ExpressionPtr& predicate,
                                                                     std::stop_token cancellationToken) const
    {
        const auto lambda = RequireLambda(propertySelection);
        const QString member = MemberAccessFromExpression(static_cast<const Common::Linq::Expressions::LambdaExpression&>(*lambda));
        const Common::Sqlite::Database::TableMapping::Column* column = _query->Table().FindColumnWithPropertyName(member);
        if (!column)
            throw Common::System::ArgumentException(
                QStringLiteral("The member %1 of %2 has no column").arg(member, _query->Table().MappedTypeFullName()),
                QStringLiteral("propertySelection"));
        return ExecuteAggregateQuery(func, *column, predicate, std::move(cancellationToken));
    }
    //! "func("column")" over the query, narrowed by the predicate when one is given. `func` must
    //! be one of SQLite's aggregate functions min, max, count, sum, avg and total (any case);
    //! anything else is refused with ArgumentException("func") before any job starts.
    [[nodiscard]] QCoro::Task<ExpressionValue> ExecuteAggregateQuery(const QString& func,
                                                                     const Common::Sqlite::Database::TableMapping::Column& column,
                                                                     const ExpressionPtr& predicate,
                                                                     std::stop_token cancellationToken) const
    {
        QString command = AggregateFunction(func) + QLatin1Char('(')
            + Common::Sqlite::Database::SqlIdentifier::Quote(column.Name()) + QLatin1Char(')');
        Sqlite::Queries::TableQueryExt<T> query = predicate ? _query->Where(predicate) : *_query;
        return ExecuteScalar(std::move(cancellationToken), std::move(query), std::move(command));
    }

    //! Runs one aggregate statement as a job under the connection's lock: the first column of
    //! the first row, none when there is no row. A token cancelled before the job starts
    //! cancels it; a failure while the statement is built or run is logged and passed on.
    [[nodiscard]] static QCoro::Task<ExpressionValue> ExecuteScalar(std::stop_token cancellationToken,
                                                                    Sqlite::Queries::TableQueryExt<T> query, QString command)
    {
        if (cancellationToken.stop_requested())
            throw Common::System::OperationCanceledException();
        auto job = [cancellationToken, query, command](Common::Sqlite::Database::SQLiteConnection&) {
            if (cancellationToken.stop_requested())
                throw Common::System::OperationCanceledException();
            try {
                const std::optional<Common::Sqlite::Database::SqlValue> value =
                    query.GenerateCommand(command).ExecuteScalarValue();
                return value ? Common::Sqlite::Database::SqlExpressionCompiler::FromSqlValue(*value) : ExpressionValue();
            } catch (...) {
                Common::Debugging::Logger::Error(QStringLiteral("Could not execute Scalar Query with command: %1. Exception: %2")
                                                     .arg(command, Common::System::ExceptionFullText(std::current_exception())));
                throw;
            }
        };
        auto running = query.Connection()->RunLockedAsync(std::move(job));
        co_return co_await std::move(running);
    }

private:
    [[nodiscard]] static QString AggregateFunction(const QString& func)
    {
        static const QStringList allowed = {QStringLiteral("min"), QStringLiteral("max"), QStringLiteral("count"),
                                            QStringLiteral("sum"), QStringLiteral("avg"), QStringLiteral("total")};
        const QString name = func.toLower();
        if (!allowed.contains(name))
            throw Common::System::ArgumentException(
                QStringLiteral("%1 is not an aggregate function").arg(func), QStringLiteral("func"));
        return name;
    }

    [[nodiscard]] static ExpressionPtr RequireLambda(const ExpressionPtr& propertySelection)
    {
        Common::SimpleContracts::Requires<Common::System::ArgumentException>(
            propertySelection && propertySelection->NodeType() == Common::Linq::Expressions::ExpressionType::Lambda,
            QStringLiteral("The given expression is no lambda expression"));
        return propertySelection;
    }
    //! A predicate must be a lambda ("Must be a predicate"), checked before any job starts.
    [[nodiscard]] static ExpressionPtr RequirePredicate(const ExpressionPtr& predicate)
    {
        return Common::Sqlite::Database::SqlExpressionCompiler::RequireLambda(predicate);
    }
    [[nodiscard]] static ExpressionPtr RequirePredicate(const PredicateExpr& predicate)
    {
        return RequirePredicate(predicate.AsExpression());
    }

    std::shared_ptr<const Sqlite::Queries::TableQueryExt<T>> _query;
};

} // namespace Lumivast::EntityModel::SQLite

#pragma once

#include "Lumivast.Common.Sqlite/Database/Ordering.h"
#include "Lumivast.Common.Sqlite/Database/SqlCondition.h"
#include "Lumivast.Common.Sqlite/Database/SqlValue.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common/Linq/Expressions/Expression.h"
#include "Lumivast.Common/Linq/Expressions/ExpressionValue.h"
#include "Lumivast.Common/Linq/Expressions/LambdaExpression.h"

#include <QString>

#include <memory>
#include <vector>

namespace Lumivast::Common::Sqlite::Database {

//! The translator of predicate and sort-key expression trees over one mapped table into SQL
//! with positional "?" parameters. Members of the lambda's parameter become quoted columns;
//! every value (constants, captured and late values, each element of a collection) becomes a
//! bound argument, in the order the translator meets it; only the fixed texts of the operator
//! and method tables and quoted column names enter the statement. Any tree it cannot write is
//! refused with NotSupportedException before a statement runs.
//!
//! Stateless apart from the mapping it reads; any thread may use one. Late values are read by
//! the thread that translates.
class SqlExpressionCompiler
{
public:
    using ExpressionPtr = Linq::Expressions::ExpressionPtr;
    using ExpressionValue = Linq::Expressions::ExpressionValue;

    //! The translation of one node: its SQL fragment, and the value it stands for when it is a
    //! value (a constant, a captured or late value, a conversion or negation of one); none for
    //! columns, comparisons and calls.
    struct CompileResult
    {
        QString CommandText;
        ExpressionValue Value;
    };

    //! Translates over the table's mapping, which must outlive the translator.
    explicit SqlExpressionCompiler(const TableMapping& table) noexcept : _table(&table) {}

    //! Translates one node, appending the values it binds to `queryArgs`.
    [[nodiscard]] CompileResult CompileExpr(const ExpressionPtr& expr, std::vector<ExpressionValue>& queryArgs) const;

    //! The lambda the expression is; NotSupportedException("Must be a predicate") otherwise.
    [[nodiscard]] static std::shared_ptr<const Linq::Expressions::LambdaExpression>
    RequireLambda(const ExpressionPtr& expression);
    //! A condition (a lambda's body) as a where-clause fragment with its arguments.
    [[nodiscard]] SqlCondition CompileCondition(const ExpressionPtr& condition) const;
    //! A predicate lambda's body as a where-clause fragment; the expression must be a lambda.
    [[nodiscard]] SqlCondition CompilePredicate(const ExpressionPtr& predicate) const;
    //! The sort key of a lambda whose body is a column of its parameter, a conversion around it
    //! allowed: "Must be a predicate" for a non-lambda, "Order By does not support: " and the
    //! lambda's text for any other body.
    [[nodiscard]] Ordering CompileOrdering(const ExpressionPtr& orderExpr, bool ascending) const;
    //! The mapped column of the member; NotSupportedException when the member has none.
    [[nodiscard]] const TableMapping::Column& ColumnOfMember(const QString& memberName) const;

    //! A translated value as a statement argument: a truth value as 1 or 0, a GUID as its text;
    //! NotSupportedException for a list or an object, which no single parameter can take.
    [[nodiscard]] static SqlValue ToSqlValue(const ExpressionValue& value);
    [[nodiscard]] static std::vector<SqlValue> ToSqlValues(const std::vector<ExpressionValue>& values);
    //! A value read from a statement as an expression value.
    [[nodiscard]] static ExpressionValue FromSqlValue(const SqlValue& value);

private:
    const TableMapping* _table;
};

} // namespace Lumivast::Common::Sqlite::Database

/*
 * Turns expression trees into SQL text with "?" placeholders and a list of the values to bind.
 * CompilePredicate and CompileCondition run the recursive CompileExpr, which returns a text and,
 * where it is known while building, a value, and appends to one argument list shared by the whole
 * recursion. Parent nodes use the returned value to spot none operands and to read members of
 * captured objects. The list is converted to SqlValue only once the tree is compiled, because
 * steps on the way may still rewrite or remove its last entry. CompileOrdering bypasses
 * CompileExpr and accepts only a plain column.
 */
#include "Lumivast.Common.Sqlite/Database/SqlExpressionCompiler.h"

#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common/Linq/Expressions/BinaryExpression.h"
#include "Lumivast.Common/Linq/Expressions/ConstantExpression.h"
#include "Lumivast.Common/Linq/Expressions/MemberExpression.h"
#include "Lumivast.Common/Linq/Expressions/MethodCallExpression.h"
#include "Lumivast.Common/Linq/Expressions/UnaryExpression.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QStringList>

#include <optional>
#include <typeinfo>

namespace Lumivast::Common::Sqlite::Database {

using namespace Linq::Expressions;

namespace {

// Being noreturn, it lets the switches below end in a refusal without returning a value.
[[noreturn]] void Refuse(const QString& message)
{
    throw System::NotSupportedException(message);
}

// And and Or are the bitwise operators here, while AndAlso and OrElse are the logical ones. An
// operator without a case is refused rather than passed through.
QString GetSqlName(const Expression& expr)
{
    switch (expr.NodeType()) {
    case ExpressionType::GreaterThan:
        return QStringLiteral(">");
    case ExpressionType::GreaterThanOrEqual:
        return QStringLiteral(">=");
    case ExpressionType::LessThan:
        return QStringLiteral("<");
    case ExpressionType::LessThanOrEqual:
        return QStringLiteral("<=");
    case ExpressionType::And:
        return QStringLiteral("&");
    case ExpressionType::AndAlso:
        return QStringLiteral("and");
    case ExpressionType::Or:
        return QStringLiteral("|");
    case ExpressionType::OrElse:
        return QStringLiteral("or");
    case ExpressionType::Equal:
        return QStringLiteral("=");
    case ExpressionType::NotEqual:
        return QStringLiteral("!=");
    default:
        Refuse(QStringLiteral("Cannot get SQL for: ") + ExpressionTypeName(expr.NodeType()));
    }
}

//! The comparison of a node with a none value: the none stays bound to the "?", so the statement
//! tests "is null" or "is not null".
QString CompileNullBinaryExpression(const BinaryExpression& expression, const QString& operandText)
{
    // In SQL "x = null" gives null, not true, so no row would ever match; "is" gives a definite
    // yes or no. An ordering test such as "<" has no counterpart and is refused.
    switch (expression.NodeType()) {
    case ExpressionType::Equal:
        return QStringLiteral("(") + operandText + QStringLiteral(" is ?)");
    case ExpressionType::NotEqual:
        return QStringLiteral("(") + operandText + QStringLiteral(" is not ?)");
    default:
        Refuse(QStringLiteral("Cannot compile Null-BinaryExpression with type ")
               + ExpressionTypeName(expression.NodeType()));
    }
}

// A column or a composed text also comes back with a null Value, because only SQLite can work it
// out. The text must therefore be a lone "?" as well before the operand counts as none.
bool IsNoneValue(const SqlExpressionCompiler::CompileResult& result)
{
    return result.CommandText == QStringLiteral("?") && result.Value.IsNull();
}

//! Every '\', '%' and '_' of a text preceded by '\', so a like pattern built around it matches
//! the text literally under "escape '\'".
QString EscapeLikeText(const QString& text)
{
    // One pass over the source text, so the added backslashes are not escaped again: 50%_a becomes
    // 50\%\_a, and a single backslash becomes two.
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

//! The argument of a substring, prefix or suffix test, made literal: a bound text is escaped in
//! the argument list; any other operand (a column, a call) is escaped in SQL with replace().
QString LiteralLikeOperand(const SqlExpressionCompiler::CompileResult& argument,
                           std::vector<ExpressionValue>& queryArgs)
{
    // The last entry of queryArgs must belong to this argument, so it has to be the operand
    // compiled last. Only a text is rewritten; a bound none or number stays as it is.
    if (argument.CommandText == QStringLiteral("?")) {
        if (!queryArgs.empty() && queryArgs.back().GetKind() == ExpressionValue::Kind::Text)
            queryArgs.back() = ExpressionValue::Text(EscapeLikeText(queryArgs.back().AsText()));
        return argument.CommandText;
    }
    // Backslashes are doubled first; done later, that step would also double the ones put before %
    // and _.
    return QStringLiteral("replace(replace(replace(") + argument.CommandText
        + QStringLiteral(", '\\', '\\\\'), '%', '\\%'), '_', '\\_')");
}

// SQLite's like has no escape character unless the statement names one, so the patterns built with
// LiteralLikeOperand need this suffix.
const QString LikeEscape = QStringLiteral(" escape '\\'");

// Whether values of the type are texts: a text column, optional or not, or a text value.
bool IsText(const std::type_info& type)
{
    return type == typeid(QString) || type == typeid(std::optional<QString>);
}

// Tells x.Name, where x is the lambda's parameter and the member stands for a column, from a
// member of a captured object, whose value is read while the statement is built. A member without
// an object belongs to the second sort.
bool IsColumnOfParameter(const MemberExpression& member)
{
    return member.Object() && member.Object()->NodeType() == ExpressionType::Parameter;
}

} // namespace

// For x.Age > 5 && x.Name == null, identifier quoting left aside, the inner nodes give (Age > ?)
// and (Name is ?), the outer node gives ((Age > ?) and (Name is ?)), and queryArgs ends as 5,
// null. A refusal part way leaves queryArgs partly filled, so the list is of no use after an
// exception.
SqlExpressionCompiler::CompileResult SqlExpressionCompiler::CompileExpr(const ExpressionPtr& expr,
                                                                        std::vector<ExpressionValue>& queryArgs) const
{
    if (!expr)
        Refuse(QStringLiteral("Expression is NULL"));

    if (IsBinary(expr->NodeType())) {
        const auto& binary = static_cast<const BinaryExpression&>(*expr);
        // Left goes before right so that their arguments enter the list in the order in which
        // "(left op right)" shows their placeholders.
        const CompileResult left = CompileExpr(binary.Left(), queryArgs);
        const CompileResult right = CompileExpr(binary.Right(), queryArgs);
        QString text;
        if (IsNoneValue(left))
            text = CompileNullBinaryExpression(binary, right.CommandText);
        else if (IsNoneValue(right))
            text = CompileNullBinaryExpression(binary, left.CommandText);
        else
            text = QStringLiteral("(") + left.CommandText + QLatin1Char(' ') + GetSqlName(binary) + QLatin1Char(' ')
                + right.CommandText + QStringLiteral(")");
        // No value goes up, since SQLite computes the result from the row.
        return {text, {}};
    }

    switch (expr->NodeType()) {
    case ExpressionType::Not: {
        const auto& unary = static_cast<const UnaryExpression&>(*expr);
        const CompileResult operand = CompileExpr(unary.Operand(), queryArgs);
        ExpressionValue value = operand.Value;
        // The negation happens in the SQL, so the argument list keeps the original value and only
        // the value handed up is flipped: a constant true gives NOT(?) with true bound and false
        // returned.
        if (value.GetKind() == ExpressionValue::Kind::Boolean)
            value = ExpressionValue::Boolean(!value.AsBoolean());
        return {QStringLiteral("NOT(") + operand.CommandText + QStringLiteral(")"), value};
    }
    case ExpressionType::Call: {
        const auto& call = static_cast<const MethodCallExpression&>(*expr);
        // The object is compiled before the arguments. For a one-argument call this leaves the
        // argument's bound value last in queryArgs, where LiteralLikeOperand expects it.
        std::optional<CompileResult> object;
        if (call.Object())
            object = CompileExpr(call.Object(), queryArgs);
        std::vector<CompileResult> args;
        args.reserve(call.Arguments().size());
        for (const ExpressionPtr& argument : call.Arguments())
            args.push_back(CompileExpr(argument, queryArgs));

        const QString& name = call.Method().Name();
        const std::size_t n = args.size();
        const auto requireObject = [&] {
            if (!object)
                Refuse(QStringLiteral("A call of %1 with %2 argument(s) needs an object").arg(name).arg(n));
        };
        QString text;
        if (name == QStringLiteral("Like") && n == 2) {
            // The pattern is the caller's own, so % and _ keep their wildcard meaning here, unlike
            // in the substring, prefix and suffix tests below.
            text = QStringLiteral("(") + args[0].CommandText + QStringLiteral(" like ") + args[1].CommandText
                + QStringLiteral(")");
        } else if (name == QStringLiteral("Contains") && n == 2) {
            // The list is the first argument and the item the second, while SQL wants the item
            // first.
            text = QStringLiteral("(") + args[1].CommandText + QStringLiteral(" in ") + args[0].CommandText
                + QStringLiteral(")");
        } else if (name == QStringLiteral("Contains") && n == 1) {
            requireObject();
            // The object's static type decides the meaning: on a text this is a substring test, on
            // anything else a membership test with the object as the list. A captured list of
            // three ids gives (Id in (?,?,?)).
            if (IsText(call.Object()->Type()))
                text = QStringLiteral("(") + object->CommandText + QStringLiteral(" like ('%' || ")
                    + LiteralLikeOperand(args[0], queryArgs) + QStringLiteral(" || '%')") + LikeEscape
                    + QStringLiteral(")");
            else
                text = QStringLiteral("(") + args[0].CommandText + QStringLiteral(" in ") + object->CommandText
                    + QStringLiteral(")");
        } else if (name == QStringLiteral("StartsWith") && n == 1) {
            requireObject();
            // For StartsWith("a_b") on a Name column this gives (Name like (? || '%') escape '\')
            // with a\_b bound. The wildcard is added in SQL, after the escaping, so it stays a
            // wildcard.
            text = QStringLiteral("(") + object->CommandText + QStringLiteral(" like (")
                + LiteralLikeOperand(args[0], queryArgs) + QStringLiteral(" || '%')") + LikeEscape + QStringLiteral(")");
        } else if (name == QStringLiteral("EndsWith") && n == 1) {
            requireObject();
            text = QStringLiteral("(") + object->CommandText + QStringLiteral(" like ('%' || ")
                + LiteralLikeOperand(args[0], queryArgs) + QStringLiteral(")") + LikeEscape + QStringLiteral(")");
        } else if (name == QStringLiteral("Equals") && n == 1) {
            requireObject();
            text = QStringLiteral("(") + object->CommandText + QStringLiteral(" = (") + args[0].CommandText
                + QStringLiteral("))");
        } else if (name == QStringLiteral("ToLower") || name == QStringLiteral("ToUpper")) {
            requireObject();
            if (n != 0)
                Refuse(QStringLiteral("%1 with arguments cannot be written as SQL").arg(name));
            text = (name == QStringLiteral("ToLower") ? QStringLiteral("(lower(") : QStringLiteral("(upper("))
                + object->CommandText + QStringLiteral("))");
        } else {
            // What is left is taken as an SQL function of the same name in lower case, so
            // Abs(x.Delta) becomes abs(Delta). Such a function has no place for an object, hence
            // the refusal.
            if (object)
                Refuse(QStringLiteral("The method %1 cannot be called on an object in SQL").arg(name));
            // The name goes into the statement text unquoted and cannot be bound as an argument,
            // so it has to pass as a plain identifier.
            if (!SqlIdentifier::IsPlain(name))
                Refuse(QStringLiteral("'%1' is not a function name").arg(name));
            QStringList texts;
            for (const CompileResult& argument : args)
                texts << argument.CommandText;
            text = name.toLower() + QStringLiteral("(") + texts.join(QLatin1Char(',')) + QStringLiteral(")");
        }
        return {text, {}};
    }
    case ExpressionType::Constant: {
        // The value is both queued for binding and returned, so a parent can test it for none or
        // read a member from it. Its kind is not checked yet; a captured object may sit in the
        // list until the member access above it takes it out.
        const ExpressionValue& value = static_cast<const ConstantExpression&>(*expr).Value();
        queryArgs.push_back(value);
        return {QStringLiteral("?"), value};
    }
    case ExpressionType::Convert: {
        const auto& unary = static_cast<const UnaryExpression&>(*expr);
        const CompileResult operand = CompileExpr(unary.Operand(), queryArgs);
        // The argument list keeps the operand's own value; only values used further up (null
        // tests, member reads) see the converted one.
        ExpressionValue converted = operand.Value;
        // A none operand skips the conversion and stays none, so a comparison above it still
        // becomes "is ?". Columns also carry a null value and pass through with their text
        // unchanged.
        if (unary.Conversion() && !operand.Value.IsNull())
            converted = unary.Conversion()->Apply(operand.Value);
        return {operand.CommandText, converted};
    }
    case ExpressionType::MemberAccess: {
        const auto& member = static_cast<const MemberExpression&>(*expr);
        // A column puts only its quoted name into the text and adds no argument.
        if (IsColumnOfParameter(member))
            return {SqlIdentifier::Quote(ColumnOfMember(member.Member().Name()).Name()), {}};

        // Any other member is read now, while the statement is built.
        ExpressionValue object;
        if (member.Object()) {
            const CompileResult result = CompileExpr(member.Object(), queryArgs);
            // This stops a read from a captured null, and also a member of a column such as
            // x.Name.Length, whose value is unknown until the statement runs.
            if (result.Value.IsNull())
                Refuse(QStringLiteral("Member access failed to compile expression"));
            // The object was needed only for this read and must not be bound. For a.b.c, a is
            // queued and removed, then b is queued and removed, and only the value of c remains.
            // Without this the arguments would outnumber the placeholders.
            if (result.CommandText == QStringLiteral("?"))
                queryArgs.pop_back();
            object = result.Value;
        }
        const MemberInfo::MemberKind kind = member.Member().Kind();
        if ((kind != MemberInfo::MemberKind::Field && kind != MemberInfo::MemberKind::Property)
            || !member.Member().CanRead())
            Refuse(QStringLiteral("MemberExpr: ") + member.Member().KindTypeName());
        ExpressionValue value = member.Member().Read(object);
        // A list becomes one placeholder per element, so the statement text depends on its length.
        // An empty list gives "()", which SQLite accepts after "in" and which matches nothing.
        if (value.GetKind() == ExpressionValue::Kind::List) {
            QStringList placeholders;
            for (const ExpressionValue& element : value.AsList()) {
                queryArgs.push_back(element);
                placeholders << QStringLiteral("?");
            }
            return {QStringLiteral("(") + placeholders.join(QLatin1Char(',')) + QStringLiteral(")"), value};
        }
        queryArgs.push_back(value);
        return {QStringLiteral("?"), value};
    }
    default:
        Refuse(QStringLiteral("Cannot compile: ") + ExpressionTypeName(expr->NodeType()));
    }
}

std::shared_ptr<const LambdaExpression> SqlExpressionCompiler::RequireLambda(const ExpressionPtr& expression)
{
    // The node type check is what makes the static cast below valid; a null expression gets the
    // same refusal.
    if (!expression || expression->NodeType() != ExpressionType::Lambda)
        Refuse(QStringLiteral("Must be a predicate"));
    return std::static_pointer_cast<const LambdaExpression>(expression);
}

// Takes a bare condition, without a lambda around it. The values are converted last, when captured
// objects have been removed and like texts escaped.
SqlCondition SqlExpressionCompiler::CompileCondition(const ExpressionPtr& condition) const
{
    std::vector<ExpressionValue> args;
    const CompileResult result = CompileExpr(condition, args);
    return SqlCondition{result.CommandText, ToSqlValues(args)};
}

// Strips the lambda and compiles its body; its parameter is recognised later by node type, not by
// name.
SqlCondition SqlExpressionCompiler::CompilePredicate(const ExpressionPtr& predicate) const
{
    return CompileCondition(RequireLambda(predicate)->Body());
}

// Ordering works on a column name alone and binds nothing, so computed keys, constants and
// captured members are refused.
Ordering SqlExpressionCompiler::CompileOrdering(const ExpressionPtr& orderExpr, bool ascending) const
{
    const std::shared_ptr<const LambdaExpression> lambda = RequireLambda(orderExpr);
    ExpressionPtr body = lambda->Body();
    // One conversion around the column is dropped, since it does not change which column is meant.
    // A second one nested inside it would be refused by the next test.
    if (body->NodeType() == ExpressionType::Convert)
        body = static_cast<const UnaryExpression&>(*body).Operand();
    if (!body || body->NodeType() != ExpressionType::MemberAccess
        || !IsColumnOfParameter(static_cast<const MemberExpression&>(*body)))
        Refuse(QStringLiteral("Order By does not support: ") + lambda->ToString());
    const auto& member = static_cast<const MemberExpression&>(*body);
    // The name is handed on unquoted, unlike the column texts made by CompileExpr.
    return Ordering{ColumnOfMember(member.Member().Name()).Name(), ascending};
}

// Looks up by the member's name in the mapped type, which may differ from the column's name in the
// table. A member without a column is refused here, before any SQL is run.
const TableMapping::Column& SqlExpressionCompiler::ColumnOfMember(const QString& memberName) const
{
    const TableMapping::Column* column = _table->FindColumnWithPropertyName(memberName);
    if (!column)
        Refuse(QStringLiteral("The member %1 of %2 has no column in table %3")
                   .arg(memberName, _table->MappedTypeFullName(), _table->TableName()));
    return *column;
}

// Date-times and time spans keep their own kinds here; they are not turned into ticks or text at
// this point.
SqlValue SqlExpressionCompiler::ToSqlValue(const ExpressionValue& value)
{
    switch (value.GetKind()) {
    case ExpressionValue::Kind::Null:
        return {};
    case ExpressionValue::Kind::Boolean:
        return SqlValue(value.AsBoolean());
    case ExpressionValue::Kind::Integer:
        return SqlValue::Integer(value.AsInteger());
    case ExpressionValue::Kind::Real:
        return SqlValue::Real(value.AsReal());
    case ExpressionValue::Kind::Text:
        return SqlValue::Text(value.AsText());
    case ExpressionValue::Kind::Blob:
        return SqlValue::Blob(value.AsBlob());
    case ExpressionValue::Kind::Uuid:
        return SqlValue(value.AsUuid());
    case ExpressionValue::Kind::DateTime:
        return SqlValue::FromDateTime(value.AsDateTime());
    case ExpressionValue::Kind::TimeSpan:
        return SqlValue::FromTimeSpan(value.AsTimeSpan());
    // One "?" holds one single value. A list read from a member was already spread over several
    // placeholders, so a list arriving here came in whole, for instance as a constant.
    case ExpressionValue::Kind::List:
    case ExpressionValue::Kind::Object:
        break;
    }
    Refuse(QStringLiteral("The value %1 cannot be bound to one parameter").arg(value.ToString()));
}

// Keeps order and count, so the value at each position still belongs to the same placeholder. One
// value that cannot be bound fails the whole list.
std::vector<SqlValue> SqlExpressionCompiler::ToSqlValues(const std::vector<ExpressionValue>& values)
{
    std::vector<SqlValue> converted;
    converted.reserve(values.size());
    for (const ExpressionValue& value : values)
        converted.push_back(ToSqlValue(value));
    return converted;
}

// Not a full inverse of ToSqlValue: SqlValue has no boolean or uuid case here, so such values do
// not come back in their original kind.
SqlExpressionCompiler::ExpressionValue SqlExpressionCompiler::FromSqlValue(const SqlValue& value)
{
    switch (value.GetKind()) {
    case SqlValue::Kind::Null:
        return {};
    case SqlValue::Kind::Integer:
        return ExpressionValue::Integer(value.AsInteger());
    case SqlValue::Kind::Real:
        return ExpressionValue::Real(value.AsReal());
    case SqlValue::Kind::Text:
        return ExpressionValue::Text(value.AsText());
    case SqlValue::Kind::Blob:
        return ExpressionValue::Blob(value.AsBlob());
    case SqlValue::Kind::DateTime:
        return ExpressionValue::FromDateTime(value.AsDateTime());
    case SqlValue::Kind::TimeSpan:
        return ExpressionValue::FromTimeSpan(value.AsTimeSpan());
    }
    return {};
}

} // namespace Lumivast::Common::Sqlite::Database

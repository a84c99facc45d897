/*
 * Renders a two-operand node as text by calling ToString on both operands, which recurses down the
 * tree. Operator nodes bracket themselves, so grouping stays visible without precedence rules: a
 * sum inside a product reads ((a + b) * c).
 */
#include "Lumivast.Common/Linq/Expressions/BinaryExpression.h"

namespace Lumivast::Common::Linq::Expressions {

namespace {

// Supplies the bare symbol; ToString adds the spaces and parentheses. A type without a case falls
// back to its name, so a newly added operator still prints.
QString OperatorText(ExpressionType type)
{
    switch (type) {
    case ExpressionType::Add:
        return QStringLiteral("+");
    case ExpressionType::Subtract:
        return QStringLiteral("-");
    case ExpressionType::Multiply:
        return QStringLiteral("*");
    case ExpressionType::Divide:
        return QStringLiteral("/");
    case ExpressionType::Modulo:
        return QStringLiteral("%");
    case ExpressionType::Power:
        return QStringLiteral("**");
    case ExpressionType::Coalesce:
        return QStringLiteral("??");
    case ExpressionType::LeftShift:
        return QStringLiteral("<<");
    case ExpressionType::RightShift:
        return QStringLiteral(">>");
    case ExpressionType::ExclusiveOr:
        return QStringLiteral("^");
    case ExpressionType::Equal:
        return QStringLiteral("==");
    case ExpressionType::NotEqual:
        return QStringLiteral("!=");
    case ExpressionType::GreaterThan:
        return QStringLiteral(">");
    case ExpressionType::GreaterThanOrEqual:
        return QStringLiteral(">=");
    case ExpressionType::LessThan:
        return QStringLiteral("<");
    case ExpressionType::LessThanOrEqual:
        return QStringLiteral("<=");
    default:
        // And, AndAlso, Or, OrElse read as their names.
        return ExpressionTypeName(type);
    }
}

} // namespace

QString BinaryExpression::ToString() const
{
    // Indexing is handled before OperatorText, which has no symbol for it: left is the indexed
    // operand, right the index, giving a[i] without outer parentheses.
    if (NodeType() == ExpressionType::ArrayIndex)
        return _left->ToString() + QLatin1Char('[') + _right->ToString() + QLatin1Char(']');
    // Both operands must be non-null here.
    return QLatin1Char('(') + _left->ToString() + QLatin1Char(' ') + OperatorText(NodeType()) + QLatin1Char(' ')
        + _right->ToString() + QLatin1Char(')');
}

} // namespace Lumivast::Common::Linq::Expressions

/*
 * Renders a one-operand node as text, choosing the form by node type and recursing into the
 * operand.
 */
#include "Lumivast.Common/Linq/Expressions/UnaryExpression.h"

namespace Lumivast::Common::Linq::Expressions {

QString UnaryExpression::ToString() const
{
    switch (NodeType()) {
    case ExpressionType::Negate:
        return QLatin1Char('-') + _operand->ToString();
    case ExpressionType::Convert:
        // The conversion is optional, so a Convert node without one still renders, with an empty
        // target: Convert(x, ).
        return QStringLiteral("Convert(") + _operand->ToString() + QStringLiteral(", ")
            + (_conversion ? _conversion->TargetName() : QString()) + QLatin1Char(')');
    default:
        return ExpressionTypeName(NodeType()) + QLatin1Char('(') + _operand->ToString() + QLatin1Char(')');
    }
}

} // namespace Lumivast::Common::Linq::Expressions

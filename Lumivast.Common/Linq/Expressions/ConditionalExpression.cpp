/*
 * Renders a conditional as IIF(test, ifTrue, ifFalse) through its operands' own ToString, so
 * nested conditionals appear as nested calls.
 */
#include "Lumivast.Common/Linq/Expressions/ConditionalExpression.h"

namespace Lumivast::Common::Linq::Expressions {

QString ConditionalExpression::ToString() const
{
    return QStringLiteral("IIF(") + _test->ToString() + QStringLiteral(", ") + _ifTrue->ToString()
        + QStringLiteral(", ") + _ifFalse->ToString() + QLatin1Char(')');
}

} // namespace Lumivast::Common::Linq::Expressions

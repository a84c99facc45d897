/*
 * Renders a call as text, recursing into the object and into each argument in order.
 */
#include "Lumivast.Common/Linq/Expressions/MethodCallExpression.h"

#include <QStringList>

namespace Lumivast::Common::Linq::Expressions {

QString MethodCallExpression::ToString() const
{
    QStringList arguments;
    for (const ExpressionPtr& argument : _arguments)
        arguments << argument->ToString();
    const QString call = _method.Name() + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
    // With an object the result reads x.Name(a, b); without one it starts at the method name.
    return _object ? _object->ToString() + QLatin1Char('.') + call : call;
}

} // namespace Lumivast::Common::Linq::Expressions

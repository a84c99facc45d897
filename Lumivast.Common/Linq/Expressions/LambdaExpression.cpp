/*
 * Renders a lambda as text by joining its parameter names and appending the body's own rendering,
 * which recurses down the tree.
 */
#include "Lumivast.Common/Linq/Expressions/LambdaExpression.h"

#include <QStringList>

namespace Lumivast::Common::Linq::Expressions {

QString LambdaExpression::ToString() const
{
    QStringList names;
    for (const auto& parameter : _parameters)
        names << parameter->Name();
    // A single name stands bare, as in x => body; no parameters give () => body.
    const QString head = names.size() == 1 ? names.front() : QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    return head + QStringLiteral(" => ") + _body->ToString();
}

} // namespace Lumivast::Common::Linq::Expressions

/*
 * Renders a member read as text, recursing into the object's node when there is one.
 */
#include "Lumivast.Common/Linq/Expressions/MemberExpression.h"

namespace Lumivast::Common::Linq::Expressions {

QString MemberExpression::ToString() const
{
    return _object ? _object->ToString() + QLatin1Char('.') + _member.Name() : _member.Name();
}

} // namespace Lumivast::Common::Linq::Expressions

/*
 * Runs a member's stored reader on an object's value, and names the member's kind for messages.
 */
#include "Lumivast.Common/Linq/Expressions/MemberInfo.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::Linq::Expressions {

ExpressionValue MemberInfo::Read(const ExpressionValue& object) const
{
    // The reader is optional; calling an empty std::function would throw std::bad_function_call,
    // which doesn't say which member failed.
    if (!_reader)
        throw System::InvalidOperationException(QStringLiteral("The member %1 cannot be read").arg(_name));
    return _reader(object);
}

QString MemberInfo::KindTypeName() const
{
    switch (_kind) {
    case MemberKind::Field:
        return QStringLiteral("FieldInfo");
    case MemberKind::Property:
        return QStringLiteral("PropertyInfo");
    case MemberKind::Method:
        return QStringLiteral("MethodInfo");
    case MemberKind::Event:
        return QStringLiteral("EventInfo");
    }
    // Reached only when _kind holds none of the four enumerators, as after a cast from an integer.
    return QStringLiteral("MemberInfo");
}

} // namespace Lumivast::Common::Linq::Expressions

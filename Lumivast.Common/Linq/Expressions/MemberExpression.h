#pragma once

#include "Lumivast.Common/Linq/Expressions/Expression.h"
#include "Lumivast.Common/Linq/Expressions/MemberInfo.h"

namespace Lumivast::Common::Linq::Expressions {

//! A read of a member: of the lambda's parameter (a column of the record), of another node's
//! value, or of a static member (no object), such as a value captured by the tree.
class MemberExpression : public Expression
{
public:
    //! Use Expression::MakeMemberAccess.
    MemberExpression(ExpressionPtr object, MemberInfo member)
        : Expression(ExpressionType::MemberAccess, member.Type()), _object(std::move(object)), _member(std::move(member))
    {
    }

    //! The node whose value the member is read from; null for a static member.
    [[nodiscard]] const ExpressionPtr& Object() const noexcept { return _object; }
    [[nodiscard]] const MemberInfo& Member() const noexcept { return _member; }
    [[nodiscard]] QString ToString() const override;

private:
    ExpressionPtr _object;
    MemberInfo _member;
};

} // namespace Lumivast::Common::Linq::Expressions

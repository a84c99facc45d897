/*
 * Defines an immutable node holding a test and two branches, whose value type is that of the
 * ifTrue branch; the constructor does not compare it with ifFalse's type.
 */
#pragma once

#include "Lumivast.Common/Linq/Expressions/Expression.h"

namespace Lumivast::Common::Linq::Expressions {

//! `test ? ifTrue : ifFalse`.
class ConditionalExpression : public Expression
{
public:
    //! Use Expression::Condition.
    ConditionalExpression(ExpressionPtr test, ExpressionPtr ifTrue, ExpressionPtr ifFalse)
        : Expression(ExpressionType::Conditional, ifTrue->Type())
        , _test(std::move(test))
        , _ifTrue(std::move(ifTrue))
        , _ifFalse(std::move(ifFalse))
    {
    }

    [[nodiscard]] const ExpressionPtr& Test() const noexcept { return _test; }
    [[nodiscard]] const ExpressionPtr& IfTrue() const noexcept { return _ifTrue; }
    [[nodiscard]] const ExpressionPtr& IfFalse() const noexcept { return _ifFalse; }
    [[nodiscard]] QString ToString() const override;

private:
    ExpressionPtr _test;
    // Must be non-null on construction. The base reads its type before this member takes over the
    // pointer, since bases are initialised first.
    ExpressionPtr _ifTrue;
    ExpressionPtr _ifFalse;
};

} // namespace Lumivast::Common::Linq::Expressions

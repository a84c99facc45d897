#pragma once

#include "Lumivast.Common/Linq/Expressions/Expression.h"

namespace Lumivast::Common::Linq::Expressions {

//! A node with two operands: an arithmetic, bitwise, logical or comparison operator.
class BinaryExpression : public Expression
{
public:
    //! Use Expression::MakeBinary.
    BinaryExpression(ExpressionType nodeType, const std::type_info& type, ExpressionPtr left, ExpressionPtr right)
        : Expression(nodeType, type), _left(std::move(left)), _right(std::move(right))
    {
    }

    [[nodiscard]] const ExpressionPtr& Left() const noexcept { return _left; }
    [[nodiscard]] const ExpressionPtr& Right() const noexcept { return _right; }
    [[nodiscard]] QString ToString() const override;

private:
    ExpressionPtr _left;
    ExpressionPtr _right;
};

} // namespace Lumivast::Common::Linq::Expressions

#pragma once

#include "Lumivast.Common/Linq/Expressions/Expression.h"

namespace Lumivast::Common::Linq::Expressions {

//! A value fixed when the tree was built.
class ConstantExpression : public Expression
{
public:
    //! Use Expression::Constant.
    ConstantExpression(ExpressionValue value, const std::type_info& type)
        : Expression(ExpressionType::Constant, type), _value(std::move(value))
    {
    }

    [[nodiscard]] const ExpressionValue& Value() const noexcept { return _value; }
    [[nodiscard]] QString ToString() const override { return _value.ToString(); }

private:
    ExpressionValue _value;
};

} // namespace Lumivast::Common::Linq::Expressions

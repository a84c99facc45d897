#pragma once

#include "Lumivast.Common/Linq/Expressions/Expression.h"
#include "Lumivast.Common/Linq/Expressions/ParameterExpression.h"

#include <vector>

namespace Lumivast::Common::Linq::Expressions {

//! A function of its parameters to its body: a predicate (a record to a truth value) or a
//! selector (a record to one of its values). Its type is the body's.
class LambdaExpression : public Expression
{
public:
    //! Use Expression::Lambda.
    LambdaExpression(ExpressionPtr body, std::vector<std::shared_ptr<const ParameterExpression>> parameters)
        : Expression(ExpressionType::Lambda, body->Type()), _body(std::move(body)), _parameters(std::move(parameters))
    {
    }

    [[nodiscard]] const ExpressionPtr& Body() const noexcept { return _body; }
    [[nodiscard]] const std::vector<std::shared_ptr<const ParameterExpression>>& Parameters() const noexcept
    {
        return _parameters;
    }
    //! "x => body", "(a, b) => body".
    [[nodiscard]] QString ToString() const override;

private:
    ExpressionPtr _body;
    std::vector<std::shared_ptr<const ParameterExpression>> _parameters;
};

} // namespace Lumivast::Common::Linq::Expressions

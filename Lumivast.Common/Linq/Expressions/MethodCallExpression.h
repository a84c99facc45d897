#pragma once

#include "Lumivast.Common/Linq/Expressions/Expression.h"
#include "Lumivast.Common/Linq/Expressions/MethodInfo.h"

#include <vector>

namespace Lumivast::Common::Linq::Expressions {

//! A call of a method on an object, or of a static method (no object).
class MethodCallExpression : public Expression
{
public:
    //! Use Expression::Call.
    MethodCallExpression(ExpressionPtr object, MethodInfo method, std::vector<ExpressionPtr> arguments)
        : Expression(ExpressionType::Call, method.ReturnType())
        , _object(std::move(object))
        , _method(std::move(method))
        , _arguments(std::move(arguments))
    {
    }

    //! The object the method is called on; null for a static method.
    [[nodiscard]] const ExpressionPtr& Object() const noexcept { return _object; }
    [[nodiscard]] const MethodInfo& Method() const noexcept { return _method; }
    [[nodiscard]] const std::vector<ExpressionPtr>& Arguments() const noexcept { return _arguments; }
    [[nodiscard]] QString ToString() const override;

private:
    ExpressionPtr _object;
    MethodInfo _method;
    std::vector<ExpressionPtr> _arguments;
};

} // namespace Lumivast::Common::Linq::Expressions

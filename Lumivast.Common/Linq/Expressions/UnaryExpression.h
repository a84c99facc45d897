#pragma once

#include "Lumivast.Common/Linq/Expressions/Expression.h"
#include "Lumivast.Common/Linq/Expressions/TypeConversion.h"

#include <optional>

namespace Lumivast::Common::Linq::Expressions {

//! A node with one operand: a negation or a conversion (which carries its target).
class UnaryExpression : public Expression
{
public:
    //! Use Expression::Not, Negate or Convert.
    UnaryExpression(ExpressionType nodeType, const std::type_info& type, ExpressionPtr operand,
                    std::optional<TypeConversion> conversion = std::nullopt)
        : Expression(nodeType, type), _operand(std::move(operand)), _conversion(std::move(conversion))
    {
    }

    [[nodiscard]] const ExpressionPtr& Operand() const noexcept { return _operand; }
    //! The target of a Convert node; none for the other kinds.
    [[nodiscard]] const std::optional<TypeConversion>& Conversion() const noexcept { return _conversion; }
    [[nodiscard]] QString ToString() const override;

private:
    ExpressionPtr _operand;
    std::optional<TypeConversion> _conversion;
};

} // namespace Lumivast::Common::Linq::Expressions

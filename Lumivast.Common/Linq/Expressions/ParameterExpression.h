#pragma once

#include "Lumivast.Common/Linq/Expressions/Expression.h"

namespace Lumivast::Common::Linq::Expressions {

//! The parameter of a lambda: the record a predicate or selector is applied to.
class ParameterExpression : public Expression
{
public:
    //! Use Expression::Parameter.
    ParameterExpression(const std::type_info& type, QString name)
        : Expression(ExpressionType::Parameter, type), _name(std::move(name))
    {
    }

    [[nodiscard]] const QString& Name() const noexcept { return _name; }
    [[nodiscard]] QString ToString() const override { return _name; }

private:
    QString _name;
};

} // namespace Lumivast::Common::Linq::Expressions

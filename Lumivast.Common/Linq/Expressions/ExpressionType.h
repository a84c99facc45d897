#pragma once

#include <boost/describe/enum.hpp>

#include <QString>

namespace Lumivast::Common::Linq::Expressions {

//! The kind of a node of an expression tree. Translators report unsupported nodes by these
//! names ("Cannot compile: Conditional"), so the names are part of their messages.
enum class ExpressionType
{
    // Binary: arithmetic and other operators no translator writes.
    Add,
    Subtract,
    Multiply,
    Divide,
    Modulo,
    Power,
    Coalesce,
    ArrayIndex,
    LeftShift,
    RightShift,
    ExclusiveOr,
    // Binary: bitwise and logical.
    And,
    AndAlso,
    Or,
    OrElse,
    // Binary: comparisons.
    Equal,
    NotEqual,
    GreaterThan,
    GreaterThanOrEqual,
    LessThan,
    LessThanOrEqual,
    // Unary.
    Not,
    Negate,
    Convert,
    // The rest.
    Call,
    Constant,
    MemberAccess,
    Parameter,
    Lambda,
    Conditional,
};
BOOST_DESCRIBE_ENUM(ExpressionType, Add, Subtract, Multiply, Divide, Modulo, Power, Coalesce, ArrayIndex,
                    LeftShift, RightShift, ExclusiveOr, And, AndAlso, Or, OrElse, Equal, NotEqual, GreaterThan,
                    GreaterThanOrEqual, LessThan, LessThanOrEqual, Not, Negate, Convert, Call, Constant,
                    MemberAccess, Parameter, Lambda, Conditional)

//! The name of the kind ("AndAlso").
[[nodiscard]] QString ExpressionTypeName(ExpressionType type);

//! Whether nodes of the kind are binary nodes (two operands).
[[nodiscard]] constexpr bool IsBinary(ExpressionType type) noexcept
{
    return type <= ExpressionType::LessThanOrEqual;
}

//! Whether nodes of the kind are unary nodes (one operand).
[[nodiscard]] constexpr bool IsUnary(ExpressionType type) noexcept
{
    return type == ExpressionType::Not || type == ExpressionType::Negate || type == ExpressionType::Convert;
}

} // namespace Lumivast::Common::Linq::Expressions

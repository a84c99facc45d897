#pragma once

#include "Lumivast.Common/Linq/Expressions/ExpressionType.h"
#include "Lumivast.Common/Linq/Expressions/ExpressionValue.h"

#include <QString>

#include <memory>
#include <typeinfo>
#include <vector>

namespace Lumivast::Common::Linq::Expressions {

class Expression;
class LambdaExpression;
class ParameterExpression;
class MemberInfo;
class MethodInfo;
class TypeConversion;

//! A node of an expression tree, shared and immutable once built.
using ExpressionPtr = std::shared_ptr<const Expression>;

//! One node of an expression tree: a predicate or a selector over a record, given as data so
//! that a translator can turn it into another language (SQL). Nodes are immutable and shared;
//! a tree may be read from any number of threads. The static factories build every kind of node
//! (the typed builders in Expr.h use them); a tree the factories accept may still be one that a
//! given translator refuses.
class Expression
{
public:
    virtual ~Expression() = default;
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    [[nodiscard]] ExpressionType NodeType() const noexcept { return _nodeType; }
    //! The static type of the node's value (`void` where it has none).
    [[nodiscard]] const std::type_info& Type() const noexcept { return *_type; }
    //! The text form of the tree ("x => (x.Name == \"A\")"), for messages.
    [[nodiscard]] virtual QString ToString() const = 0;

    // Factories --------------------------------------------------------------------------------

    //! A binary node of a binary kind; a comparison or logical kind yields a truth value, any
    //! other kind the left operand's type. ArgumentException for a kind that is not binary,
    //! ArgumentNullException for a missing operand.
    [[nodiscard]] static ExpressionPtr MakeBinary(ExpressionType binaryType, ExpressionPtr left, ExpressionPtr right);
    [[nodiscard]] static ExpressionPtr AndAlso(ExpressionPtr left, ExpressionPtr right);
    [[nodiscard]] static ExpressionPtr Equal(ExpressionPtr left, ExpressionPtr right);
    //! The logical (or, for a number, bitwise) negation.
    [[nodiscard]] static ExpressionPtr Not(ExpressionPtr operand);
    [[nodiscard]] static ExpressionPtr Negate(ExpressionPtr operand);
    //! The operand converted to the target type.
    [[nodiscard]] static ExpressionPtr Convert(ExpressionPtr operand, TypeConversion conversion);
    //! A constant of the given static type.
    [[nodiscard]] static ExpressionPtr Constant(ExpressionValue value, const std::type_info& type);
    template <typename T>
    [[nodiscard]] static ExpressionPtr Constant(const T& value)
    {
        return Constant(ExpressionValue::From(value), typeid(T));
    }
    [[nodiscard]] static std::shared_ptr<const ParameterExpression> Parameter(const std::type_info& type,
                                                                             QString name = QStringLiteral("x"));
    //! A read of the member from the object's value, or of a static member when `object` is null.
    [[nodiscard]] static ExpressionPtr MakeMemberAccess(ExpressionPtr object, MemberInfo member);
    //! A call of the method on the object, or of a static method when `object` is null.
    [[nodiscard]] static ExpressionPtr Call(ExpressionPtr object, MethodInfo method, std::vector<ExpressionPtr> arguments);
    //! A function of the parameters to the body.
    [[nodiscard]] static std::shared_ptr<const LambdaExpression>
    Lambda(ExpressionPtr body, std::vector<std::shared_ptr<const ParameterExpression>> parameters);
    //! `test ? ifTrue : ifFalse`.
    [[nodiscard]] static ExpressionPtr Condition(ExpressionPtr test, ExpressionPtr ifTrue, ExpressionPtr ifFalse);

protected:
    Expression(ExpressionType nodeType, const std::type_info& type) noexcept : _nodeType(nodeType), _type(&type) {}

private:
    ExpressionType _nodeType;
    const std::type_info* _type;
};

} // namespace Lumivast::Common::Linq::Expressions

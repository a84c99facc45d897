/*
 * Builds the nodes of an expression tree from operands that already exist, so a tree grows from
 * its leaves up to the root. Factories with required operands reject a null one before a node is
 * made, then move the operands into the new node. AndAlso and Equal go through MakeBinary, which
 * keeps the check of the kind and the choice of result type in one place. Constant, Parameter and
 * MakeMemberAccess pass their arguments on without a check here. No state is kept between calls.
 */
#include "Lumivast.Common/Linq/Expressions/Expression.h"

#include "Lumivast.Common/Linq/Expressions/BinaryExpression.h"
#include "Lumivast.Common/Linq/Expressions/ConditionalExpression.h"
#include "Lumivast.Common/Linq/Expressions/ConstantExpression.h"
#include "Lumivast.Common/Linq/Expressions/LambdaExpression.h"
#include "Lumivast.Common/Linq/Expressions/MemberExpression.h"
#include "Lumivast.Common/Linq/Expressions/MethodCallExpression.h"
#include "Lumivast.Common/Linq/Expressions/ParameterExpression.h"
#include "Lumivast.Common/Linq/Expressions/UnaryExpression.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::Linq::Expressions {

namespace {

// Throws with the given argument name when the pointer is null, so a caller learns which operand
// was missing. The name is read as Latin-1.
void RequireNode(const ExpressionPtr& node, const char* name)
{
    if (!node)
        throw System::ArgumentNullException(QString::fromLatin1(name));
}

// Tells MakeBinary which kinds give bool whatever their operands are. And and Or are left out on
// purpose of typing: they take the left operand's type, so And over two int operands stays int,
// while AndAlso over the same operands is bool.
bool YieldsTruthValue(ExpressionType type)
{
    switch (type) {
    case ExpressionType::AndAlso:
    case ExpressionType::OrElse:
    case ExpressionType::Equal:
    case ExpressionType::NotEqual:
    case ExpressionType::GreaterThan:
    case ExpressionType::GreaterThanOrEqual:
    case ExpressionType::LessThan:
    case ExpressionType::LessThanOrEqual:
        return true;
    default:
        return false;
    }
}

} // namespace

ExpressionPtr Expression::MakeBinary(ExpressionType binaryType, ExpressionPtr left, ExpressionPtr right)
{
    // IsBinary compares positions in the enum, so a new binary kind has to be declared no later
    // than LessThanOrEqual to be accepted here.
    if (!IsBinary(binaryType))
        throw System::ArgumentException(
            QStringLiteral("%1 is not a binary operator").arg(ExpressionTypeName(binaryType)),
            QStringLiteral("binaryType"));
    RequireNode(left, "left");
    RequireNode(right, "right");
    // For example, GreaterThan over two int nodes is typed bool, while Add with an int on the left
    // and a double on the right is typed int. The null checks must come first because left is
    // dereferenced here. The reference outlives the move of left, since type_info objects last as
    // long as the program.
    const std::type_info& type = YieldsTruthValue(binaryType) ? typeid(bool) : left->Type();
    return std::make_shared<const BinaryExpression>(binaryType, type, std::move(left), std::move(right));
}

ExpressionPtr Expression::AndAlso(ExpressionPtr left, ExpressionPtr right)
{
    return MakeBinary(ExpressionType::AndAlso, std::move(left), std::move(right));
}

ExpressionPtr Expression::Equal(ExpressionPtr left, ExpressionPtr right)
{
    return MakeBinary(ExpressionType::Equal, std::move(left), std::move(right));
}

ExpressionPtr Expression::Not(ExpressionPtr operand)
{
    // The reported name is "expression", not the name of the C++ parameter; Negate and Convert
    // report the same one.
    RequireNode(operand, "expression");
    const std::type_info& type = operand->Type();
    return std::make_shared<const UnaryExpression>(ExpressionType::Not, type, std::move(operand));
}

ExpressionPtr Expression::Negate(ExpressionPtr operand)
{
    RequireNode(operand, "expression");
    const std::type_info& type = operand->Type();
    return std::make_shared<const UnaryExpression>(ExpressionType::Negate, type, std::move(operand));
}

ExpressionPtr Expression::Convert(ExpressionPtr operand, TypeConversion conversion)
{
    RequireNode(operand, "expression");
    // The result type comes from the conversion and not from the operand, and is read before the
    // conversion is moved into the node.
    const std::type_info& type = conversion.TargetType();
    return std::make_shared<const UnaryExpression>(ExpressionType::Convert, type, std::move(operand),
                                                   std::move(conversion));
}

// The static type is given beside the value because a null value cannot tell which type it stands
// for.
ExpressionPtr Expression::Constant(ExpressionValue value, const std::type_info& type)
{
    return std::make_shared<const ConstantExpression>(std::move(value), type);
}

std::shared_ptr<const ParameterExpression> Expression::Parameter(const std::type_info& type, QString name)
{
    return std::make_shared<const ParameterExpression>(type, std::move(name));
}

ExpressionPtr Expression::MakeMemberAccess(ExpressionPtr object, MemberInfo member)
{
    return std::make_shared<const MemberExpression>(std::move(object), std::move(member));
}

ExpressionPtr Expression::Call(ExpressionPtr object, MethodInfo method, std::vector<ExpressionPtr> arguments)
{
    // Arguments are checked before the object, so a null argument is reported first when both are
    // wrong. An empty list passes.
    for (const ExpressionPtr& argument : arguments)
        RequireNode(argument, "arguments");
    // Throws when both sides agree: static with an object (true == true) or instance without one
    // (false == false). The two valid pairings differ and go on.
    if (method.IsStatic() == static_cast<bool>(object))
        throw System::ArgumentException(method.IsStatic()
                                            ? QStringLiteral("A static method is called without an object")
                                            : QStringLiteral("An instance method needs an object"),
                                        QStringLiteral("object"));
    return std::make_shared<const MethodCallExpression>(std::move(object), std::move(method), std::move(arguments));
}

std::shared_ptr<const LambdaExpression>
Expression::Lambda(ExpressionPtr body, std::vector<std::shared_ptr<const ParameterExpression>> parameters)
{
    RequireNode(body, "body");
    // An empty parameter list is accepted; a null entry in it is not.
    for (const auto& parameter : parameters) {
        if (!parameter)
            throw System::ArgumentNullException(QStringLiteral("parameters"));
    }
    return std::make_shared<const LambdaExpression>(std::move(body), std::move(parameters));
}

ExpressionPtr Expression::Condition(ExpressionPtr test, ExpressionPtr ifTrue, ExpressionPtr ifFalse)
{
    // The operands are checked in the order they are written, so with several missing the
    // exception names the first.
    RequireNode(test, "test");
    RequireNode(ifTrue, "ifTrue");
    RequireNode(ifFalse, "ifFalse");
    return std::make_shared<const ConditionalExpression>(std::move(test), std::move(ifTrue), std::move(ifFalse));
}

} // namespace Lumivast::Common::Linq::Expressions

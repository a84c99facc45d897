#pragma once

#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "Lumivast.Common/Linq/Expressions/LambdaExpression.h"

#include <memory>
#include <type_traits>

namespace Lumivast::Common::Linq::Expressions {

//! The result type of a lambda whose result type is not fixed: sort keys and property
//! selections of any type.
struct AnyResult
{
};

//! A typed lambda over records of type T with a result of type R: a function of one T given as
//! a tree. Made implicitly from a typed node that reads the columns of T (or of a base of T, or
//! none), so `Where(Col(&Mould::Name) == name)` reads as it should. Cheap to copy; a
//! default-made lambda is null.
template <typename T, typename R = bool>
class Lambda
{
public:
    Lambda() = default;

    template <typename C, typename V>
        requires((std::is_void_v<C> || std::is_same_v<C, T> || std::is_base_of_v<C, T>)
                 && (std::is_same_v<R, AnyResult> || std::is_same_v<V, R>))
    Lambda(const Expr<C, V>& body) // NOLINT(google-explicit-constructor): predicates read naturally
        : _lambda(Expression::Lambda(body.Node(), {Expression::Parameter(typeid(T))}))
    {
    }

    //! Any typed lambda over T as one of any result type.
    template <typename R2>
        requires(std::is_same_v<R, AnyResult> && !std::is_same_v<R2, AnyResult>)
    Lambda(const Lambda<T, R2>& other) // NOLINT(google-explicit-constructor)
        : _lambda(other.Node())
    {
    }

    //! A lambda built with the untyped factories; ArgumentNullException for none.
    explicit Lambda(std::shared_ptr<const LambdaExpression> lambda) : _lambda(std::move(lambda))
    {
        if (!_lambda)
            throw System::ArgumentNullException(QStringLiteral("lambda"));
    }

    [[nodiscard]] bool IsNull() const noexcept { return _lambda == nullptr; }
    [[nodiscard]] const std::shared_ptr<const LambdaExpression>& Node() const noexcept { return _lambda; }
    //! The lambda as a plain expression, as the untyped interfaces take it.
    [[nodiscard]] ExpressionPtr AsExpression() const noexcept { return _lambda; }
    [[nodiscard]] QString ToString() const { return _lambda ? _lambda->ToString() : QStringLiteral("null"); }

private:
    std::shared_ptr<const LambdaExpression> _lambda;
};

//! A predicate over T: a typed lambda to a truth value.
template <typename T>
using PredicateExpr = Lambda<T, bool>;

//! A sort key or property selection over T: a typed lambda to a value of any type.
template <typename T>
using SelectorExpr = Lambda<T, AnyResult>;

//! The node as an untyped lambda over T, as the untyped interfaces take predicates and
//! selections: `AsLambda<Mould>(Col(&Mould::Name) == name)`.
template <typename T, typename C, typename V>
[[nodiscard]] ExpressionPtr AsLambda(const Expr<C, V>& body)
{
    return Lambda<T, AnyResult>(body).AsExpression();
}

} // namespace Lumivast::Common::Linq::Expressions

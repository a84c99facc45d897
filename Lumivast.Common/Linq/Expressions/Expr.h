#pragma once

#include "Lumivast.Common/Linq/Expressions/Expression.h"
#include "Lumivast.Common/Linq/Expressions/MemberInfo.h"
#include "Lumivast.Common/Linq/Expressions/MethodInfo.h"
#include "Lumivast.Common/Linq/Expressions/ParameterExpression.h"
#include "Lumivast.Common/Linq/Expressions/TypeConversion.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

// The typed builders of expression trees. A predicate over a record reads as C++:
//
//     Col(&Mould::Name) == name && Col(&Mould::Version) > version
//     Col(&Mould::Name).StartsWith(prefix)
//     Col(&Mould::Id).In(ids)            !Col(&Mould::Archived)
//     Like(Col(&Mould::Name), pattern)   Fn("abs", Col(&Mould::Level)) < 3
//
// Every value is captured by value when the tree is built. A value that must be read when the
// statement is built is an explicit late read, `Late([&limits] { return limits.Minimum; })`,
// whose captures must outlive every query built from the tree.

namespace Lumivast::Common::Linq::Expressions {

template <typename C, typename V>
class Expr;

namespace detail {

template <typename T>
struct IsExpr : std::false_type
{
};
template <typename C, typename V>
struct IsExpr<Expr<C, V>> : std::true_type
{
};
template <typename T>
inline constexpr bool IsExprV = IsExpr<std::remove_cvref_t<T>>::value;

//! The record type a node reads columns of: `void` for a value.
template <typename T>
struct EntityOf
{
    using Type = void;
};
template <typename C, typename V>
struct EntityOf<Expr<C, V>>
{
    using Type = C;
};

//! The record type of a node built from two: the more derived one; `void` counts as any.
template <typename A, typename B>
struct CommonEntity
{
    static_assert(std::is_void_v<A> || std::is_void_v<B> || std::is_same_v<A, B> || std::is_base_of_v<A, B>
                      || std::is_base_of_v<B, A>,
                  "an expression may read the columns of one record type only");
    using Type = std::conditional_t<std::is_void_v<A>, B,
                                    std::conditional_t<std::is_void_v<B> || std::is_base_of_v<B, A>, A, B>>;
};
template <typename... Ts>
struct CommonEntityOf;
template <>
struct CommonEntityOf<>
{
    using Type = void;
};
template <typename T, typename... Ts>
struct CommonEntityOf<T, Ts...>
{
    using Type = typename CommonEntity<typename EntityOf<std::remove_cvref_t<T>>::Type,
                                       typename CommonEntityOf<Ts...>::Type>::Type;
};
template <typename... Ts>
using CommonEntityT = typename CommonEntityOf<Ts...>::Type;

//! The value type of a plain value: string literals are text.
template <typename T>
using ValueTypeOf = std::conditional_t<std::is_array_v<std::remove_cvref_t<T>>
                                           || std::is_same_v<std::decay_t<T>, const char*>,
                                       QString, std::remove_cvref_t<T>>;

template <typename T>
struct ValueOfExpr
{
    using Type = ValueTypeOf<T>;
};
template <typename C, typename V>
struct ValueOfExpr<Expr<C, V>>
{
    using Type = V;
};

[[nodiscard]] inline bool IsPlainIdentifier(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

} // namespace detail

//! A plain value as a node: a collection (a range that is neither text nor bytes) as a captured
//! value read at translation time, which a translator expands element by element; any other value
//! as a constant.
template <typename T>
[[nodiscard]] Expr<void, detail::ValueTypeOf<T>> Value(const T& value);

//! A node of a typed tree: the record type C whose columns it reads (`void` when it reads
//! none) and the type V of its value. Cheap to copy; the node it wraps is immutable.
template <typename C, typename V>
class Expr
{
public:
    using Entity = C;
    using ValueType = V;

    explicit Expr(ExpressionPtr node) : _node(std::move(node))
    {
        if (!_node)
            throw System::ArgumentNullException(QStringLiteral("node"));
    }

    [[nodiscard]] const ExpressionPtr& Node() const noexcept { return _node; }
    [[nodiscard]] QString ToString() const { return _node->ToString(); }

    //! A text's substring test, or a collection's membership test of the argument.
    template <typename A>
    [[nodiscard]] auto Contains(const A& argument) const
    {
        return Method<bool>(QStringLiteral("Contains"), argument);
    }
    //! Whether the text starts with the argument.
    template <typename A>
    [[nodiscard]] auto StartsWith(const A& argument) const
    {
        return Method<bool>(QStringLiteral("StartsWith"), argument);
    }
    //! Whether the text ends with the argument.
    template <typename A>
    [[nodiscard]] auto EndsWith(const A& argument) const
    {
        return Method<bool>(QStringLiteral("EndsWith"), argument);
    }
    //! Equality as a method call: unlike `==`, a null argument is compared, not tested.
    template <typename A>
    [[nodiscard]] auto Equals(const A& argument) const
    {
        return Method<bool>(QStringLiteral("Equals"), argument);
    }
    [[nodiscard]] Expr ToLower() const
    {
        return Expr(Expression::Call(_node, MethodInfo(QStringLiteral("ToLower"), false, typeid(V)), {}));
    }
    [[nodiscard]] Expr ToUpper() const
    {
        return Expr(Expression::Call(_node, MethodInfo(QStringLiteral("ToUpper"), false, typeid(V)), {}));
    }
    //! Whether the value is one of the values: a static membership test over the collection.
    template <typename R>
    [[nodiscard]] auto In(const R& values) const
    {
        auto collection = [&] {
            if constexpr (detail::IsExprV<R>)
                return values;
            else
                return Value(values);
        }();
        using Result = Expr<detail::CommonEntityT<Expr, decltype(collection)>, bool>;
        return Result(Expression::Call(nullptr, MethodInfo(QStringLiteral("Contains"), true, typeid(bool)),
                                       {collection.Node(), _node}));
    }

private:
    template <typename R, typename A>
    [[nodiscard]] auto Method(const QString& name, const A& argument) const;

    ExpressionPtr _node;
};

namespace detail {

//! An operand as a node. A plain value next to a node of type V becomes a constant of type V
//! when V can be made from it (`Col(&Mould::Version) > 5` compares with a 64-bit 5); null is
//! none of type V.
template <typename V, typename A>
[[nodiscard]] ExpressionPtr OperandNode(const A& operand)
{
    if constexpr (IsExprV<A>) {
        return operand.Node();
    } else if constexpr (std::is_same_v<A, std::nullptr_t>) {
        return Expression::Constant(ExpressionValue(), std::is_void_v<V> ? typeid(void) : typeid(V));
    } else if constexpr (!std::is_void_v<V> && !std::is_same_v<V, ValueTypeOf<A>> && !ExpressionCollection<A>
                         && std::is_constructible_v<V, const A&> && ExpressionValueType<V>) {
        return Expression::Constant(ExpressionValue::From(V(operand)), typeid(V));
    } else {
        return Value(operand).Node();
    }
}

template <typename Result, typename L, typename R>
[[nodiscard]] auto Binary(ExpressionType type, const L& left, const R& right)
{
    using Entity = CommonEntityT<L, R>;
    using LeftValue = typename ValueOfExpr<L>::Type;
    using RightValue = typename ValueOfExpr<R>::Type;
    using Value = std::conditional_t<std::is_void_v<Result>, std::conditional_t<IsExprV<L>, LeftValue, RightValue>, Result>;
    return Expr<Entity, Value>(Expression::MakeBinary(
        type, OperandNode<std::conditional_t<IsExprV<L>, void, RightValue>>(left),
        OperandNode<std::conditional_t<IsExprV<R>, void, LeftValue>>(right)));
}

template <typename L, typename R>
concept AnyExpr = IsExprV<L> || IsExprV<R>;

} // namespace detail

template <typename C, typename V>
template <typename R, typename A>
auto Expr<C, V>::Method(const QString& name, const A& argument) const
{
    using Result = Expr<detail::CommonEntityT<Expr, A>, R>;
    return Result(Expression::Call(_node, MethodInfo(name, false, typeid(R)), {detail::OperandNode<V>(argument)}));
}

// Operators: comparisons and logical operators yield truth values, arithmetic and bitwise ones
// the left operand's type. A translator to SQL writes comparisons and logical and bitwise
// operators; it refuses arithmetic.

template <typename L, typename R>
    requires detail::AnyExpr<L, R>
[[nodiscard]] auto operator==(const L& left, const R& right)
{
    return detail::Binary<bool>(ExpressionType::Equal, left, right);
}
template <typename L, typename R>
    requires detail::AnyExpr<L, R>
[[nodiscard]] auto operator!=(const L& left, const R& right)
{
    return detail::Binary<bool>(ExpressionType::NotEqual, left, right);
}
template <typename L, typename R>
    requires detail::AnyExpr<L, R>
[[nodiscard]] auto operator<(const L& left, const R& right)
{
    return detail::Binary<bool>(ExpressionType::LessThan, left, right);
}
template <typename L, typename R>
    requires detail::AnyExpr<L, R>
[[nodiscard]] auto operator<=(const L& left, const R& right)
{
    return detail::Binary<bool>(ExpressionType::LessThanOrEqual, left, right);
}
template <typename L, typename R>
    requires detail::AnyExpr<L, R>
[[nodiscard]] auto operator>(const L& left, const R& right)
{
    return detail::Binary<bool>(ExpressionType::GreaterThan, left, right);
}
template <typename L, typename R>
    requires detail::AnyExpr<L, R>
[[nodiscard]] auto operator>=(const L& left, const R& right)
{
    return detail::Binary<bool>(ExpressionType::GreaterThanOrEqual, left, right);
}
template <typename L, typename R>
    requires detail::AnyExpr<L, R>
[[nodiscard]] auto operator&&(const L& left, const R& right)
{
    return detail::Binary<bool>(ExpressionType::AndAlso, left, right);
}
template <typename L, typename R>
    requires detail::AnyExpr<L, R>
[[nodiscard]] auto operator||(const L& left, const R& right)
{
    return detail::Binary<bool>(ExpressionType::OrElse, left, right);
}
template <typename L, typename R>
    requires detail::AnyExpr<L, R>
[[nodiscard]] auto operator&(const L& left, const R& right)
{
    return detail::Binary<void>(ExpressionType::And, left, right);
}
template <typename L, typename R>
    requires detail::AnyExpr<L, R>
[[nodiscard]] auto operator|(const L& left, const R& right)
{
    return detail::Binary<void>(ExpressionType::Or, left, right);
}
template <typename L, typename R>
    requires detail::AnyExpr<L, R>
[[nodiscard]] auto operator+(const L& left, const R& right)
{
    return detail::Binary<void>(ExpressionType::Add, left, right);
}
template <typename L, typename R>
    requires detail::AnyExpr<L, R>
[[nodiscard]] auto operator-(const L& left, const R& right)
{
    return detail::Binary<void>(ExpressionType::Subtract, left, right);
}
template <typename L, typename R>
    requires detail::AnyExpr<L, R>
[[nodiscard]] auto operator*(const L& left, const R& right)
{
    return detail::Binary<void>(ExpressionType::Multiply, left, right);
}
template <typename L, typename R>
    requires detail::AnyExpr<L, R>
[[nodiscard]] auto operator/(const L& left, const R& right)
{
    return detail::Binary<void>(ExpressionType::Divide, left, right);
}
template <typename L, typename R>
    requires detail::AnyExpr<L, R>
[[nodiscard]] auto operator%(const L& left, const R& right)
{
    return detail::Binary<void>(ExpressionType::Modulo, left, right);
}
template <typename C, typename V>
[[nodiscard]] Expr<C, V> operator!(const Expr<C, V>& operand)
{
    return Expr<C, V>(Expression::Not(operand.Node()));
}
template <typename C, typename V>
[[nodiscard]] Expr<C, V> operator-(const Expr<C, V>& operand)
{
    return Expr<C, V>(Expression::Negate(operand.Node()));
}

// Builders --------------------------------------------------------------------------------------

//! The column of a described member of a record: `Col(&Mould::Name)`. The member must be one
//! of the record's Boost.Describe members (ArgumentException otherwise).
template <typename M, typename C>
[[nodiscard]] Expr<C, M> Col(M C::*member)
{
    static_assert(boost::describe::has_describe_members<C>::value, "Col needs a record described with BOOST_DESCRIBE_STRUCT");
    QString name;
    using Members = boost::describe::describe_members<C, boost::describe::mod_public | boost::describe::mod_inherited>;
    boost::mp11::mp_for_each<Members>([&](auto descriptor) {
        if constexpr (std::is_same_v<std::remove_cv_t<decltype(descriptor.pointer)>, M C::*>) {
            if (name.isNull() && descriptor.pointer == member)
                name = QString::fromUtf8(descriptor.name);
        }
    });
    if (name.isNull())
        throw System::ArgumentException(
            QStringLiteral("The member is not a described member of %1").arg(System::FullTypeName<C>()),
            QStringLiteral("member"));
    return Expr<C, M>(Expression::MakeMemberAccess(Expression::Parameter(typeid(C)),
                                                   MemberInfo::Property(std::move(name), typeid(M))));
}

template <typename T>
Expr<void, detail::ValueTypeOf<T>> Value(const T& value)
{
    using V = detail::ValueTypeOf<T>;
    if constexpr (ExpressionCollection<T>) {
        ExpressionValue captured = ExpressionValue::From(value);
        return Expr<void, V>(Expression::MakeMemberAccess(
            nullptr, MemberInfo::Field(QStringLiteral("value"), typeid(V),
                                       [captured = std::move(captured)](const ExpressionValue&) { return captured; })));
    } else {
        return Expr<void, V>(Expression::Constant(ExpressionValue::From(value), typeid(V)));
    }
}

//! A value read when the statement is built, on the thread that builds it, by calling `read`.
//! Whatever `read` refers to must outlive every query built from the tree.
template <typename F>
[[nodiscard]] auto Late(F read, QString name = QStringLiteral("value"))
{
    using V = std::remove_cvref_t<std::invoke_result_t<F&>>;
    return Expr<void, V>(Expression::MakeMemberAccess(
        nullptr, MemberInfo::Property(std::move(name), typeid(V),
                                      [read = std::move(read)](const ExpressionValue&) mutable {
                                          return ExpressionValue::From(read());
                                      })));
}

//! The operand converted to U.
template <typename U, typename A>
[[nodiscard]] auto Cast(const A& operand)
{
    using Entity = detail::CommonEntityT<A>;
    return Expr<Entity, U>(Expression::Convert(detail::OperandNode<void>(operand), TypeConversion::To<U>()));
}

//! The caller's own like pattern: `Like(Col(&Mould::Name), "A%")`. Its '%' and '_' are wildcards.
template <typename S, typename P>
[[nodiscard]] auto Like(const S& subject, const P& pattern)
{
    using Entity = detail::CommonEntityT<S, P>;
    return Expr<Entity, bool>(Expression::Call(nullptr, MethodInfo(QStringLiteral("Like"), true, typeid(bool)),
                                               {detail::OperandNode<QString>(subject),
                                                detail::OperandNode<QString>(pattern)}));
}

//! Whether the value is one of the values: `In(ids, Col(&Mould::Id))`.
template <typename R, typename A>
[[nodiscard]] auto In(const R& values, const A& value)
{
    return Expr<detail::CommonEntityT<A>, typename detail::ValueOfExpr<A>::Type>(detail::OperandNode<void>(value))
        .In(values);
}

//! A call of a named function: `Fn("abs", Col(&Mould::Level))`; R is its result type. The name
//! must be a plain identifier (ArgumentException otherwise), so it cannot carry other text into
//! a statement.
template <typename R = void, typename... A>
[[nodiscard]] auto Fn(const QString& name, const A&... arguments)
{
    if (!detail::IsPlainIdentifier(name))
        throw System::ArgumentException(QStringLiteral("'%1' is not a plain function name").arg(name),
                                        QStringLiteral("name"));
    using Entity = detail::CommonEntityT<A...>;
    return Expr<Entity, R>(Expression::Call(nullptr, MethodInfo(name, true, typeid(R)),
                                            {detail::OperandNode<void>(arguments)...}));
}

} // namespace Lumivast::Common::Linq::Expressions

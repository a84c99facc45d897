#pragma once

#include "Lumivast.Common/Linq/Expressions/ExpressionValue.h"
#include "Lumivast.Common/Linq/Expressions/Lambda.h"

#include <QCoro/QCoroTask>

#include <stop_token>
#include <utility>

namespace Lumivast::EntityModel::Generics {

//! The smallest and largest value of one property over the entities of T, optionally under a
//! predicate. `Min<TResult>` and `Max<TResult>` read the value as a TResult; no entity (or a
//! null value) gives TResult's default: 0 for numbers, none for an optional.
//!
//! The result type is chosen by the caller, so the overridable operations (MinValue, MaxValue)
//! answer the value untyped and the templates convert it.
template <typename T>
class IEntityAggregateQuery
{
public:
    using PredicateExpr = Common::Linq::Expressions::PredicateExpr<T>;
    using SelectorExpr = Common::Linq::Expressions::SelectorExpr<T>;
    using ExpressionValue = Common::Linq::Expressions::ExpressionValue;

    virtual ~IEntityAggregateQuery() = default;

    //! The smallest value of the selected property over all entities.
    template <typename TResult>
    [[nodiscard]] QCoro::Task<TResult> Min(SelectorExpr propertySelection, std::stop_token cancellationToken = {})
    {
        return As<TResult>(MinValue(std::move(propertySelection), std::move(cancellationToken)));
    }
    //! The smallest value over the entities that satisfy the predicate.
    template <typename TResult>
    [[nodiscard]] QCoro::Task<TResult> Min(SelectorExpr propertySelection, PredicateExpr predicate,
                                           std::stop_token cancellationToken = {})
    {
        return As<TResult>(MinValue(std::move(propertySelection), std::move(predicate), std::move(cancellationToken)));
    }
    //! The largest value of the selected property over all entities.
    template <typename TResult>
    [[nodiscard]] QCoro::Task<TResult> Max(SelectorExpr propertySelection, std::stop_token cancellationToken = {})
    {
        return As<TResult>(MaxValue(std::move(propertySelection), std::move(cancellationToken)));
    }
    //! The largest value over the entities that satisfy the predicate.
    template <typename TResult>
    [[nodiscard]] QCoro::Task<TResult> Max(SelectorExpr propertySelection, PredicateExpr predicate,
                                           std::stop_token cancellationToken = {})
    {
        return As<TResult>(MaxValue(std::move(propertySelection), std::move(predicate), std::move(cancellationToken)));
    }

    [[nodiscard]] virtual QCoro::Task<ExpressionValue> MinValue(SelectorExpr propertySelection,
                                                                std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<ExpressionValue> MinValue(SelectorExpr propertySelection, PredicateExpr predicate,
                                                                std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<ExpressionValue> MaxValue(SelectorExpr propertySelection,
                                                                std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<ExpressionValue> MaxValue(SelectorExpr propertySelection, PredicateExpr predicate,
                                                                std::stop_token cancellationToken) = 0;

private:
    // Static, so the conversion does not need this object once the value is being read.
    template <typename TResult>
    static QCoro::Task<TResult> As(QCoro::Task<ExpressionValue> value)
    {
        const ExpressionValue read = co_await std::move(value);
        co_return read.template To<TResult>();
    }
};

} // namespace Lumivast::EntityModel::Generics

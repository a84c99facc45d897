/*
 * Answers the minimum or maximum of a property for callers that hold plain expressions instead of
 * typed lambdas. Min and Max pass their arguments to the matching virtual MinValue or MaxValue,
 * and As awaits that untyped result and converts it to the type the caller named. Implementers
 * override only the four value operations; the conversion is shared.
 */
#pragma once

#include "Lumivast.Common/Linq/Expressions/Expression.h"
#include "Lumivast.Common/Linq/Expressions/ExpressionValue.h"

#include <QCoro/QCoroTask>

#include <stop_token>
#include <utility>

namespace Lumivast::EntityModel {

//! The untyped twin of Generics::IEntityAggregateQuery: the property selection and the
//! predicate are plain expressions, which must be lambdas over the entity type.
class IEntityAggregateQuery
{
public:
    using ExpressionPtr = Common::Linq::Expressions::ExpressionPtr;
    using ExpressionValue = Common::Linq::Expressions::ExpressionValue;

    virtual ~IEntityAggregateQuery() = default;

    // TResult appears in no parameter, so it can't be deduced and must be written out, as in
    // Min<std::int32_t>(selection).
    template <typename TResult>
    [[nodiscard]] QCoro::Task<TResult> Min(ExpressionPtr propertySelection, std::stop_token cancellationToken = {})
    {
        return As<TResult>(MinValue(std::move(propertySelection), std::move(cancellationToken)));
    }
    // Selection and predicate have the same type here, so the compiler accepts them in either
    // order; the selection must come first.
    template <typename TResult>
    [[nodiscard]] QCoro::Task<TResult> Min(ExpressionPtr propertySelection, ExpressionPtr predicate,
                                           std::stop_token cancellationToken = {})
    {
        return As<TResult>(MinValue(std::move(propertySelection), std::move(predicate), std::move(cancellationToken)));
    }
    template <typename TResult>
    [[nodiscard]] QCoro::Task<TResult> Max(ExpressionPtr propertySelection, std::stop_token cancellationToken = {})
    {
        return As<TResult>(MaxValue(std::move(propertySelection), std::move(cancellationToken)));
    }
    template <typename TResult>
    [[nodiscard]] QCoro::Task<TResult> Max(ExpressionPtr propertySelection, ExpressionPtr predicate,
                                           std::stop_token cancellationToken = {})
    {
        // MaxValue is called here, before As is entered, so this object is needed for that call
        // but not for the conversion that follows.
        return As<TResult>(MaxValue(std::move(propertySelection), std::move(predicate), std::move(cancellationToken)));
    }

    // Member templates can't be virtual, so the overridable operations return one fixed value
    // type. They have no default token; Min and Max supply it.
    [[nodiscard]] virtual QCoro::Task<ExpressionValue> MinValue(ExpressionPtr propertySelection,
                                                                std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<ExpressionValue> MinValue(ExpressionPtr propertySelection, ExpressionPtr predicate,
                                                                std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<ExpressionValue> MaxValue(ExpressionPtr propertySelection,
                                                                std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<ExpressionValue> MaxValue(ExpressionPtr propertySelection, ExpressionPtr predicate,
                                                                std::stop_token cancellationToken) = 0;

private:
    // The task is taken by value so that it lives in the coroutine's own frame; a reference could
    // dangle once the caller's temporary is gone.
    template <typename TResult>
    static QCoro::Task<TResult> As(QCoro::Task<ExpressionValue> value)
    {
        // If the query failed, its exception is rethrown here and reaches whoever awaits Min or
        // Max, with no conversion attempted.
        const ExpressionValue read = co_await std::move(value);
        co_return read.template To<TResult>();
    }
};

} // namespace Lumivast::EntityModel

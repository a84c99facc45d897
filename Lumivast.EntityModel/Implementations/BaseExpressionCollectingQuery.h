#pragma once

#include "Lumivast.ContentModel/Querying/SortDirection.h"
#include "Lumivast.EntityModel/Generics/IEntityQuery.h"

#include <cstdint>
#include <memory>
#include <stop_token>
#include <utility>
#include <vector>

namespace Lumivast::EntityModel::Implementations {

//! A query that only collects its parts (conditions, sort keys with their directions, offset
//! and limit) for a subclass to run. Every composing operation clones the query through
//! NewInstance and changes the clone. Not synchronised; its instances are never changed after
//! they are handed out.
template <typename T>
class BaseExpressionCollectingQuery : public Generics::IEntityQuery<T>
{
public:
    using typename Generics::IEntityQuery<T>::PredicateExpr;
    using typename Generics::IEntityQuery<T>::OrderExpr;
    using typename Generics::IEntityQuery<T>::EntityList;
    using Order = std::pair<OrderExpr, ContentModel::Querying::SortDirection>;

    //! Entities skipped; 0 unless Skip was called.
    [[nodiscard]] std::int32_t Offset() const noexcept { return _offset; }
    //! The entity limit; 0 unless Take was called.
    [[nodiscard]] std::int32_t Limit() const noexcept { return _limit; }
    [[nodiscard]] const std::vector<PredicateExpr>& WhereExpressions() const noexcept { return _where; }
    [[nodiscard]] const std::vector<Order>& Orders() const noexcept { return _orders; }

    [[nodiscard]] std::shared_ptr<Generics::IEntityQuery<T>> Where(PredicateExpr predicate) override
    {
        auto clone = Clone();
        clone->_where.push_back(std::move(predicate));
        return clone;
    }
    [[nodiscard]] std::shared_ptr<Generics::IEntityQuery<T>> Skip(std::int32_t n) override
    {
        auto clone = Clone();
        clone->_offset = n;
        return clone;
    }
    [[nodiscard]] std::shared_ptr<Generics::IEntityQuery<T>> Take(std::int32_t n) override
    {
        auto clone = Clone();
        clone->_limit = n;
        return clone;
    }
    [[nodiscard]] std::shared_ptr<Generics::IEntityQuery<T>> OrderBy(OrderExpr orderExpression) override
    {
        return OrderBy(std::move(orderExpression), ContentModel::Querying::SortDirection::Ascending);
    }
    [[nodiscard]] std::shared_ptr<Generics::IEntityQuery<T>> OrderByDescending(OrderExpr orderExpression) override
    {
        return OrderBy(std::move(orderExpression), ContentModel::Querying::SortDirection::Descending);
    }
    //! A clone with the sort key appended in the given direction.
    [[nodiscard]] std::shared_ptr<BaseExpressionCollectingQuery> OrderBy(OrderExpr orderExpression,
                                                                         ContentModel::Querying::SortDirection direction)
    {
        auto clone = Clone();
        clone->_orders.emplace_back(std::move(orderExpression), direction);
        return clone;
    }
    [[nodiscard]] QCoro::Task<EntityList> Fetch() override { return Fetch(std::stop_token()); }
    [[nodiscard]] QCoro::Task<EntityList> Fetch(std::stop_token cancellationToken) override = 0;

    //! A new query of the concrete class with the same parts.
    [[nodiscard]] std::shared_ptr<BaseExpressionCollectingQuery> Clone()
    {
        std::shared_ptr<BaseExpressionCollectingQuery> clone = NewInstance();
        clone->_offset = _offset;
        clone->_limit = _limit;
        clone->_where = _where;
        clone->_orders = _orders;
        return clone;
    }

protected:
    //! An empty query of the concrete class.
    [[nodiscard]] virtual std::shared_ptr<BaseExpressionCollectingQuery> NewInstance() = 0;

private:
    std::int32_t _offset = 0;
    std::int32_t _limit = 0;
    std::vector<PredicateExpr> _where;
    std::vector<Order> _orders;
};

} // namespace Lumivast::EntityModel::Implementations

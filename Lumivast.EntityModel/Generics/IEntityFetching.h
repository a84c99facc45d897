#pragma once

#include "Lumivast.Common/Linq/Expressions/Lambda.h"
#include "Lumivast.ContentModel/IAsyncCountable.h"
#include "Lumivast.EntityModel/Generics/IEntityAggregateQuery.h"
#include "Lumivast.EntityModel/Generics/IEntityQuery.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

namespace Lumivast::EntityModel::Generics {

//! Reading the entities of T: counts, fetches by predicate with an optional limit and offset
//! (at most `limit` entities after skipping `offset`), single fetches, and the composable and
//! aggregate queries over all entities. `Count()` counts all entities.
template <typename T>
class IEntityFetching : public virtual ContentModel::IAsyncCountable
{
public:
    using ContentModel::IAsyncCountable::Count;
    using PredicateExpr = Common::Linq::Expressions::PredicateExpr<T>;
    using EntityList = std::vector<std::shared_ptr<T>>;

    //! The number of entities that satisfy the predicate.
    [[nodiscard]] virtual QCoro::Task<std::int32_t> Count(PredicateExpr predicate) = 0;
    [[nodiscard]] virtual QCoro::Task<EntityList> Fetch(PredicateExpr predicate) = 0;
    [[nodiscard]] virtual QCoro::Task<EntityList> Fetch(PredicateExpr predicate, std::int32_t limit) = 0;
    [[nodiscard]] virtual QCoro::Task<EntityList> Fetch(PredicateExpr predicate, std::int32_t limit, std::int32_t offset) = 0;
    [[nodiscard]] virtual QCoro::Task<EntityList> Fetch(PredicateExpr predicate, std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<EntityList> Fetch(PredicateExpr predicate, std::int32_t limit,
                                                        std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<EntityList> Fetch(PredicateExpr predicate, std::int32_t limit, std::int32_t offset,
                                                        std::stop_token cancellationToken) = 0;
    //! One entity that satisfies the predicate, or null when none does.
    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<T>> FetchOne(PredicateExpr predicate) = 0;
    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<T>> FetchOne(PredicateExpr predicate,
                                                                   std::stop_token cancellationToken) = 0;
    //! A query over all entities, from which narrower ones are composed.
    [[nodiscard]] virtual std::shared_ptr<IEntityQuery<T>> Query() = 0;
    [[nodiscard]] virtual std::shared_ptr<IEntityAggregateQuery<T>> AggregateQuery() = 0;
};

} // namespace Lumivast::EntityModel::Generics

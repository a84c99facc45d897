#pragma once

#include "Lumivast.Common/Linq/Expressions/Expression.h"
#include "Lumivast.ContentModel/IAsyncCountable.h"
#include "Lumivast.EntityModel/EntityObject.h"
#include "Lumivast.EntityModel/IEntityAggregateQuery.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

namespace Lumivast::EntityModel {

//! The untyped twin of Generics::IEntityFetching: entities as EntityObject, predicates as plain
//! expressions (lambdas over the entity type). It has no composable query. Its aggregate query
//! is NonGenericAggregateQuery, because a class that implements both twins cannot have two
//! AggregateQuery() that differ only in their result.
class IEntityFetching : public virtual ContentModel::IAsyncCountable
{
public:
    using ContentModel::IAsyncCountable::Count;
    using ExpressionPtr = Common::Linq::Expressions::ExpressionPtr;
    using ObjectList = std::vector<EntityObject>;

    [[nodiscard]] virtual QCoro::Task<std::int32_t> Count(ExpressionPtr predicate) = 0;
    [[nodiscard]] virtual QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate) = 0;
    [[nodiscard]] virtual QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate, std::int32_t limit) = 0;
    [[nodiscard]] virtual QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate, std::int32_t limit, std::int32_t offset) = 0;
    [[nodiscard]] virtual QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate, std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate, std::int32_t limit,
                                                        std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate, std::int32_t limit, std::int32_t offset,
                                                        std::stop_token cancellationToken) = 0;
    //! One entity that satisfies the predicate, or none.
    [[nodiscard]] virtual QCoro::Task<EntityObject> FetchOne(ExpressionPtr predicate) = 0;
    [[nodiscard]] virtual QCoro::Task<EntityObject> FetchOne(ExpressionPtr predicate, std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual std::shared_ptr<IEntityAggregateQuery> NonGenericAggregateQuery() = 0;
};

} // namespace Lumivast::EntityModel

#pragma once

#include "Lumivast.Common/Linq/Expressions/Lambda.h"
#include "Lumivast.ContentModel/IAsyncCountable.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

namespace Lumivast::EntityModel::Generics {

//! An immutable description of one select over the entities of T: every composing operation
//! answers a new query and leaves this one unchanged. `Count()` counts the entities the query's
//! conditions select.
template <typename T>
class IEntityQuery : public virtual ContentModel::IAsyncCountable
{
public:
    using PredicateExpr = Common::Linq::Expressions::PredicateExpr<T>;
    //! A sort key: a selector of one of T's columns, of any type.
    using OrderExpr = Common::Linq::Expressions::SelectorExpr<T>;
    using EntityList = std::vector<std::shared_ptr<T>>;

    //! Adds a condition; conditions combine with a logical and.
    [[nodiscard]] virtual std::shared_ptr<IEntityQuery> Where(PredicateExpr predicate) = 0;
    //! Skips the first n entities of the result.
    [[nodiscard]] virtual std::shared_ptr<IEntityQuery> Skip(std::int32_t n) = 0;
    //! Limits the result to n entities.
    [[nodiscard]] virtual std::shared_ptr<IEntityQuery> Take(std::int32_t n) = 0;
    //! Adds an ascending sort key behind those present.
    [[nodiscard]] virtual std::shared_ptr<IEntityQuery> OrderBy(OrderExpr orderExpression) = 0;
    //! Adds a descending sort key behind those present.
    [[nodiscard]] virtual std::shared_ptr<IEntityQuery> OrderByDescending(OrderExpr orderExpression) = 0;
    //! The selected entities.
    [[nodiscard]] virtual QCoro::Task<EntityList> Fetch() = 0;
    [[nodiscard]] virtual QCoro::Task<EntityList> Fetch(std::stop_token cancellationToken) = 0;
};

} // namespace Lumivast::EntityModel::Generics

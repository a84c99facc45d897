#pragma once

#include "Lumivast.Common/Linq/Expressions/Lambda.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

namespace Lumivast::EntityModel::Generics {

//! Deletes of entities of T: one, a list, or every entity that satisfies a predicate.
template <typename T>
class IEntityDeleting
{
public:
    using PredicateExpr = Common::Linq::Expressions::PredicateExpr<T>;
    using EntityList = std::vector<std::shared_ptr<T>>;

    virtual ~IEntityDeleting() = default;

    //! True when the entity was deleted.
    [[nodiscard]] virtual QCoro::Task<bool> Delete(std::shared_ptr<T> entity) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> Delete(std::shared_ptr<T> entity, std::stop_token cancellationToken) = 0;
    //! The entities deleted.
    [[nodiscard]] virtual QCoro::Task<EntityList> Delete(EntityList entities) = 0;
    [[nodiscard]] virtual QCoro::Task<EntityList> Delete(EntityList entities, std::stop_token cancellationToken) = 0;
    //! The number of entities deleted.
    [[nodiscard]] virtual QCoro::Task<std::int32_t> Delete(PredicateExpr predicate) = 0;
    [[nodiscard]] virtual QCoro::Task<std::int32_t> Delete(PredicateExpr predicate, std::stop_token cancellationToken) = 0;
};

} // namespace Lumivast::EntityModel::Generics

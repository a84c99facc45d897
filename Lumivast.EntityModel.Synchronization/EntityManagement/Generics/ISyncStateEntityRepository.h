#pragma once

#include "Lumivast.EntityModel.Synchronization/EntityManagement/ISyncStateEntityRepository.h"

#include "Lumivast.EntityModel/Generics/IEntityQuery.h"
#include "Lumivast.EntityModel/Generics/IEntityRepository.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <stop_token>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::EntityManagement::Generics {

//! The repository through which the application writes and reads synchronised rows of T: every
//! write sets the row state that tells the next synchronisation what to upload, and every read
//! hides the rows that wait for their deletion on the server (and rows without a state).
template <typename T>
class ISyncStateEntityRepository : public EntityManagement::ISyncStateEntityRepository
{
public:
    using EntityPtr = std::shared_ptr<T>;
    using EntityList = std::vector<std::shared_ptr<T>>;
    using PredicateExpr = typename EntityModel::Generics::IEntityRepository<T>::PredicateExpr;

    //! The wrapped plain repository: the whole table, without any status handling.
    [[nodiscard]] virtual std::shared_ptr<EntityModel::Generics::IEntityRepository<T>> Repository() const = 0;

    [[nodiscard]] virtual QCoro::Task<bool> Insert(EntityPtr synchronizable, std::stop_token token = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> Insert(EntityList synchronizables, std::stop_token token = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> Update(EntityPtr synchronizable, std::stop_token token = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> Update(EntityList synchronizables, std::stop_token token = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> Delete(EntityPtr synchronizable, std::stop_token token = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> Delete(EntityList synchronizables, std::stop_token token = {}) = 0;

    [[nodiscard]] virtual QCoro::Task<EntityPtr> FetchOne(PredicateExpr predicate) = 0;
    [[nodiscard]] virtual QCoro::Task<EntityList> Fetch() = 0;
    [[nodiscard]] virtual QCoro::Task<EntityList> Fetch(PredicateExpr predicate) = 0;
    //! The plain query with the deletion filter applied; callers add conditions, order and limits.
    [[nodiscard]] virtual std::shared_ptr<EntityModel::Generics::IEntityQuery<T>> Query() = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::EntityManagement::Generics

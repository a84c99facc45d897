#pragma once

#include <QCoro/QCoroTask>

#include <memory>
#include <stop_token>
#include <vector>

namespace Lumivast::EntityModel::Generics {

//! Inserts of entities of T, one or a list at a time.
template <typename T>
class IEntityInserting
{
public:
    using EntityList = std::vector<std::shared_ptr<T>>;

    virtual ~IEntityInserting() = default;

    //! True when the entity was written.
    [[nodiscard]] virtual QCoro::Task<bool> Insert(std::shared_ptr<T> entity) = 0;
    //! The entities written.
    [[nodiscard]] virtual QCoro::Task<EntityList> Insert(EntityList entities) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> Insert(std::shared_ptr<T> entity, std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<EntityList> Insert(EntityList entities, std::stop_token cancellationToken) = 0;
};

} // namespace Lumivast::EntityModel::Generics

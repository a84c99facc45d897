#pragma once

#include <QCoro/QCoroTask>

#include <memory>
#include <stop_token>
#include <vector>

namespace Lumivast::EntityModel::Generics {

//! Updates of entities of T, one or a list at a time.
template <typename T>
class IEntityUpdating
{
public:
    using EntityList = std::vector<std::shared_ptr<T>>;

    virtual ~IEntityUpdating() = default;

    //! True when the entity was updated.
    [[nodiscard]] virtual QCoro::Task<bool> Update(std::shared_ptr<T> entity) = 0;
    //! The entities updated.
    [[nodiscard]] virtual QCoro::Task<EntityList> Update(EntityList entities) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> Update(std::shared_ptr<T> entity, std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<EntityList> Update(EntityList entities, std::stop_token cancellationToken) = 0;
};

} // namespace Lumivast::EntityModel::Generics

/*
 * Declares asynchronous updating for callers that hold entities as EntityObject; the argument
 * picks the overload, a single entity answering a bool and a list answering a list, and a stop
 * token may go with either.
 */
#pragma once

#include "Lumivast.EntityModel/EntityObject.h"

#include <QCoro/QCoroTask>

#include <stop_token>
#include <vector>

namespace Lumivast::EntityModel {

//! The untyped twin of Generics::IEntityUpdating.
class IEntityUpdating
{
public:
    using ObjectList = std::vector<EntityObject>;

    virtual ~IEntityUpdating() = default;

    [[nodiscard]] virtual QCoro::Task<bool> Update(EntityObject entity) = 0;
    [[nodiscard]] virtual QCoro::Task<ObjectList> Update(ObjectList entities) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> Update(EntityObject entity, std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<ObjectList> Update(ObjectList entities, std::stop_token cancellationToken) = 0;
};

} // namespace Lumivast::EntityModel

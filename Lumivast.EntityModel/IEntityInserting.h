/*
 * Declares how entities held as EntityObject are inserted: an implementer supplies four pure
 * virtual overloads, chosen by argument, where one entity gives a task of bool and a list gives a
 * task of a list.
 */
#pragma once

#include "Lumivast.EntityModel/EntityObject.h"

#include <QCoro/QCoroTask>

#include <stop_token>
#include <vector>

namespace Lumivast::EntityModel {

//! The untyped twin of Generics::IEntityInserting.
class IEntityInserting
{
public:
    using ObjectList = std::vector<EntityObject>;

    virtual ~IEntityInserting() = default;

    [[nodiscard]] virtual QCoro::Task<bool> Insert(EntityObject entity) = 0;
    [[nodiscard]] virtual QCoro::Task<ObjectList> Insert(ObjectList entities) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> Insert(EntityObject entity, std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<ObjectList> Insert(ObjectList entities, std::stop_token cancellationToken) = 0;
};

} // namespace Lumivast::EntityModel

/*
 * Declares the asynchronous delete operations for entities whose type is known only at run time: a
 * call for one entity yields a bool, a call for a list yields a list, each with or without a stop
 * token.
 */
#pragma once

#include "Lumivast.EntityModel/EntityObject.h"

#include <QCoro/QCoroTask>

#include <stop_token>
#include <vector>

namespace Lumivast::EntityModel {

//! The untyped twin of Generics::IEntityDeleting, without the delete by predicate.
class IEntityDeleting
{
public:
    using ObjectList = std::vector<EntityObject>;

    virtual ~IEntityDeleting() = default;

    [[nodiscard]] virtual QCoro::Task<bool> Delete(EntityObject entity) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> Delete(EntityObject entity, std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<ObjectList> Delete(ObjectList entities) = 0;
    [[nodiscard]] virtual QCoro::Task<ObjectList> Delete(ObjectList entities, std::stop_token cancellationToken) = 0;
};

} // namespace Lumivast::EntityModel

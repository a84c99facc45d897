#pragma once

#include "Lumivast.Common.Sqlite/Database/RecordType.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.EntityModel/Implementations/EntityManager.h"

#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Synchronization {

//! The registry of the synchronised record types, as the databases of the engine see it: the
//! tables of a user database and the entity managers over its connections. The registry itself
//! (definitions with path and direction, remote adapters, step builders) implements the rest.
class IAppEntityDefinition
{
public:
    virtual ~IAppEntityDefinition() = default;

    //! The record type of every registered definition, in registration order.
    [[nodiscard]] virtual std::vector<Common::Sqlite::Database::RecordType> EntityTypes() const = 0;
    //! A new entity manager over the connection: one repository per registered type, plus the
    //! repository of the user row. ArgumentNullException for a null connection.
    [[nodiscard]] virtual std::shared_ptr<EntityModel::Implementations::EntityManager>
    CreateEntityManager(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection) const = 0;
};

} // namespace Lumivast::EntityModel::Synchronization

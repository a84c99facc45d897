#pragma once

#include "Lumivast.Common.Sqlite/ISchemaManager.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Database {

//! The schemas of the engine's two kinds of database.
class IAppSchemaManager
{
public:
    virtual ~IAppSchemaManager() = default;

    [[nodiscard]] virtual std::shared_ptr<Common::Sqlite::ISchemaManager> MainManager() const = 0;
    [[nodiscard]] virtual std::shared_ptr<Common::Sqlite::ISchemaManager> UserManager() const = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database

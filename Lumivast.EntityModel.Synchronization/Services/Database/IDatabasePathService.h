#pragma once

#include "Lumivast.Common.Sqlite/Configurations/IDatabaseConfiguration.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Database {

//! Where the databases live; the application supplies it.
class IDatabasePathService
{
public:
    virtual ~IDatabasePathService() = default;

    //! Prepares the database folder and answers the configuration over it. The engine calls it
    //! once per database service.
    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<Common::Sqlite::Configurations::IDatabaseConfiguration>>
    SetupDatabaseMainPath() = 0;
    //! The folder's path; the engine does not call it.
    [[nodiscard]] virtual QString GetDatabasePath() const = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database

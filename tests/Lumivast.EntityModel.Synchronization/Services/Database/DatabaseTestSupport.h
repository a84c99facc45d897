#pragma once

// The database service's collaborators as the application supplies them, over a temporary folder.

#include "Lumivast.EntityModel.Synchronization/Services/Database/AppSchemaManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/IDatabasePathService.h"
#include "tests/Lumivast.EntityModel.Synchronization/TestEntityDefinition.h"

#include "Lumivast.Common.Sqlite/Configurations/DatabaseConfiguration.h"

#include <atomic>
#include <functional>
#include <stdexcept>

namespace Lumivast::EntityModel::Synchronization::Tests {

class FolderPathService : public Services::Database::IDatabasePathService
{
public:
    explicit FolderPathService(QString folder, bool fail = false) : _folder(std::move(folder)), _fail(fail) {}

    QCoro::Task<std::shared_ptr<Common::Sqlite::Configurations::IDatabaseConfiguration>> SetupDatabaseMainPath() override
    {
        ++Calls;
        if (_fail)
            throw std::runtime_error("no database folder");
        co_return std::make_shared<Common::Sqlite::Configurations::DatabaseConfiguration>(_folder);
    }
    QString GetDatabasePath() const override { return _folder; }

    std::atomic<int> Calls{0};

private:
    QString _folder;
    bool _fail;
};

//! The engine's schemas, calling a hook whenever the user schema is asked for (that is, while a
//! user database is being opened).
class HookedSchemaManager : public Services::Database::AppSchemaManager
{
public:
    HookedSchemaManager() : AppSchemaManager(std::make_shared<TestEntityDefinition>()) {}

    std::function<void()> OnUserManager;

    std::shared_ptr<Common::Sqlite::ISchemaManager> UserManager() const override
    {
        if (OnUserManager)
            OnUserManager();
        return AppSchemaManager::UserManager();
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Tests

#pragma once

#include "Ostrel_ServiceApp.Desktop/Services/LocalFolders.h"

#include "Lumivast.EntityModel.Synchronization/Services/Database/IDatabasePathService.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace Ostrel_ServiceApp::Desktop::Services {

//! The database folder "Database" of the local data folder. With `dropDatabaseOnAppStart` every
//! item of the folder is removed when the engine sets it up (the application registers it unset).
class DesktopDatabasePathService : public Lumivast::EntityModel::Synchronization::Services::Database::IDatabasePathService
{
public:
    DesktopDatabasePathService(LocalFolders folders, bool dropDatabaseOnAppStart);

    //! Opens or creates the folder (emptied first with the flag) and returns the configuration
    //! over its full path. Fails with IOException when the folder cannot be created or emptied.
    [[nodiscard]] QCoro::Task<std::shared_ptr<Lumivast::Common::Sqlite::Configurations::IDatabaseConfiguration>>
    SetupDatabaseMainPath() override;
    //! The folder's path; the folder is neither opened nor created.
    [[nodiscard]] QString GetDatabasePath() const override;

private:
    const LocalFolders _folders;
    const bool _dropDatabaseOnAppStart;
};

} // namespace Ostrel_ServiceApp::Desktop::Services

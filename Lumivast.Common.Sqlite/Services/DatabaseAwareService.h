#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"
#include "Lumivast.Common.Sqlite/Services/IDatabaseConnectionService.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <memory>

namespace Lumivast::Common::Sqlite::Services {

//! The older form of DatabaseAware, over the whole connection service.
class [[deprecated("Derive from DatabaseAware over an IDatabaseProvider")]] DatabaseAwareService
{
public:
    //! ArgumentNullException("connectionService") for null.
    explicit DatabaseAwareService(std::shared_ptr<IDatabaseConnectionService> connectionService)
        : _connectionService(std::move(connectionService))
    {
        if (!_connectionService)
            throw System::ArgumentNullException(QStringLiteral("connectionService"));
    }
    virtual ~DatabaseAwareService() = default;

    [[nodiscard]] const std::shared_ptr<IDatabaseConnectionService>& ConnectionService() const noexcept
    {
        return _connectionService;
    }
    //! The service's main connection, or null while it is not set up.
    [[nodiscard]] std::shared_ptr<Database::SQLiteAsyncConnectionExt> MainConnection() const
    {
        return _connectionService->MainConnection();
    }
    //! The connection-with-lock of the main connection, or null while it is not set up.
    [[nodiscard]] std::shared_ptr<Database::SQLiteConnectionWithLock> SynchronousMainConnection() const
    {
        const auto connection = MainConnection();
        return connection ? connection->SynchronousConnection() : nullptr;
    }

private:
    std::shared_ptr<IDatabaseConnectionService> _connectionService;
};

} // namespace Lumivast::Common::Sqlite::Services

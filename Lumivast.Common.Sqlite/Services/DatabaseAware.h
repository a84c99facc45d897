#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"
#include "Lumivast.Common.Sqlite/IDatabaseProvider.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <memory>

namespace Lumivast::Common::Sqlite::Services {

//! A base for objects that work on the main connection of a provider, asked anew on every use.
class DatabaseAware
{
public:
    //! ArgumentNullException("connectionProvider") for null.
    explicit DatabaseAware(std::shared_ptr<IDatabaseProvider> connectionProvider)
        : _connectionProvider(std::move(connectionProvider))
    {
        if (!_connectionProvider)
            throw System::ArgumentNullException(QStringLiteral("connectionProvider"));
    }
    virtual ~DatabaseAware() = default;

    [[nodiscard]] const std::shared_ptr<IDatabaseProvider>& ConnectionProvider() const noexcept
    {
        return _connectionProvider;
    }
    //! The provider's main connection, or null while it is not set up.
    [[nodiscard]] std::shared_ptr<Database::SQLiteAsyncConnectionExt> MainConnection() const
    {
        return _connectionProvider->MainConnection();
    }
    //! The connection-with-lock of the main connection, or null while it is not set up.
    [[nodiscard]] std::shared_ptr<Database::SQLiteConnectionWithLock> SynchronousMainConnection() const
    {
        const auto connection = MainConnection();
        return connection ? connection->SynchronousConnection() : nullptr;
    }

private:
    std::shared_ptr<IDatabaseProvider> _connectionProvider;
};

} // namespace Lumivast::Common::Sqlite::Services

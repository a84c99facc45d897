#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnection.h"

namespace Lumivast::Common::Sqlite::Database {

//! The connection object the system hands out: the asynchronous connection plus synchronous
//! helpers. TableExists takes the connection's lock for its one read, so call it where a short
//! wait is acceptable, never from a coroutine that holds the lock.
class SQLiteAsyncConnectionExt : public SQLiteAsyncConnection
{
public:
    static inline const QString TableExistenceQuery =
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?");

    explicit SQLiteAsyncConnectionExt(std::shared_ptr<SQLiteConnectionWithLock> connection);

    //! The wrapped connection-with-lock, for locked blocks of mapper operations.
    [[nodiscard]] const std::shared_ptr<SQLiteConnectionWithLock>& SynchronousConnection() const noexcept
    {
        return GetConnection();
    }

    template <typename T>
    [[nodiscard]] std::shared_ptr<const TableMapping> GetMapping() const
    {
        return TableMapping::Get<T>();
    }
    [[nodiscard]] std::shared_ptr<const TableMapping> GetMapping(const RecordType& type,
                                                                 CreateFlags createFlags = CreateFlag::None) const
    {
        return type.Mapping(createFlags);
    }

    template <typename T>
    [[nodiscard]] bool TableExists() const
    {
        return TableExists(RecordType::Of<T>());
    }
    //! Whether the mapped table of the type (its annotated name, if any) exists.
    [[nodiscard]] bool TableExists(const RecordType& type) const;
};

} // namespace Lumivast::Common::Sqlite::Database

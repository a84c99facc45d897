#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.EntityModel.Synchronization/IVersionStorage.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! Keeps one version per record type in the table VersionStorageModel, on the connection it is
//! given (the run passes the user's synchronisation connection). The token is not used: each
//! read and write is one short statement.
class TableVersionStorage final : public IVersionStorage
{
public:
    explicit TableVersionStorage(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection);

    using IVersionStorage::GetCurrentMaxVersion;
    using IVersionStorage::SetCurrentMaxVersion;

    //! 0 when the type has no row.
    [[nodiscard]] QCoro::Task<qint64> GetCurrentMaxVersion(const std::type_info& type,
                                                           std::stop_token cancellationToken) override;
    //! Replaces or creates the type's row.
    [[nodiscard]] QCoro::Task<void> SetCurrentMaxVersion(const std::type_info& type, qint64 version,
                                                         std::stop_token cancellationToken) override;

private:
    const std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> _connection;
    const QString _selectQuery;
    const QString _insertQuery;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

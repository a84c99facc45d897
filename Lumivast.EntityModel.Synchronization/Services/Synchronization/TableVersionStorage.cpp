/*
 * Maps a record type to one row of a version table and reads or overwrites that row through a
 * shared SQLite connection. Both SQL texts are built once in the constructor, and both methods
 * derive the row key with the same GetTypeId call, so a read finds what an earlier write stored.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/TableVersionStorage.h"

#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/TypeName.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/VersionStorageModel.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

namespace {

using Models::Database::VersionStorageModel;

QString TableName()
{
    return Common::Sqlite::Database::SqlIdentifier::Quote(QStringLiteral("VersionStorageModel"));
}

} // namespace

// The replace statement names no columns, so its two values must match the table's column order:
// type id first, version second.
TableVersionStorage::TableVersionStorage(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection)
    : _connection(Common::SimpleContracts::NotNull(std::move(connection)))
    , _selectQuery(QStringLiteral("select Version from ") + TableName() + QStringLiteral(" where TypeName = ?"))
    , _insertQuery(QStringLiteral("replace into ") + TableName() + QStringLiteral(" values (?,?)"))
{
}

QCoro::Task<qint64> TableVersionStorage::GetCurrentMaxVersion(const std::type_info& type, std::stop_token)
{
    return _connection->ExecuteScalarAsync<qint64>(_selectQuery, {VersionStorageModel::GetTypeId(type)});
}

QCoro::Task<void> TableVersionStorage::SetCurrentMaxVersion(const std::type_info& type, qint64 version, std::stop_token)
{
    // The statement's int result is awaited and dropped, since callers get no value; a failure
    // still reaches them through the await.
    QCoro::Task<int> written = _connection->ExecuteAsync(_insertQuery, {VersionStorageModel::GetTypeId(type), version});
    co_await std::move(written);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization/EntityManagement/UnsettledDeletions.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/IdentityGuided/IEntityIdentityFetcher.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncTuning.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::EntityIdentityFetcher {

//! The identities of every local row of T, whatever its status: one query of the two columns.
//! They include the rows deleted here whose deletion the server has not settled, once no create
//! sent before the deletion can land anymore (SyncTuning::UnsettledDeletionLifetime), with a
//! version no server row has: the repair asks the server for each like for any local row the
//! snapshot lacks, and its answer (404, or the row deleted) settles the deletion, or the row it
//! finds live becomes a deletion again (see EntityManagement::UnsettledDeletions).
template <typename T>
class LocalEntityIdentityFetcher final : public Implementations::IdentityGuided::IEntityIdentityFetcher<T>
{
public:
    //! ArgumentNullException("userConnection") for none.
    explicit LocalEntityIdentityFetcher(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> userConnection)
        : _connection(RequireConnection(std::move(userConnection)))
        , _unsettled(_connection)
    {
    }

    [[nodiscard]] QCoro::Task<std::vector<EntityIdentity>> FetchAllEntityIdentities(std::stop_token) override
    {
        using Common::Sqlite::Database::SqlIdentifier;
        const auto mapping = Common::Sqlite::Database::TableMapping::Get<T>();
        const auto* id = mapping->FindColumnWithPropertyName(QStringLiteral("Id"));
        const auto* version = mapping->FindColumnWithPropertyName(QStringLiteral("Version"));
        if (!id || !version)
            throw Common::System::NotSupportedException(
                QStringLiteral("%1 has no Id or Version column.").arg(mapping->MappedTypeName()));
        QCoro::Task<void> ensured = _unsettled.EnsureTables();
        co_await std::move(ensured);
        auto [expired, args] = EntityManagement::UnsettledDeletions::ExpiredIdentities<T>(
            Common::System::DateTime::UtcNow() - Common::System::TimeSpan(SyncTuning::UnsettledDeletionLifetime));
        // The names come from the record's mapping, not from outside; quoted all the same.
        QString sql = QStringLiteral("select ") + SqlIdentifier::Quote(id->Name()) + QStringLiteral(" as Id, ")
            + SqlIdentifier::Quote(version->Name()) + QStringLiteral(" as Version from ")
            + SqlIdentifier::Quote(mapping->TableName()) + QStringLiteral(" union all ") + expired;
        QCoro::Task<std::vector<std::shared_ptr<EntityIdentity>>> read =
            _connection->QueryAsync<EntityIdentity>(std::move(sql), std::move(args));
        const auto rows = co_await std::move(read);
        std::vector<EntityIdentity> identities;
        identities.reserve(rows.size());
        for (const auto& row : rows)
            identities.push_back(*row);
        co_return identities;
    }

private:
    static std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> RequireConnection(
        std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection)
    {
        if (!connection)
            throw Common::System::ArgumentNullException(QStringLiteral("userConnection"));
        return connection;
    }

    const std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> _connection;
    const EntityManagement::UnsettledDeletions _unsettled;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::EntityIdentityFetcher

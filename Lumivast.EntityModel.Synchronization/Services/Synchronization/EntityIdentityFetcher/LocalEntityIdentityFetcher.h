#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/IdentityGuided/IEntityIdentityFetcher.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::EntityIdentityFetcher {

//! The identities of every local row of T, whatever its status: one query of the two columns.
template <typename T>
class LocalEntityIdentityFetcher final : public Implementations::IdentityGuided::IEntityIdentityFetcher<T>
{
public:
    //! ArgumentNullException("userConnection") for none.
    explicit LocalEntityIdentityFetcher(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> userConnection)
        : _connection(std::move(userConnection))
    {
        if (!_connection)
            throw Common::System::ArgumentNullException(QStringLiteral("userConnection"));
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
        // The names come from the record's mapping, not from outside; quoted all the same.
        QString sql = QStringLiteral("select ") + SqlIdentifier::Quote(id->Name()) + QStringLiteral(" as Id, ")
            + SqlIdentifier::Quote(version->Name()) + QStringLiteral(" as Version from ")
            + SqlIdentifier::Quote(mapping->TableName());
        QCoro::Task<std::vector<std::shared_ptr<EntityIdentity>>> read = _connection->QueryAsync<EntityIdentity>(std::move(sql));
        const auto rows = co_await std::move(read);
        std::vector<EntityIdentity> identities;
        identities.reserve(rows.size());
        for (const auto& row : rows)
            identities.push_back(*row);
        co_return identities;
    }

private:
    const std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> _connection;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::EntityIdentityFetcher

#pragma once

#include "Lumivast.Common.Sqlite/ISchemaMigrator.h"

#include <QCoro/QCoroTask>

#include <cstdint>

namespace Lumivast::EntityModel::Synchronization::Services::Database {

//! A migration step whose one action is the table creation of the database layer for Record:
//! the table is created when missing, and an existing one gains the columns it lacks. Running it
//! again changes nothing. Uses only the connection.
template <typename Record, std::uint32_t Target>
class CreateTableMigrationStep : public Common::Sqlite::ISchemaMigrator
{
public:
    static constexpr std::uint32_t TargetVersion = Target;

    [[nodiscard]] QCoro::Task<> Migrate(Connection connection, Common::Sqlite::ISchemaManager& /*schemaManager*/,
                                       std::int32_t /*fromVersion*/, std::uint32_t /*toVersion*/, Progress /*progress*/,
                                       std::stop_token /*cancellationToken*/) override
    {
        auto creating = connection->template CreateTableAsync<Record>();
        co_await std::move(creating);
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database

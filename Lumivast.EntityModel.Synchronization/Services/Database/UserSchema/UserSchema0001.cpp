/*
 * Performs one migration step by awaiting a single table call on the connection it is given,
 * whatever the versions passed in.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Database/UserSchema/UserSchema0001.h"

#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/LastRepairSync.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema {

QCoro::Task<> UserSchema0001::Migrate(Connection connection, Common::Sqlite::ISchemaManager& /*schemaManager*/,
                            std::int32_t /*fromVersion*/, std::uint32_t /*toVersion*/, Progress /*progress*/,
                            std::stop_token /*cancellationToken*/)
{
    // The record type alone selects the table; a failure reaches the caller through the returned
    // task.
    co_await connection->CreateTableAsync<Models::Synchronization::LastRepairSync>();
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema

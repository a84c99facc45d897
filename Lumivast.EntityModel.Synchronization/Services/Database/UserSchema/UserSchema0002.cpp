/*
 * Performs one migration step with a single awaited table call, reporting no progress and leaving
 * the schema manager untouched.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Database/UserSchema/UserSchema0002.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/VersionStorageModel.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema {

QCoro::Task<> UserSchema0002::Migrate(Connection connection, Common::Sqlite::ISchemaManager& /*schemaManager*/,
                            std::int32_t /*fromVersion*/, std::uint32_t /*toVersion*/, Progress /*progress*/,
                            std::stop_token /*cancellationToken*/)
{
    // The stop token is not consulted, so a started step runs until this call completes or throws.
    co_await connection->CreateTableAsync<Models::Database::VersionStorageModel>();
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema

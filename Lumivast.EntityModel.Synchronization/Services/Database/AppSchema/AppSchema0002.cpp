/*
 * Creates the ActiveUser table on the connection it is given and ends when that creation does; a
 * failure reaches the awaiting caller. The stop token is ignored, so a cancel request does not
 * interrupt the step.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Database/AppSchema/AppSchema0002.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUser.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database::AppSchema {

QCoro::Task<> AppSchema0002::Migrate(Connection connection, Common::Sqlite::ISchemaManager& /*schemaManager*/,
                            std::int32_t /*fromVersion*/, std::uint32_t /*toVersion*/, Progress /*progress*/,
                            std::stop_token /*cancellationToken*/)
{
    co_await connection->CreateTableAsync<Models::Database::User::ActiveUser>();
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Database::AppSchema

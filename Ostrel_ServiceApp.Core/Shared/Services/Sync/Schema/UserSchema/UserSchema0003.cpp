#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Schema/UserSchema/UserSchema0003.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Schema::UserSchema {

QCoro::Task<> UserSchema0003::Migrate(Connection /*connection*/, Lumivast::Common::Sqlite::ISchemaManager& /*schemaManager*/,
                                      std::int32_t /*fromVersion*/, std::uint32_t /*toVersion*/, Progress /*progress*/,
                                      std::stop_token /*cancellationToken*/)
{
    co_return;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Schema::UserSchema

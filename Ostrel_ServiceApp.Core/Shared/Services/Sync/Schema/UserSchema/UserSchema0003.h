#pragma once

#include "Lumivast.Common.Sqlite/ISchemaMigrator.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Schema::UserSchema {

//! The application's first migration step of the user database. It is marked with target
//! version 1 and changes nothing: the application's tables are created whole by the schema
//! manager, and user databases stored before UserSchema0004 carry version 3, so the step exists
//! only to give the application's migrator its namespace.
class UserSchema0003 final : public Lumivast::Common::Sqlite::ISchemaMigrator
{
public:
    static constexpr std::uint32_t TargetVersion = 1;

    [[nodiscard]] QCoro::Task<> Migrate(Connection connection, Lumivast::Common::Sqlite::ISchemaManager& schemaManager,
                                       std::int32_t fromVersion, std::uint32_t toVersion, Progress progress,
                                       std::stop_token cancellationToken) override;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Schema::UserSchema

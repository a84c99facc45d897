#pragma once

#include "Lumivast.Common.Sqlite/ISchemaMigrator.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema {

//! The step to schema version 2: creates the VersionStorageModel table, or adds the columns it lacks.
class UserSchema0002 final : public Common::Sqlite::ISchemaMigrator
{
public:
    static constexpr std::uint32_t TargetVersion = 2;

    [[nodiscard]] QCoro::Task<> Migrate(Connection connection, Common::Sqlite::ISchemaManager& schemaManager,
                                       std::int32_t fromVersion, std::uint32_t toVersion, Progress progress,
                                       std::stop_token cancellationToken) override;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema

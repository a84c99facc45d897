#pragma once

#include "Lumivast.Common.Sqlite/ISchemaMigrator.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema {

//! The step to schema version 1: creates the LastRepairSync table, or adds the columns it lacks.
class UserSchema0001 final : public Common::Sqlite::ISchemaMigrator
{
public:
    static constexpr std::uint32_t TargetVersion = 1;

    [[nodiscard]] QCoro::Task<> Migrate(Connection connection, Common::Sqlite::ISchemaManager& schemaManager,
                                       std::int32_t fromVersion, std::uint32_t toVersion, Progress progress,
                                       std::stop_token cancellationToken) override;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema

#pragma once

#include "Lumivast.Common.Sqlite/ISchemaManager.h"
#include "Lumivast.Common/System/IProgress.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <memory>
#include <stop_token>

namespace Lumivast::Common::Sqlite {

namespace Schema {
class SchemaMigrationProgressUpdate;
}

//! Brings a database from one schema version to another. A step may meet a database on which it
//! has already run (a failed update runs its steps again), so steps are written to be idempotent.
class ISchemaMigrator
{
public:
    using Connection = std::shared_ptr<Database::SQLiteAsyncConnectionExt>;
    using Progress = std::shared_ptr<System::IProgress<Schema::SchemaMigrationProgressUpdate>>;

    virtual ~ISchemaMigrator() = default;

    //! `progress` may be null.
    [[nodiscard]] virtual QCoro::Task<> Migrate(Connection connection, ISchemaManager& schemaManager,
                                               std::int32_t fromVersion, std::uint32_t toVersion,
                                               Progress progress, std::stop_token cancellationToken) = 0;
};

} // namespace Lumivast::Common::Sqlite

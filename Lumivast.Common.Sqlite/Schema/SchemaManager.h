#pragma once

#include "Lumivast.Common.Sqlite/Database/RecordType.h"
#include "Lumivast.Common.Sqlite/ISchemaManager.h"
#include "Lumivast.Common.Sqlite/ISchemaMigrator.h"
#include "Lumivast.Common.Sqlite/Schema/ISqlScript.h"
#include "Lumivast.Common.Sqlite/Views/ISqliteView.h"
#include "Lumivast.Common/Types/ModuleInfo.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Lumivast::Common::Sqlite::Schema {

//! The schema of one kind of database: the tables of a list of record types, a list of views and
//! a list of creation scripts, and the version the database carries in `user_version`. `Update`
//! creates a new database, migrates an older one through the `Migrator`, and always stores the
//! target version last, so a failed update leaves the stored version as it was (the steps done
//! before the failure stay: nothing spans an update in a transaction, and steps are written to
//! be idempotent).
//!
//! Holds only its configuration, so one instance may serve any number of connections; the
//! lists are shared with whoever passed them in. Run a schema operation once per connection,
//! before other users of the connection start.
class SchemaManager : public ISchemaManager
{
public:
    using ModelTypeList = std::vector<Database::RecordType>;
    using ViewList = std::vector<std::shared_ptr<Views::ISqliteView>>;
    using ScriptList = std::vector<std::shared_ptr<ISqlScript>>;

    static inline const QString UserVersionPragma = QStringLiteral("user_version");

    //! The lists are used as they are (shared, not copied); null views or scripts stay none.
    //! ArgumentNullException("modelTypes") for null model types.
    explicit SchemaManager(std::shared_ptr<ModelTypeList> modelTypes, std::shared_ptr<ViewList> views = nullptr,
                           std::shared_ptr<ScriptList> creationScripts = nullptr, std::uint32_t targetSchemaVersion = 0);
    //! The same over copies of the lists.
    explicit SchemaManager(ModelTypeList modelTypes, std::shared_ptr<ViewList> views = nullptr,
                           std::shared_ptr<ScriptList> creationScripts = nullptr, std::uint32_t targetSchemaVersion = 0);
    //! The model types are the record types of the module (see ModelsDiscovery).
    explicit SchemaManager(const Types::ModuleInfo& referenceAssembly, std::shared_ptr<ViewList> views = nullptr,
                           std::shared_ptr<ScriptList> creationScripts = nullptr, std::uint32_t targetSchemaVersion = 0);

    [[nodiscard]] const std::shared_ptr<ModelTypeList>& ModelTypes() const noexcept { return _modelTypes; }
    //! Null when the schema has no views.
    [[nodiscard]] const std::shared_ptr<ViewList>& Views() const noexcept { return _views; }
    //! Null when the schema has no creation scripts.
    [[nodiscard]] const std::shared_ptr<ScriptList>& CreationScripts() const noexcept { return _creationScripts; }

    //! Null until set; needed only when an update has to migrate.
    [[nodiscard]] std::shared_ptr<ISchemaMigrator> Migrator() const { return _migrator.load(); }
    void SetMigrator(std::shared_ptr<ISchemaMigrator> migrator) { _migrator.store(std::move(migrator)); }

    [[nodiscard]] std::uint32_t TargetSchemaVersion() const override { return _targetSchemaVersion.load(); }
    void SetTargetSchemaVersion(std::uint32_t targetSchemaVersion) override
    {
        _targetSchemaVersion.store(targetSchemaVersion);
    }

    //! Reads `user_version` as a signed 32-bit number.
    [[nodiscard]] QCoro::Task<std::int32_t> GetDatabaseSchemaVersion(Connection connection) override;
    //! Writes `user_version` as plain decimal text.
    [[nodiscard]] QCoro::Task<> SetDatabaseSchemaVersion(Connection connection, std::uint32_t version);

    //! Drop, then Create; `user_version` stays as it is.
    [[nodiscard]] QCoro::Task<> Recreate(Connection connection) override;
    //! Reads `user_version` (directly, not through GetDatabaseSchemaVersion) and decides.
    [[nodiscard]] QCoro::Task<> Update(Connection connection) override;
    //! Stored 0: Create. Lower than the target (compared as 64-bit signed numbers, so a negative
    //! version is lower than every target): Migrate, then DropViews, then CreateViews. Equal or
    //! higher: nothing. Then, after the action succeeded, the target is written in every case;
    //! a database from newer code is stamped down to the target.
    [[nodiscard]] virtual QCoro::Task<> Update(Connection connection, std::int32_t currentVersion);
    //! The Migrator from `currentVersion` to the target, with no progress sink and no
    //! cancellation. NotImplementedException "There is no Migrator set in this SchemaManager.
    //! Cannot Migrate!" without one.
    [[nodiscard]] virtual QCoro::Task<> Migrate(Connection connection, std::int32_t currentVersion);
    //! Tables, then views, then scripts; `user_version` stays as it is.
    [[nodiscard]] QCoro::Task<> Create(Connection connection) override;
    //! Tables, then views, then scripts; `user_version` stays as it is.
    [[nodiscard]] QCoro::Task<> Drop(Connection connection) override;

    //! Creates the table of each model type that has none yet, in order; an existing table is
    //! left as it is (columns are added by migration steps). MigrationException "Unable to create
    //! table for type {full name}" on the first failure; the tables before it stay.
    [[nodiscard]] virtual QCoro::Task<> CreateTablesForTypes(Connection connection);
    //! (Re)creates each view in order. MigrationException "Unable to create view for type {0}".
    [[nodiscard]] virtual QCoro::Task<> CreateViews(Connection connection);
    //! Sets up each script in order. MigrationException "Unable to setup script for type {0}".
    [[nodiscard]] virtual QCoro::Task<> SetupScripts(Connection connection);
    //! Drops the table of each model type in order (a missing table is no failure).
    //! MigrationException "Unable to drop table for type {full name}".
    [[nodiscard]] virtual QCoro::Task<> DropTablesForTypes(Connection connection);
    //! Drops each view in order. MigrationException "Unable to drop view for type {0}".
    [[nodiscard]] virtual QCoro::Task<> DropViews(Connection connection);
    //! Tears down each script in order. MigrationException "Unable to teardown script for type {0}".
    [[nodiscard]] virtual QCoro::Task<> TeardownScripts(Connection connection);

private:
    std::shared_ptr<ModelTypeList> _modelTypes;
    std::shared_ptr<ViewList> _views;
    std::shared_ptr<ScriptList> _creationScripts;
    std::atomic<std::shared_ptr<ISchemaMigrator>> _migrator;
    std::atomic<std::uint32_t> _targetSchemaVersion;
};

} // namespace Lumivast::Common::Sqlite::Schema

/*
 * Carries a database schema from whatever version is stored to the target version, by creating,
 * migrating or rebuilding its tables, views and scripts. Update reads the stored number and picks
 * the path: Create for 0, Migrate and a rebuild of the views for a lower version, and in the end
 * it stamps the target. Create and Drop run the three object kinds one after the other, and
 * Recreate joins them. The per-kind methods walk a copy of their shared list, await each item
 * before starting the next, and stop at the first failure, which surfaces as a MigrationException
 * naming the type.
 */
#include "Lumivast.Common.Sqlite/Schema/SchemaManager.h"

#include "Lumivast.Common.Sqlite/Exceptions/MigrationException.h"
#include "Lumivast.Common.Sqlite/Extensions/SqlitePragmaExtensions.h"
#include "Lumivast.Common.Sqlite/Utils/ModelsDiscovery.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"

#include <exception>

namespace Lumivast::Common::Sqlite::Schema {

using Debugging::Logger;
using Exceptions::MigrationException;
using Extensions::SqlitePragmaExtensions;

namespace {

// Passes the list through unchanged so that the null check can sit inside a constructor's member
// initializer, before the member is set.
template <typename T>
std::shared_ptr<T> Required(std::shared_ptr<T> list, const char* name)
{
    if (!list)
        throw System::ArgumentNullException(QString::fromUtf8(name));
    return list;
}

// The text form of a view or script: its class's full name.
template <typename T>
QString ClassName(const T& object)
{
    return System::FullTypeName(typeid(object));
}

// Awaits one schema step and raises its failure as a MigrationException with `failureText`.
template <typename T>
QCoro::Task<> AsMigrationStep(QCoro::Task<T> step, QString failureText)
{
    // The failure is stored here and thrown again only after the handler has ended, so the
    // MigrationException carries the original exception inside it. The step's result, if it has
    // one, is dropped.
    std::exception_ptr failure;
    try {
        (void)co_await std::move(step);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        throw MigrationException(failureText, failure);
}

} // namespace

// Only the model types are checked. Null views or scripts are accepted, and the methods that walk
// those lists return at once for them.
SchemaManager::SchemaManager(std::shared_ptr<ModelTypeList> modelTypes, std::shared_ptr<ViewList> views,
                             std::shared_ptr<ScriptList> creationScripts, std::uint32_t targetSchemaVersion)
    : _modelTypes(Required(std::move(modelTypes), "modelTypes"))
    , _views(std::move(views))
    , _creationScripts(std::move(creationScripts))
    , _targetSchemaVersion(targetSchemaVersion)
{
}

SchemaManager::SchemaManager(ModelTypeList modelTypes, std::shared_ptr<ViewList> views,
                             std::shared_ptr<ScriptList> creationScripts, std::uint32_t targetSchemaVersion)
    : SchemaManager(std::make_shared<ModelTypeList>(std::move(modelTypes)), std::move(views),
                    std::move(creationScripts), targetSchemaVersion)
{
}

// The types are looked up once, during construction, so the list does not follow later changes of
// the module by itself.
SchemaManager::SchemaManager(const Types::ModuleInfo& referenceAssembly, std::shared_ptr<ViewList> views,
                             std::shared_ptr<ScriptList> creationScripts, std::uint32_t targetSchemaVersion)
    : SchemaManager(Utils::ModelsDiscovery::Discover(referenceAssembly), std::move(views), std::move(creationScripts),
                    targetSchemaVersion)
{
}

QCoro::Task<std::int32_t> SchemaManager::GetDatabaseSchemaVersion(Connection connection)
{
    // SQLite answers 0 for a database whose user_version was never written, which is how Update
    // recognizes a new one.
    QCoro::Task<std::int32_t> read = SqlitePragmaExtensions::GetPragma<std::int32_t>(connection, UserVersionPragma);
    co_return co_await std::move(read);
}

QCoro::Task<> SchemaManager::SetDatabaseSchemaVersion(Connection connection, std::uint32_t version)
{
    QCoro::Task<> write = SqlitePragmaExtensions::SetPragma<std::uint32_t>(connection, UserVersionPragma, version);
    co_await std::move(write);
}

// The drop must finish first: CreateTablesForTypes skips a table that exists, so creating without
// it would leave the old tables and their rows in place.
QCoro::Task<> SchemaManager::Recreate(Connection connection)
{
    QCoro::Task<> drop = Drop(connection);
    co_await std::move(drop);
    QCoro::Task<> create = Create(connection);
    co_await std::move(create);
}

QCoro::Task<> SchemaManager::Update(Connection connection)
{
    QCoro::Task<std::int32_t> read = SqlitePragmaExtensions::GetPragma<std::int32_t>(connection, UserVersionPragma);
    const std::int32_t currentVersion = co_await std::move(read);
    // The connection was copied for the read above and can be moved here, because this is its last
    // use.
    QCoro::Task<> update = Update(std::move(connection), currentVersion);
    co_await std::move(update);
}

QCoro::Task<> SchemaManager::Update(Connection connection, std::int32_t currentVersion)
{
    // The target is read once, so the comparison, the warning and the stamp agree even if
    // SetTargetSchemaVersion is called during the awaits. Migrate reads it again for itself.
    const std::uint32_t target = TargetSchemaVersion();
    // A new database gets the current schema directly and no migration step runs. With stored 0
    // and target 5, Create runs and 5 is stamped. With target 0 this branch is taken on every
    // update, where existing tables are skipped.
    if (currentVersion == 0) {
        QCoro::Task<> create = Create(connection);
        // Both sides are widened because they differ in sign. Compared as unsigned 32-bit numbers,
        // a stored -1 would become 4294967295 and count as newer than target 5; as 64-bit numbers
        // it is lower and gets migrated.
        co_await std::move(create);
    } else if (static_cast<std::int64_t>(currentVersion) < static_cast<std::int64_t>(target)) {
        QCoro::Task<> migrate = Migrate(connection, currentVersion);
        co_await std::move(migrate);
        // Views are rebuilt only after the tables have reached their new shape, so their
        // definitions match the migrated columns. Scripts are not set up again on this path, so a
        // change to one needs a migration step.
        QCoro::Task<> dropViews = DropViews(connection);
        co_await std::move(dropViews);
        QCoro::Task<> createViews = CreateViews(connection);
        co_await std::move(createViews);
    } else if (static_cast<std::int64_t>(currentVersion) > static_cast<std::int64_t>(target)) {
        // Later code migrated this database; its steps will run again on the next upgrade.
        Logger::Warning(QStringLiteral("The database schema version %1 is higher than the target version %2; "
                                       "it is set back to %2")
                            .arg(currentVersion)
                            .arg(target));
    }
    // Reached only when the chosen branch did not throw. If a step from 3 to 5 fails, 3 stays
    // stored and the next update starts again from there.
    QCoro::Task<> stamp = SetDatabaseSchemaVersion(std::move(connection), target);
    co_await std::move(stamp);
}

QCoro::Task<> SchemaManager::Migrate(Connection connection, std::int32_t currentVersion)
{
    // One load serves both the check and the call, and the local pointer keeps the migrator alive
    // across the await even if SetMigrator replaces it meanwhile.
    const std::shared_ptr<ISchemaMigrator> migrator = Migrator();
    if (!migrator)
        throw System::NotImplementedException(
            QStringLiteral("There is no Migrator set in this SchemaManager. Cannot Migrate!"));
    // The empty stop token can never request a stop, so a migration started here runs until it
    // finishes or fails.
    QCoro::Task<> migrate =
        migrator->Migrate(std::move(connection), *this, currentVersion, TargetSchemaVersion(), nullptr, {});
    co_await std::move(migrate);
}

QCoro::Task<> SchemaManager::Create(Connection connection)
{
    // Tables come first so that views and scripts, which may refer to them, find them in place.
    QCoro::Task<> tables = CreateTablesForTypes(connection);
    co_await std::move(tables);
    QCoro::Task<> views = CreateViews(connection);
    co_await std::move(views);
    QCoro::Task<> scripts = SetupScripts(connection);
    co_await std::move(scripts);
}

QCoro::Task<> SchemaManager::Drop(Connection connection)
{
    // The order is the same as in Create, not its reverse, so the tables are already gone when the
    // views are dropped and the scripts torn down.
    QCoro::Task<> tables = DropTablesForTypes(connection);
    co_await std::move(tables);
    QCoro::Task<> views = DropViews(connection);
    co_await std::move(views);
    QCoro::Task<> scripts = TeardownScripts(connection);
    co_await std::move(scripts);
}

QCoro::Task<> SchemaManager::CreateTablesForTypes(Connection connection)
{
    // The list is shared: take the types as they are when the step starts.
    const ModelTypeList types = *_modelTypes;
    // Types are handled strictly in list order. If the second of three fails, the first table
    // stays and the third is not tried; a repeated run skips the first and continues with the
    // second.
    for (const Database::RecordType& type : types) {
        Logger::Debug(QStringLiteral("Creating table for type %1...").arg(type.FullName()));
        std::exception_ptr failure;
        try {
            // The existence test runs as a job like the creation, never on the caller's thread.
            QCoro::Task<QString> exists = connection->ExecuteScalarAsync<QString>(
                Database::SQLiteAsyncConnectionExt::TableExistenceQuery, {type.Mapping()->TableName()});
            // A null name means that the query found no such table. An existing one is not
            // compared with the record type, so added columns do not appear through this method.
            if ((co_await std::move(exists)).isNull()) {
                QCoro::Task<Database::CreateTablesResult> create =
                    connection->CreateTablesAsync(Database::CreateFlag::None, {type});
                (void)co_await std::move(create);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            throw MigrationException(QStringLiteral("Unable to create table for type ") + type.FullName(), failure);
    }
}

QCoro::Task<> SchemaManager::CreateViews(Connection connection)
{
    if (!_views)
        co_return;
    // The copied shared pointers keep each view alive across the awaits, and changes to the shared
    // list during the loop do not disturb the iteration.
    const ViewList views = *_views;
    for (const std::shared_ptr<Views::ISqliteView>& view : views) {
        Logger::Debug(QStringLiteral("Creating view for type %1...").arg(ClassName(*view)));
        QCoro::Task<> step = AsMigrationStep(
            view->Create(connection), QStringLiteral("Unable to create view for type %1").arg(ClassName(*view)));
        co_await std::move(step);
    }
}

// Within this class only Create calls this, so scripts are set up for new and recreated databases.
QCoro::Task<> SchemaManager::SetupScripts(Connection connection)
{
    if (!_creationScripts)
        co_return;
    const ScriptList scripts = *_creationScripts;
    for (const std::shared_ptr<ISqlScript>& script : scripts) {
        QCoro::Task<> step = AsMigrationStep(
            script->Setup(connection), QStringLiteral("Unable to setup script for type %1").arg(ClassName(*script)));
        co_await std::move(step);
    }
}

QCoro::Task<> SchemaManager::DropTablesForTypes(Connection connection)
{
    // Only types in the current list are dropped. The table of a type that was taken off the list
    // stays in the database.
    const ModelTypeList types = *_modelTypes;
    for (const Database::RecordType& type : types) {
        QCoro::Task<> step = AsMigrationStep(connection->DropTableAsync(type),
                                             QStringLiteral("Unable to drop table for type ") + type.FullName());
        co_await std::move(step);
    }
}

// Serves both Drop and the migrating branch of Update. A view that has left the list is not
// visited, so removing it from existing databases is work for a migration step.
QCoro::Task<> SchemaManager::DropViews(Connection connection)
{
    if (!_views)
        co_return;
    const ViewList views = *_views;
    for (const std::shared_ptr<Views::ISqliteView>& view : views) {
        QCoro::Task<> step = AsMigrationStep(
            view->Drop(connection), QStringLiteral("Unable to drop view for type %1").arg(ClassName(*view)));
        co_await std::move(step);
    }
}

QCoro::Task<> SchemaManager::TeardownScripts(Connection connection)
{
    if (!_creationScripts)
        co_return;
    const ScriptList scripts = *_creationScripts;
    // Scripts are torn down in the order they were set up, so a script must not rely on later ones
    // being removed before it.
    for (const std::shared_ptr<ISqlScript>& script : scripts) {
        QCoro::Task<> step = AsMigrationStep(
            script->Teardown(connection),
            QStringLiteral("Unable to teardown script for type %1").arg(ClassName(*script)));
        co_await std::move(step);
    }
}

} // namespace Lumivast::Common::Sqlite::Schema

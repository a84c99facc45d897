#include "Lumivast.Common.Sqlite/Schema/SchemaManager.h"

#include "Lumivast.Common.Sqlite/Database/TableAttribute.h"
#include "Lumivast.Common.Sqlite/Exceptions/MigrationException.h"
#include "Lumivast.Common.Sqlite/Utils/ModelsDiscovery.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Types/TypeRegistry.h"

#include "../TestRecords.h"
#include "SchemaTestModels.h"
#include "tests/Lumivast.Common/Debugging/LogCapture.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

#include <optional>

namespace Lumivast::Common::Sqlite::Tests {

using namespace SchemaModels;
using Database::RecordType;
using Exceptions::MigrationException;
using Lumivast::Testing::WaitFor;
using Schema::SchemaManager;

namespace {

//! Logs "migrate {from} {to}" and migrates nothing.
class LoggingMigrator : public ISchemaMigrator
{
public:
    explicit LoggingMigrator(EventLog log) : _log(std::move(log)) {}

    // The two versions differ in signedness: the stored one may be negative, so "migrate -1 3" can
    // appear in the log, while the target cannot.
    [[nodiscard]] QCoro::Task<> Migrate(Connection, ISchemaManager&, std::int32_t fromVersion, std::uint32_t toVersion,
                                       Progress, std::stop_token) override
    {
        _log->append(QStringLiteral("migrate %1 %2").arg(fromVersion).arg(toVersion));
        co_return;
    }

private:
    EventLog _log;
};

} // namespace

// Each test gets its own fixture object from GoogleTest and so starts with an empty log. Within
// one test the log keeps growing until it is cleared.
class SchemaManagerTest : public SqliteTest
{
protected:
    //! A manager of customers and orders with one view and one script.
    std::shared_ptr<SchemaManager> MakeManager(std::uint32_t target, bool withMigrator = true)
    {
        // The view and the script get the same log as the migrator below. Separate logs would show
        // what each double did but not which came first.
        auto manager = std::make_shared<SchemaManager>(
            SchemaManager::ModelTypeList{RecordType::Of<Customer>(), RecordType::Of<Order>()},
            std::make_shared<SchemaManager::ViewList>(SchemaManager::ViewList{std::make_shared<CustomerNamesView>(Log)}),
            std::make_shared<SchemaManager::ScriptList>(SchemaManager::ScriptList{std::make_shared<CountingScript>(Log)}),
            target);
        // Without a migrator the manager can still create, stamp down or do nothing. The tests
        // rely on that to reach the error raised when a migration is due.
        if (withMigrator)
            manager->SetMigrator(std::make_shared<LoggingMigrator>(Log));
        return manager;
    }

    // SQLite keeps user_version as a signed 32-bit number in the database header, outside
    // sqlite_master. It is 0 in a new file and survives the dropping of every table.
    std::int32_t StoredVersion() { return WaitFor(Async->ExecuteScalarAsync<std::int32_t>(QStringLiteral("pragma user_version"))); }
    void Store(std::int32_t version)
    {
        (void)WaitFor(Async->ExecuteAsync(QStringLiteral("pragma user_version = %1").arg(version)));
    }
    // Type and name are bound as parameters, so a name with a space needs no quoting. The result
    // is 1 when the object exists and 0 when it does not.
    int Count(const QString& type, const QString& name)
    {
        return WaitFor(Async->ExecuteScalarAsync<int>(
            QStringLiteral("select count(*) from sqlite_master where type = ? and name = ?"), {type, name}));
    }

    // Clear this list between steps instead of assigning a new one: doubles built earlier hold the
    // same pointer and would go on writing to the old list.
    EventLog Log = std::make_shared<QStringList>();
};

// Zero is decided before equality: stored 0 with target 0 creates everything, while stored 3 with
// target 3 runs nothing. A lower version migrates and then rebuilds the views, but the setup
// script does not run again, so no "setup" follows "migrate 2 3". The comparison has to be signed:
// read as unsigned, -1 would be 4294967295, higher than 3, and would be stamped down instead of
// migrated.
TEST_F(SchemaManagerTest, UpdateDecidesByTheStoredVersion)
{
    struct Case
    {
        const char* name;
        std::optional<std::int32_t> stored; // none: a new file
        std::uint32_t target;
        bool withMigrator;
        QStringList log;
        std::int32_t versionAfter;
        const char* failure; // empty: none
    };
    // The view logs "create" when asked for its content and "drop" just before it is created. The
    // script comes last, so it counts both tables and the finished view: "setup 2 1".
    const QStringList created = {QStringLiteral("create"), QStringLiteral("drop"), QStringLiteral("setup 2 1")};
    const std::vector<Case> cases = {
        {"new file", std::nullopt, 3, true, created, 3, ""},
        {"target 0 on a new file", std::nullopt, 0, true, created, 0, ""},
        {"equal", 3, 3, true, {}, 3, ""},
        {"higher is stamped down", 5, 3, true, {}, 3, ""},
        {"lower migrates, then re-creates the views", 2, 3, true,
         {QStringLiteral("migrate 2 3"), QStringLiteral("drop"), QStringLiteral("create"), QStringLiteral("drop")}, 3, ""},
        {"negative is lower than any target", -1, 3, true,
         {QStringLiteral("migrate -1 3"), QStringLiteral("drop"), QStringLiteral("create"), QStringLiteral("drop")}, 3, ""},
        {"lower without a migrator", 2, 3, false, {}, 2,
         "There is no Migrator set in this SchemaManager. Cannot Migrate!"},
        {"negative below target 0 without a migrator", -7, 0, false, {}, -7,
         "There is no Migrator set in this SchemaManager. Cannot Migrate!"},
    };
    // All cases share one database, so each first removes what the case before it left behind. The
    // drops need "if exists" because the first case finds nothing and the failing ones leave no
    // view.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connection->Lock()->Execute(QStringLiteral("drop view if exists \"customer names\""));
        Connection->Lock()->Execute(QStringLiteral("drop table if exists customers"));
        Connection->Lock()->Execute(QStringLiteral("drop table if exists orders"));
        if (c.stored) {
            // An existing database: its tables are there.
            Connection->Lock()->Execute(QStringLiteral("create table customers (Id integer primary key, Name varchar)"));
            Connection->Lock()->Execute(QStringLiteral("create table orders (Id integer primary key, CustomerId bigint)"));
            Store(*c.stored);
        } else {
            // The previous case may have left another version, such as 3, and a new file has to
            // look like version 0.
            Store(0);
        }
        Log->clear();
        auto manager = MakeManager(c.target, c.withMigrator);
        // Recording starts after the tables and the version are prepared, so the last statement
        // seen belongs to Update and not to the setup above.
        StatementRecorder recorder(Connection->Lock()->Handle());
        if (*c.failure) {
            try {
                WaitFor(manager->Update(Async));
                // A non-fatal failure lets the checks below and the remaining cases still run.
                ADD_FAILURE() << "Update succeeded";
            } catch (const System::NotImplementedException& error) {
                EXPECT_EQ(error.Message(), QString::fromUtf8(c.failure));
            }
        } else {
            WaitFor(manager->Update(Async));
            // The target is written last, also when nothing else changed.
            EXPECT_EQ(recorder.Statements().back(), QStringLiteral("pragma user_version = %1").arg(c.target));
        }
        // These checks hold for both outcomes. A refused update leaves the log empty and the
        // stored version as it was, for example -7.
        EXPECT_EQ(*Log, c.log);
        EXPECT_EQ(StoredVersion(), c.versionAfter);
        EXPECT_EQ(Count(QStringLiteral("table"), QStringLiteral("customers")), 1);
    }
}

TEST_F(SchemaManagerTest, StampingDownIsLoggedAsAWarning)
{
    Debugging::Testing::LogCapture log;
    // Reads the captured entries anew on each call, so the count is a running total since the
    // capture began.
    auto warnings = [&log] {
        int count = 0;
        for (const auto& entry : log.Entries())
            count += entry.Severity == Debugging::Severity::Warning ? 1 : 0;
        return count;
    };
    Store(5);
    WaitFor(MakeManager(3)->Update(Async));
    EXPECT_EQ(warnings(), 1);
    WaitFor(MakeManager(3)->Update(Async)); // equal now: nothing to say
    // Still 1 because the total includes the first update, which took the version from 5 to 3. A
    // second warning would make it 2.
    EXPECT_EQ(warnings(), 1);
}

TEST_F(SchemaManagerTest, TargetZeroCreatesOnEveryUpdate)
{
    auto manager = MakeManager(0);
    WaitFor(manager->Update(Async));
    // The first update stored 0 again, so this one also takes the creation path, now over existing
    // tables and an existing view. The view does not clash because it is dropped before it is
    // created.
    WaitFor(manager->Update(Async));
    EXPECT_EQ(Log->count(QStringLiteral("create")), 2);
    EXPECT_EQ(StoredVersion(), 0);
}

TEST_F(SchemaManagerTest, CreateNeverAddsColumnsToAnExistingTable)
{
    // Both customer records map to the table customers. The narrow one creates it with Id alone,
    // so the second creation finds the table there and leaves it without Name.
    WaitFor(SchemaManager(SchemaManager::ModelTypeList{RecordType::Of<NarrowCustomer>()}).Create(Async));
    WaitFor(SchemaManager(SchemaManager::ModelTypeList{RecordType::Of<Customer>(), RecordType::Of<Order>()}).Create(Async));
    EXPECT_EQ(Connection->Lock()->GetTableInfo(QStringLiteral("customers")).size(), 1u);
    // An existing table does not end the creation: the next type in the list still gets its table.
    EXPECT_EQ(Count(QStringLiteral("table"), QStringLiteral("orders")), 1);
    // Neither creating nor dropping touches the version.
    EXPECT_EQ(StoredVersion(), 0);
}

TEST_F(SchemaManagerTest, AFailingTableEndsTheCreation)
{
    // The order of the types matters here. The broken one stands in the middle to show that the
    // table before it stays, with no rollback, and the one after it is not reached.
    SchemaManager manager(SchemaManager::ModelTypeList{RecordType::Of<Customer>(), RecordType::Of<Broken>(),
                                                       RecordType::Of<Order>()});
    try {
        WaitFor(manager.Create(Async));
        FAIL() << "the broken mapping was created";
    } catch (const MigrationException& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Unable to create table for type Lumivast.Common.Sqlite.Tests.SchemaModels.Broken"));
        // The wrapper names the type that failed, and the inner exception keeps the cause.
        EXPECT_EQ(System::ExceptionTypeName(error.InnerException()), QStringLiteral("System.NotSupportedException"));
    }
    EXPECT_EQ(Count(QStringLiteral("table"), QStringLiteral("customers")), 1);
    EXPECT_EQ(Count(QStringLiteral("table"), QStringLiteral("orders")), 0);
}

TEST_F(SchemaManagerTest, ViewAndScriptFailuresNameTheirClass)
{
    SchemaManager viewFails(SchemaManager::ModelTypeList{RecordType::Of<Customer>()},
                            std::make_shared<SchemaManager::ViewList>(SchemaManager::ViewList{std::make_shared<BadView>()}));
    try {
        WaitFor(viewFails.Create(Async));
        FAIL();
    } catch (const MigrationException& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Unable to create view for type Lumivast.Common.Sqlite.Tests.SchemaModels.BadView"));
        EXPECT_EQ(System::ExceptionTypeName(error.InnerException()),
                  QStringLiteral("Lumivast.Common.Sqlite.Database.SQLiteException"));
    }

    // A null view list is accepted. The first script logs before it throws, so one "teardown"
    // entry proves both that it ran and that the second did not.
    SchemaManager teardownFails(
        SchemaManager::ModelTypeList{RecordType::Of<Customer>()}, nullptr,
        std::make_shared<SchemaManager::ScriptList>(SchemaManager::ScriptList{std::make_shared<CountingScript>(Log, true),
                                                                              std::make_shared<CountingScript>(Log)}));
    try {
        WaitFor(teardownFails.Drop(Async));
        FAIL();
    } catch (const MigrationException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral(
                                       "Unable to teardown script for type Lumivast.Common.Sqlite.Tests.SchemaModels.CountingScript"));
    }
    // The tables were dropped before, the second script never ran.
    EXPECT_EQ(*Log, QStringList{QStringLiteral("teardown")});
}

// Recreate is a drop followed by a create and leaves the version alone. With 2 stored and a target
// of 3, the next Update therefore still migrates, although the tables were just built from the
// current records.
TEST_F(SchemaManagerTest, RecreateKeepsTheVersionSoTheNextUpdateMigrates)
{
    auto manager = MakeManager(3);
    Store(2);
    WaitFor(manager->Create(Async));
    (void)WaitFor(Async->ExecuteAsync(QStringLiteral("insert into customers (Id, Name) values (1, 'Ada')")));
    Log->clear();

    WaitFor(manager->Recreate(Async));
    EXPECT_EQ(*Log, (QStringList{QStringLiteral("drop"), QStringLiteral("teardown"), QStringLiteral("create"),
                                 QStringLiteral("drop"), QStringLiteral("setup 2 1")}));
    // The row inserted above is gone, which shows that the table was really dropped and not merely
    // found in place.
    EXPECT_EQ(WaitFor(Async->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from customers"))), 0);
    EXPECT_EQ(StoredVersion(), 2);

    Log->clear();
    WaitFor(manager->Update(Async));
    EXPECT_EQ(Log->front(), QStringLiteral("migrate 2 3"));
    EXPECT_EQ(StoredVersion(), 3);
}

TEST_F(SchemaManagerTest, DropRemovesTablesViewsAndScripts)
{
    auto manager = MakeManager(1);
    WaitFor(manager->Update(Async));
    Log->clear();
    WaitFor(manager->Drop(Async));
    EXPECT_EQ(*Log, (QStringList{QStringLiteral("drop"), QStringLiteral("teardown")}));
    // Counts objects of every type, so a leftover index would be noticed as well as a table or
    // view.
    EXPECT_EQ(WaitFor(Async->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from sqlite_master"))), 0);
    EXPECT_EQ(StoredVersion(), 1);
}

TEST_F(SchemaManagerTest, ListsAreSharedAndModelsAreDiscovered)
{
    EXPECT_THROW(SchemaManager(std::shared_ptr<SchemaManager::ModelTypeList>()), System::ArgumentNullException);

    auto types = std::make_shared<SchemaManager::ModelTypeList>();
    SchemaManager shared(types);
    // Added after the manager was built. Its table is created all the same, because the manager
    // holds the caller's list and not a copy.
    types->push_back(RecordType::Of<Customer>());
    EXPECT_EQ(shared.ModelTypes(), types);
    WaitFor(shared.Create(Async));
    EXPECT_EQ(Count(QStringLiteral("table"), QStringLiteral("customers")), 1);
    EXPECT_EQ(shared.Views(), nullptr);
    EXPECT_EQ(shared.CreationScripts(), nullptr);

    // The unannotated type is registered between the two others, so the check below shows that it
    // is skipped and that the registration order, Order before Customer, is kept.
    Types::TypeRegistry registry;
    Types::ModuleInfo& module = registry.AddModule(QStringLiteral("Models"));
    module.Add<Order>().With(Database::TableAttribute::Of<Order>());
    module.Add<Unannotated>();
    module.Add<Customer>().With(Database::TableAttribute::Of<Customer>());
    EXPECT_THROW((void)Database::TableAttribute::Of<Unannotated>(), System::ArgumentException);
    EXPECT_TRUE(Utils::ModelsDiscovery::HasTableAttribute(*registry.Find<Customer>()));
    EXPECT_FALSE(Utils::ModelsDiscovery::HasTableAttribute(*registry.Find<Unannotated>()));

    SchemaManager discovered(module, nullptr, nullptr, 4);
    EXPECT_EQ(*discovered.ModelTypes(), (SchemaManager::ModelTypeList{RecordType::Of<Order>(), RecordType::Of<Customer>()}));
    EXPECT_EQ(discovered.TargetSchemaVersion(), 4u);
}

} // namespace Lumivast::Common::Sqlite::Tests

/*
 * Checks how the schema manager brings a user's database to version 5, both from nothing and from
 * version 3. The entity definitions supply the record types, the manager turns them into tables,
 * and its migrator supplies the steps for databases that already hold data. The tests first look
 * at the manager's settings, then run Update on a temporary SQLite database and read tables, rows
 * and user_version back through SQL. The upgrade tests set user_version to 3 by hand before
 * Update, since that number decides which steps run.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/OstrelAppSchemaManager.h"

#include "Ostrel_ServiceApp.Core/CoreTypes.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/AppEntityDefinition.h"

#include "Lumivast.Common.Sqlite/Schema/PartialMigrator.h"
#include "Lumivast.Common/Net/Http/HttpClientProvider.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Shared::Services::Sync;
using Lumivast::Common::Sqlite::Database::RecordType;
using Lumivast::Common::Sqlite::Schema::SchemaManager;
using Lumivast::Testing::WaitFor;

namespace {

using Connection = std::shared_ptr<Lumivast::Common::Sqlite::Database::SQLiteAsyncConnectionExt>;

// The application's registry, filled as at start-up.
std::shared_ptr<AppEntityDefinition> Definitions()
{
    // SetupEntities has to run before the definitions are handed to a schema manager, as it is
    // what fills the registry.
    auto definitions = std::make_shared<AppEntityDefinition>(std::make_shared<Lumivast::Common::Net::Http::HttpClientProvider>());
    definitions->SetupEntities();
    return definitions;
}

QStringList Tables(const Connection& connection)
{
    // Names starting with sqlite belong to SQLite's own tables and are left out. Sorting by name
    // makes the result independent of the order in which the tables were created.
    return WaitFor(connection->ExecuteScalarAsync<QString>(
                       QStringLiteral("select group_concat(name, ',') from (select name from sqlite_master "
                                      "where type = 'table' and name not like 'sqlite%' order by name)")))
        .split(QLatin1Char(','));
}

// user_version is a number SQLite keeps in the database file for the application's use; it is 0 in
// a new database.
int UserVersion(const Connection& connection)
{
    return WaitFor(connection->ExecuteScalarAsync<int>(QStringLiteral("pragma user_version")));
}

} // namespace

TEST(OstrelAppSchemaManagerTest, AFreshUserDatabaseHoldsTheEntityAndEngineTablesAtVersionFour)
{
    const OstrelAppSchemaManager schemas(Definitions());
    // The cast gives access to the views, scripts and model types. It is asserted because the
    // lines below use the pointer directly.
    const auto manager = std::dynamic_pointer_cast<SchemaManager>(schemas.UserManager());
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->TargetSchemaVersion(), 5u);
    // Views are absent altogether, while the creation scripts are present as an empty list, so the
    // two need different checks.
    EXPECT_FALSE(manager->Views());
    ASSERT_TRUE(manager->CreationScripts());
    EXPECT_TRUE(manager->CreationScripts()->empty());
    QStringList order;
    for (const RecordType& type : *manager->ModelTypes())
        order << type.Name();
    EXPECT_EQ(order.mid(0, 3), (QStringList{"Blob", "ServiceGroup", "Mould"}));
    // The nine names from index 20 on follow the twenty entity types, which gives the 29 tables
    // counted below. A type added in front of them shifts this index and that count.
    EXPECT_EQ(order.mid(20), (QStringList{"LastSuccessfulSyncDate", "LastRepairSync", "VersionStorageModel", "User",
                                          "UserRole", "UserLog", "BlobUploadIdentity", "SentCreation", "UnsettledDeletion"}));

    Lumivast::Testing::TemporaryDatabaseFolder folder;
    const auto connection = folder.Open();
    WaitFor(manager->Update(connection));
    const QStringList tables = Tables(connection);
    EXPECT_EQ(tables.size(), 29) << tables.join(QLatin1Char(' ')).toStdString();
    // Sorted on a copy, because Tables returns names in alphabetical order while the model types
    // keep their order of registration.
    QStringList expected = order;
    expected.sort();
    EXPECT_EQ(tables, expected);
    EXPECT_EQ(UserVersion(connection), 5);

    // A database at the version is left as it is, by a new manager as by the same one.
    WaitFor(connection->ExecuteAsync(QStringLiteral("insert into Mould (Id, Name) values ('x', 'kept')")));
    WaitFor(std::dynamic_pointer_cast<SchemaManager>(schemas.UserManager())->Update(connection));
    EXPECT_EQ(WaitFor(connection->ExecuteScalarAsync<QString>(QStringLiteral("select Name from Mould"))),
              QStringLiteral("kept"));
    EXPECT_EQ(UserVersion(connection), 5);

    // The main database stays the engine's, at version 2; every read makes a new manager.
    EXPECT_EQ(schemas.MainManager()->TargetSchemaVersion(), 2u);
    // Compares the pointers. Both managers stay alive until the comparison is done, so equal
    // addresses could only mean that one object was returned twice.
    EXPECT_NE(schemas.UserManager(), schemas.UserManager());
}

TEST(OstrelAppSchemaManagerTest, TheUserMigratorSeesOnlyTheApplicationsSteps)
{
    const OstrelAppSchemaManager schemas(Definitions());
    const auto manager = std::dynamic_pointer_cast<SchemaManager>(schemas.UserManager());
    const auto migrator = std::dynamic_pointer_cast<Lumivast::Common::Sqlite::Schema::PartialMigrator>(manager->Migrator());
    ASSERT_TRUE(migrator);
    // From version 0 the migrator offers three steps, starting with UserSchema0003. From version 3
    // it offers two, UserSchema0004 and then UserSchema0005. The sizes are asserted first because
    // front and back need a list that is not empty.
    const auto steps = migrator->DiscoverMigrators(0, 5);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps.front()->FullName(),
              QStringLiteral("Ostrel_ServiceApp.Core.Shared.Services.Sync.Schema.UserSchema.UserSchema0003"));
    // Marked with target version 1, so it runs only from version 0.
    EXPECT_TRUE(migrator->DiscoverMigrators(1, 3).empty());
    const auto fromThree = migrator->DiscoverMigrators(3, 5);
    ASSERT_EQ(fromThree.size(), 2u);
    EXPECT_EQ(fromThree.front()->FullName(),
              QStringLiteral("Ostrel_ServiceApp.Core.Shared.Services.Sync.Schema.UserSchema.UserSchema0004"));
    EXPECT_EQ(fromThree.back()->FullName(),
              QStringLiteral("Ostrel_ServiceApp.Core.Shared.Services.Sync.Schema.UserSchema.UserSchema0005"));
}

// A stored database of version 3 keeps its rows and its sent marks, which gain the column of
// the first create's fingerprint.
TEST(OstrelAppSchemaManagerTest, AUserDatabaseAtVersionThreeGainsTheFingerprintOfItsSentMarks)
{
    const OstrelAppSchemaManager schemas(Definitions());
    Lumivast::Testing::TemporaryDatabaseFolder folder;
    const auto connection = folder.Open();
    // Builds by hand just the tables this test needs, with few columns, instead of letting the
    // manager create them in their present shape.
    WaitFor(connection->ExecuteAsync(QStringLiteral("create table Mould (Id varchar(36) primary key not null, Name varchar)")));
    WaitFor(connection->ExecuteAsync(QStringLiteral("insert into Mould (Id, Name) values ('x', 'kept')")));
    // Has no FirstBodyHash column, which is what the upgrade must add. The insert below names no
    // columns and so fits only this form with two columns.
    WaitFor(connection->ExecuteAsync(
        QStringLiteral("create table SentCreation (RowId varchar(36) primary key not null, TableName varchar)")));
    WaitFor(connection->ExecuteAsync(QStringLiteral("insert into SentCreation values ('x', 'Mould')")));
    // Without this the file would still say 0 and Update would not treat it as a database of
    // version 3.
    WaitFor(connection->ExecuteAsync(QStringLiteral("pragma user_version = 3")));

    WaitFor(schemas.UserManager()->Update(connection));
    EXPECT_EQ(UserVersion(connection), 5);
    EXPECT_EQ(WaitFor(connection->ExecuteScalarAsync<QString>(QStringLiteral("select Name from Mould"))), QStringLiteral("kept"));
    // The query would fail if the column were missing, so it proves both that the column was added
    // and that the old row stayed, with no fingerprint made up for it.
    EXPECT_EQ(WaitFor(connection->ExecuteScalarAsync<int>(
                  QStringLiteral("select count(*) from SentCreation where RowId = 'x' and FirstBodyHash is null"))),
              1);
}

// A user database stored at version 3 gains the engine's table of unsettled deletions and keeps
// its rows.
TEST(OstrelAppSchemaManagerTest, AUserDatabaseAtVersionThreeGainsTheTableOfUnsettledDeletions)
{
    const OstrelAppSchemaManager schemas(Definitions());
    const auto manager = std::dynamic_pointer_cast<SchemaManager>(schemas.UserManager());
    Lumivast::Testing::TemporaryDatabaseFolder folder;
    const auto connection = folder.Open();
    // Starts from a complete current database and then takes back only the one table and the
    // version number. The other tables keep their present shape, so the steps from version 3 run
    // over tables that are already up to date.
    WaitFor(manager->Update(connection));
    WaitFor(connection->ExecuteAsync(QStringLiteral("drop table UnsettledDeletion")));
    WaitFor(connection->ExecuteAsync(QStringLiteral("pragma user_version = 3")));
    WaitFor(connection->ExecuteAsync(QStringLiteral("insert into Mould (Id, Name) values ('x', 'kept')")));

    // Uses a new manager, as a later start of the application would, so nothing remembered from
    // the first update can influence the result.
    WaitFor(std::dynamic_pointer_cast<SchemaManager>(schemas.UserManager())->Update(connection));
    EXPECT_TRUE(Tables(connection).contains(QStringLiteral("UnsettledDeletion")));
    EXPECT_EQ(UserVersion(connection), 5);
    EXPECT_EQ(WaitFor(connection->ExecuteScalarAsync<QString>(QStringLiteral("select Name from Mould"))),
              QStringLiteral("kept"));
}

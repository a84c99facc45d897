/*
 * Checks which tables and columns the user and main schemas produce, for new databases and for
 * stored ones at an older version. The older ones are built by hand: create the tables of that
 * time, write user_version, then run Update from the matching manager. The result is read back
 * with plain SQL, so the checks do not depend on the schema manager's own view. The two schemas
 * count their versions separately, the user schema up to 4 and the main schema up to 2.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Database/AppSchemaManager.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUser.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/VersionStorageModel.h"
#include "tests/Lumivast.EntityModel.Synchronization/TestEntityDefinition.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include "Lumivast.Common.Sqlite/Schema/SchemaManager.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::Database {

using Common::Sqlite::Database::RecordType;
using Lumivast::Testing::WaitFor;

namespace {

// Asks for a fixed list of names one by one, so the result comes in the order of this list,
// whatever order the tables were created in. A table that is not listed here goes unnoticed; a new
// model has to be added to the list.
QStringList Tables(const std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt>& connection)
{
    QStringList names;
    for (const char* table : {"Mould", "LastSuccessfulSyncDate", "LastRepairSync", "VersionStorageModel", "User", "UserRole",
                              "UserLog", "BlobUploadIdentity", "SentCreation", "UnsettledDeletion", "ActiveUser"}) {
        if (WaitFor(connection->ExecuteScalarAsync<int>(
                QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ?"), {QString::fromLatin1(table)})))
            names << QString::fromLatin1(table);
    }
    return names;
}

// SQLite keeps this number in the database file, and it is 0 in a new one.
int UserVersion(const std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt>& connection)
{
    return WaitFor(connection->ExecuteScalarAsync<int>(QStringLiteral("pragma user_version")));
}

//! A derived schema that adds a table of its own.
class ExtendedSchemaManager : public AppSchemaManager
{
public:
    using AppSchemaManager::AppSchemaManager;
    // Replaces the list of the base class instead of extending it: no other user model of the
    // engine appears in the resulting schema.
    std::vector<RecordType> GetUserModelTypes() const override
    {
        return {RecordType::Of<Models::Database::VersionStorageModel>()};
    }
};

} // namespace

// GoogleTest makes a new fixture for each test, so each starts with a folder of its own.
class AppSchemaManagerTest : public ::testing::Test
{
protected:
    Lumivast::Testing::TemporaryDatabaseFolder Folder;
    AppSchemaManager Schemas{std::make_shared<Tests::TestEntityDefinition>()};
};

TEST_F(AppSchemaManagerTest, ANewUserDatabaseGetsEveryTableAndVersionFour)
{
    // UserManager returns the interface; the cast gives access to ModelTypes, which is read to
    // check the order.
    const auto manager = std::dynamic_pointer_cast<Common::Sqlite::Schema::SchemaManager>(Schemas.UserManager());
    ASSERT_TRUE(manager);
    std::vector<QString> order;
    for (const RecordType& type : *manager->ModelTypes())
        order.push_back(type.Name());
    EXPECT_EQ(order, (std::vector<QString>{"Mould", "LastSuccessfulSyncDate", "LastRepairSync", "VersionStorageModel", "User",
                                           "UserRole", "UserLog", "BlobUploadIdentity", "SentCreation", "UnsettledDeletion"}));

    const auto connection = Folder.Open();
    WaitFor(manager->Update(connection));
    // ActiveUser is among the names looked up but must be missing here, since it belongs to the
    // main database.
    EXPECT_EQ(Tables(connection), (QStringList{"Mould", "LastSuccessfulSyncDate", "LastRepairSync", "VersionStorageModel", "User",
                                               "UserRole", "UserLog", "BlobUploadIdentity", "SentCreation", "UnsettledDeletion"}));
    EXPECT_EQ(UserVersion(connection), 4);

    // A new manager on every read.
    EXPECT_NE(Schemas.MainManager(), Schemas.MainManager());
    EXPECT_EQ(Schemas.MainManager()->TargetSchemaVersion(), 2u);
}

// A stored database gains the tables of the steps after its version and keeps its rows.
TEST_F(AppSchemaManagerTest, AnOlderUserDatabaseGainsTheTablesOfTheLaterSteps)
{
    // A version 1 database lacks VersionStorageModel and gains it from a step, while version 2
    // already has it, so both end with the same four tables. Tables such as User stay absent: an
    // update runs the later steps and does not create the full list a new database gets.
    struct Case
    {
        int version;
        QStringList tablesAfter;
    };
    for (const Case& c : {Case{1, {"Mould", "VersionStorageModel", "SentCreation", "UnsettledDeletion"}},
                          Case{2, {"Mould", "VersionStorageModel", "SentCreation", "UnsettledDeletion"}}}) {
        SCOPED_TRACE(c.version);
        // A folder for each pass, so that the second case does not start from the database the
        // first has already brought to version 4.
        Lumivast::Testing::TemporaryDatabaseFolder folder;
        const auto connection = folder.Open();
        WaitFor(connection->CreateTableAsync<Tests::Mould>());
        if (c.version >= 2)
            WaitFor(connection->CreateTableAsync<Models::Database::VersionStorageModel>());
        // The row shows that the update leaves Mould in place; dropping and creating the table
        // again would lose it.
        WaitFor(connection->ExecuteAsync(QStringLiteral("insert into Mould(Id, Version, Name) values ('x', 1, 'kept')")));
        WaitFor(connection->ExecuteAsync(QStringLiteral("pragma user_version = %1").arg(c.version)));
        WaitFor(Schemas.UserManager()->Update(connection));
        EXPECT_EQ(Tables(connection), c.tablesAfter);
        EXPECT_EQ(UserVersion(connection), 4);
        EXPECT_EQ(WaitFor(connection->ExecuteScalarAsync<QString>(QStringLiteral("select Name from Mould"))), QStringLiteral("kept"));
    }
}

// The sent marks of a database at version 2, written before their table had the fingerprint of
// the first create, are kept; the table gains the column.
TEST_F(AppSchemaManagerTest, AUserDatabaseAtVersionTwoGainsTheFingerprintOfItsSentMarks)
{
    const auto connection = Folder.Open();
    // Written out in SQL because creating the table from the present model would already include
    // FirstBodyHash, leaving the update nothing to add.
    WaitFor(connection->ExecuteAsync(
        QStringLiteral("create table SentCreation (RowId varchar(36) primary key not null, TableName varchar)")));
    WaitFor(connection->ExecuteAsync(QStringLiteral("insert into SentCreation values ('x', 'Mould')")));
    WaitFor(connection->ExecuteAsync(QStringLiteral("pragma user_version = 2")));
    WaitFor(Schemas.UserManager()->Update(connection));
    EXPECT_EQ(UserVersion(connection), 4);
    // One query checks two things: it fails if the column is missing, and it counts 1 only if the
    // old row survived with null in the new column.
    EXPECT_EQ(WaitFor(connection->ExecuteScalarAsync<int>(
                  QStringLiteral("select count(*) from SentCreation where RowId = 'x' and FirstBodyHash is null"))),
              1);
}

TEST_F(AppSchemaManagerTest, AMainDatabaseAtVersionOneGainsTheMissingColumns)
{
    const auto connection = Folder.Open();
    // Only the first two columns exist, so the three counted below can come from nowhere but the
    // update.
    WaitFor(connection->ExecuteAsync(QStringLiteral("create table ActiveUser (UserId varchar(36) primary key not null, Token varchar)")));
    WaitFor(connection->ExecuteAsync(QStringLiteral("pragma user_version = 1")));
    WaitFor(Schemas.MainManager()->Update(connection));
    EXPECT_EQ(UserVersion(connection), 2);
    EXPECT_EQ(WaitFor(connection->ExecuteScalarAsync<int>(
                  QStringLiteral("select count(*) from pragma_table_info('ActiveUser') where name in ('RefreshToken', 'ValidUntil', 'LastLogin')"))),
              3);
    // The main schema must not bring in tables of the user database.
    EXPECT_EQ(Tables(connection), QStringList{"ActiveUser"});
}

// The entity from the definition comes first and the type from the override follows, although the
// override returns only its own.
TEST_F(AppSchemaManagerTest, ADerivedSchemaKeepsTheRegisteredTypesFirst)
{
    const ExtendedSchemaManager extended(std::make_shared<Tests::TestEntityDefinition>());
    const auto manager = std::dynamic_pointer_cast<Common::Sqlite::Schema::SchemaManager>(extended.UserManager());
    std::vector<QString> order;
    for (const RecordType& type : *manager->ModelTypes())
        order.push_back(type.Name());
    EXPECT_EQ(order, (std::vector<QString>{"Mould", "VersionStorageModel"}));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Database

/*
 * Checks two ways of answering the highest version known for a record type, each against an SQLite
 * file in a temporary folder. The first storage keeps one row per type in a version table, so a
 * write is what moves its answer. The second derives the answer from the stored records through an
 * entity manager, so a write leaves it unchanged. Both tests create the table first, and the
 * second also registers a repository for the record before it asks.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/TableVersionStorage.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/VersionStorageModel.h"
#include "tests/support/AsyncTest.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

namespace {
// Serves only as a template argument: the storage needs the type's name, not an instance.
struct FirstRecord
{
};
struct SecondRecord
{
};
} // namespace

TEST(TableVersionStorageTest, VersionsAreKeptPerTypeUnderTheFullTypeName)
{
    using Lumivast::Testing::WaitFor;
    // Declared before the connection, so it is destroyed after it and the folder is removed once
    // the test has let go of the database.
    QTemporaryDir folder;
    auto connection = std::make_shared<Common::Sqlite::Database::SQLiteAsyncConnectionExt>(
        std::make_shared<Common::Sqlite::Database::SQLiteConnectionWithLock>(QDir(folder.path()).filePath("user.db")));
    WaitFor(connection->CreateTableAsync<Models::Database::VersionStorageModel>());
    TableVersionStorage storage(connection);
    EXPECT_EQ(WaitFor(storage.GetCurrentMaxVersion<FirstRecord>()), 0);
    WaitFor(storage.SetCurrentMaxVersion<FirstRecord>(25));
    WaitFor(storage.SetCurrentMaxVersion<SecondRecord>(3));
    // Replaces the 25 of the same type and must leave the 3 of SecondRecord alone.
    WaitFor(storage.SetCurrentMaxVersion<FirstRecord>(31));
    EXPECT_EQ(WaitFor(storage.GetCurrentMaxVersion<FirstRecord>()), 31);
    EXPECT_EQ(WaitFor(storage.GetCurrentMaxVersion<SecondRecord>()), 3);
    const auto rows = WaitFor(connection->QueryAsync<Models::Database::VersionStorageModel>(
        QStringLiteral("select * from VersionStorageModel order by Version")));
    // Three writes leave two rows, since the second write of FirstRecord reused its row. Ordered
    // by Version, 3 comes before 31, so rows[0] belongs to SecondRecord.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->TypeName, Common::System::FullTypeName<SecondRecord>());
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

#include "Lumivast.EntityModel.Sqlite/SqliteEntityManager.h"
#include "Lumivast.EntityModel.Sqlite/SqliteEntityRepository.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/QueryMaxVersionStorage.h"
#include "tests/Lumivast.EntityModel.Synchronization/SyncTestRecords.h"

namespace Lumivast::EntityModel::Synchronization::Implementations {

TEST(QueryMaxVersionStorageTest, TheVersionIsTheHighestStoredOneAndStoringDoesNothing)
{
    using Lumivast::Testing::WaitFor;
    QTemporaryDir folder;
    auto connection = std::make_shared<Common::Sqlite::Database::SQLiteAsyncConnectionExt>(
        std::make_shared<Common::Sqlite::Database::SQLiteConnectionWithLock>(QDir(folder.path()).filePath("user.db")));
    WaitFor(connection->CreateTableAsync<Tests::Mould>());
    auto manager = std::make_shared<EntityModel::Sqlite::SqliteEntityManager>(connection);
    manager->AddRepository(std::make_shared<EntityModel::SQLite::SqliteEntityRepository<Tests::Mould>>(connection));
    QueryMaxVersionStorage storage(manager);
    EXPECT_EQ(WaitFor(storage.GetCurrentMaxVersion<Tests::Mould>()), 0);
    // The highest version is inserted in the middle, so an answer taken from the first or the last
    // row would fail.
    for (const qint64 version : {4, 17, 9}) {
        auto row = Tests::MakeMould(QStringLiteral("m"), QStringLiteral("ok"));
        row->Version = version;
        WaitFor(connection->InsertAsync(row));
    }
    // 100 lies above the stored versions; had it been kept, the next read would give 100 instead
    // of 17.
    WaitFor(storage.SetCurrentMaxVersion<Tests::Mould>(100));
    EXPECT_EQ(WaitFor(storage.GetCurrentMaxVersion<Tests::Mould>()), 17);
    EXPECT_THROW(QueryMaxVersionStorage(std::shared_ptr<EntityModel::IEntityManager>()), Common::System::ArgumentNullException);
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations

#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/TableVersionStorage.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/VersionStorageModel.h"
#include "tests/support/AsyncTest.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

namespace {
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
    QTemporaryDir folder;
    auto connection = std::make_shared<Common::Sqlite::Database::SQLiteAsyncConnectionExt>(
        std::make_shared<Common::Sqlite::Database::SQLiteConnectionWithLock>(QDir(folder.path()).filePath("user.db")));
    WaitFor(connection->CreateTableAsync<Models::Database::VersionStorageModel>());
    TableVersionStorage storage(connection);
    EXPECT_EQ(WaitFor(storage.GetCurrentMaxVersion<FirstRecord>()), 0);
    WaitFor(storage.SetCurrentMaxVersion<FirstRecord>(25));
    WaitFor(storage.SetCurrentMaxVersion<SecondRecord>(3));
    WaitFor(storage.SetCurrentMaxVersion<FirstRecord>(31));
    EXPECT_EQ(WaitFor(storage.GetCurrentMaxVersion<FirstRecord>()), 31);
    EXPECT_EQ(WaitFor(storage.GetCurrentMaxVersion<SecondRecord>()), 3);
    const auto rows = WaitFor(connection->QueryAsync<Models::Database::VersionStorageModel>(
        QStringLiteral("select * from VersionStorageModel order by Version")));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->TypeName, Common::System::FullTypeName<SecondRecord>());
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

#include "Lumivast.EntityModel.Synchronization/Services/Database/DBPragmas.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Extensions/SqlitePragmaExtensions.h"
#include "tests/support/AsyncTest.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::Database {

using Common::Sqlite::Extensions::SqlitePragmaExtensions;
using Lumivast::Testing::WaitFor;

TEST(DBPragmasTest, AppliedToADatabase)
{
    // Declared before the connection and so destroyed after it: the database is closed before its
    // folder is removed.
    QTemporaryDir folder;
    auto connection = std::make_shared<Common::Sqlite::Database::SQLiteAsyncConnectionExt>(
        std::make_shared<Common::Sqlite::Database::SQLiteConnectionWithLock>(QDir(folder.path()).filePath("user.db")));
    WaitFor(SqlitePragmaExtensions::SetPragmas(connection, DBPragmas::Pragmas()));
    // Settings such as busy_timeout and foreign_keys belong to a connection and are not stored in
    // the file, so reading them through another connection would prove nothing.
    const auto values = WaitFor(SqlitePragmaExtensions::GetPragmas(
        connection, {"journal_mode", "busy_timeout", "synchronous", "foreign_keys", "temp_store", "encoding",
                     "legacy_file_format"}));
    EXPECT_EQ(values.At("journal_mode"), QStringLiteral("wal"));
    EXPECT_EQ(values.At("busy_timeout"), QStringLiteral("1000"));
    EXPECT_EQ(values.At("synchronous"), QStringLiteral("1"));
    EXPECT_EQ(values.At("foreign_keys"), QStringLiteral("0"));
    EXPECT_EQ(values.At("temp_store"), QStringLiteral("1"));
    EXPECT_EQ(values.At("encoding"), QStringLiteral("UTF-8"));
    // This SQLite no longer knows legacy_file_format: setting it does nothing, reading gives none.
    EXPECT_TRUE(values.At("legacy_file_format").isNull());
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Database

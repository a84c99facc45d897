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
    const std::vector<std::pair<QString, QString>> expected = {
        {"auto_vacuum", "0"},     {"automatic_index", "1"},          {"busy_timeout", "1000"},
        {"cache_spill", "true"},  {"case_sensitive_like", "false"},  {"encoding", "\"UTF-8\""},
        {"foreign_keys", "false"}, {"ignore_check_constraints", "false"}, {"journal_mode", "WAL"},
        {"legacy_file_format", "false"}, {"locking_mode", "NORMAL"}, {"read_uncommitted", "false"},
        {"synchronous", "1"},     {"temp_store", "1"}};
    const std::vector<std::pair<QString, QString>> actual(DBPragmas::Pragmas().begin(), DBPragmas::Pragmas().end());
    EXPECT_EQ(actual, expected);

    QTemporaryDir folder;
    auto connection = std::make_shared<Common::Sqlite::Database::SQLiteAsyncConnectionExt>(
        std::make_shared<Common::Sqlite::Database::SQLiteConnectionWithLock>(QDir(folder.path()).filePath("user.db")));
    WaitFor(SqlitePragmaExtensions::SetPragmas(connection, DBPragmas::Pragmas()));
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

#include "Lumivast.EntityModel.Synchronization/Services/User/ActiveUserTokenProtection.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::User {

using Lumivast::Testing::WaitFor;
using Models::Database::User::ActiveUser;

// These run against the session's Secret Service; scripts/test.sh starts a session bus with an
// unlocked keyring for them.
class ActiveUserTokenProtectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "No session bus: run the tests through scripts/test.sh, which starts the Secret Service";
        Connection = Folder.Open();
        WaitFor(Connection->CreateTableAsync<ActiveUser>());
    }

    static std::shared_ptr<ActiveUser> SignedIn(const QString& token, const QString& refresh)
    {
        auto row = std::make_shared<ActiveUser>();
        row->UserId = QUuid::createUuid();
        row->Token = token;
        row->RefreshToken = refresh;
        return row;
    }
    std::shared_ptr<ActiveUser> ReadBack(const QUuid& id)
    {
        return WaitFor(Connection->FindAsync<ActiveUser>(Common::Sqlite::Database::SqlValue(id)));
    }

    // A service name of its own, so the test never touches the entries of a real installation.
    const ActiveUserTokenProtection Protection{QStringLiteral("Lumivast.Tests.") + QUuid::createUuid().toString(QUuid::WithoutBraces)};
    Lumivast::Testing::TemporaryDatabaseFolder Folder;
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> Connection;
};

TEST_F(ActiveUserTokenProtectionTest, TokensNeverReachTheDatabaseFile)
{
    const auto row = SignedIn(QStringLiteral("access-7f3a"), QStringLiteral("refresh-91bc"));
    WaitFor(Protection.SealAsync(row));
    WaitFor(Connection->InsertAsync(row));
    WaitFor(Connection->GetConnection()->CloseAsync());

    QFile file(Folder.FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll() + [&] {
        QFile wal(Folder.FilePath() + QStringLiteral("-wal"));
        return wal.open(QIODevice::ReadOnly) ? wal.readAll() : QByteArray();
    }();
    EXPECT_FALSE(bytes.contains("access-7f3a"));
    EXPECT_FALSE(bytes.contains("refresh-91bc"));

    Connection = Folder.Open();
    const auto read = ReadBack(row->UserId);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->Token.isNull());
    EXPECT_FALSE(read->ProtectedToken.isNull()); // the row still says "has a token"
    WaitFor(Protection.OpenAsync(read));
    EXPECT_EQ(read->Token, QStringLiteral("access-7f3a"));
    EXPECT_EQ(read->RefreshToken, QStringLiteral("refresh-91bc"));
    WaitFor(Protection.ForgetAsync(row->UserId));
}

TEST_F(ActiveUserTokenProtectionTest, WhatCannotBeOpenedCountsAsNoToken)
{
    // An older write of the same user: its reference no longer matches the entry.
    const auto row = SignedIn(QStringLiteral("first"), QStringLiteral("r1"));
    WaitFor(Protection.SealAsync(row));
    auto stale = std::make_shared<ActiveUser>(*row);
    row->Token = QStringLiteral("second");
    WaitFor(Protection.SealAsync(row));
    WaitFor(Protection.OpenAsync(stale));
    EXPECT_TRUE(stale->Token.isNull());
    EXPECT_TRUE(stale->RefreshToken.isNull());

    // A plain text left in a column from elsewhere is not taken for a token.
    auto planted = std::make_shared<ActiveUser>(*row);
    planted->ProtectedToken = QStringLiteral("clear-text-token");
    planted->ProtectedRefreshToken = QStringLiteral("clear-text-token");
    WaitFor(Protection.OpenAsync(planted));
    EXPECT_TRUE(planted->Token.isNull());

    // Signing out: no tokens, no entry, null columns.
    row->Token = QString();
    row->RefreshToken = QString();
    WaitFor(Protection.SealAsync(row));
    EXPECT_TRUE(row->ProtectedToken.isNull());
    EXPECT_TRUE(row->ProtectedRefreshToken.isNull());
    auto afterSignOut = std::make_shared<ActiveUser>(*stale);
    WaitFor(Protection.OpenAsync(afterSignOut));
    EXPECT_TRUE(afterSignOut->Token.isNull());
    WaitFor(Protection.ForgetAsync(row->UserId)); // a missing entry is no error
}

} // namespace Lumivast::EntityModel::Synchronization::Services::User

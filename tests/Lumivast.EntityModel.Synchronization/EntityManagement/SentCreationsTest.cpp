#include "Lumivast.EntityModel.Synchronization/EntityManagement/SentCreations.h"
#include "tests/Lumivast.EntityModel.Synchronization/SyncTestRecords.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::EntityManagement {

using Lumivast::Testing::WaitFor;
using Tests::MakeMould;
using Tests::Mould;

class SentCreationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Connection = _folder.Open();
        WaitFor(Connection->CreateTableAsync<Mould>());
    }

    std::shared_ptr<Mould> Stored(const QString& name, const QString& status)
    {
        auto row = MakeMould(name, status);
        EXPECT_EQ(WaitFor(Connection->InsertAsync(row)), 1);
        return row;
    }

    QString StoredHash(const QUuid& id)
    {
        return WaitFor(Connection->ExecuteScalarAsync<QString>(
            QStringLiteral("select FirstBodyHash from SentCreation where RowId = ?"), {Common::Sqlite::Database::SqlValue(id)}));
    }

    Lumivast::Testing::TemporaryDatabaseFolder _folder;
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> Connection;
};

// The first create's fingerprint stays with the mark through every retry, so it still tells
// whether the row changed here since the server may have stored it.
TEST_F(SentCreationsTest, AMarkKeepsTheFirstCreatesFingerprint)
{
    const SentCreations sent(Connection);
    const auto row = Stored(QStringLiteral("new"), QStringLiteral("insert"));

    const CreationMark first = WaitFor(sent.MarkIfPending(*row, QStringLiteral("insert"), QStringLiteral("first")));
    EXPECT_TRUE(first.Marked);
    EXPECT_FALSE(first.SentBefore);
    EXPECT_EQ(first.FirstBodyHash, QStringLiteral("first"));

    const CreationMark retry = WaitFor(sent.MarkIfPending(*row, QStringLiteral("insert"), QStringLiteral("edited")));
    EXPECT_TRUE(retry.Marked);
    EXPECT_TRUE(retry.SentBefore);
    EXPECT_EQ(retry.FirstBodyHash, QStringLiteral("first"));
    EXPECT_EQ(StoredHash(row->Id), QStringLiteral("first"));
    EXPECT_TRUE(WaitFor(sent.WasSent<Mould>(row->Id)));
}

// A row that is no longer a pending insertion is not marked, and its earlier mark is not changed.
TEST_F(SentCreationsTest, ARowThatIsNoLongerPendingIsNotMarked)
{
    const SentCreations sent(Connection);
    const auto row = Stored(QStringLiteral("sent"), QStringLiteral("insert"));
    ASSERT_TRUE(WaitFor(sent.MarkIfPending(*row, QStringLiteral("insert"), QStringLiteral("first"))));
    WaitFor(Connection->ExecuteAsync(QStringLiteral("update Mould set SyncStatus = 'delete'")));

    const CreationMark later = WaitFor(sent.MarkIfPending(*row, QStringLiteral("insert"), QStringLiteral("edited")));
    EXPECT_FALSE(later);
    EXPECT_EQ(StoredHash(row->Id), QStringLiteral("first"));
    EXPECT_FALSE(WaitFor(sent.MarkIfPending(*MakeMould(QStringLiteral("not stored")), QStringLiteral("insert"), QStringLiteral("x"))));
}

// A sent-mark table of an older build gains the fingerprint column on first use; its marks stay,
// as creates sent before with no fingerprint, and a retry does not give them one.
TEST_F(SentCreationsTest, AnOlderMarkTableGainsTheFingerprintAndKeepsItsMarks)
{
    const auto row = Stored(QStringLiteral("sent by an older build"), QStringLiteral("insert"));
    WaitFor(Connection->ExecuteAsync(
        QStringLiteral("create table SentCreation (RowId varchar(36) primary key not null, TableName varchar)")));
    WaitFor(Connection->ExecuteAsync(QStringLiteral("insert into SentCreation (RowId, TableName) values (?, 'Mould')"),
                                     {Common::Sqlite::Database::SqlValue(row->Id)}));

    const SentCreations sent(Connection);
    const CreationMark retry = WaitFor(sent.MarkIfPending(*row, QStringLiteral("insert"), QStringLiteral("now")));
    EXPECT_TRUE(retry.Marked);
    EXPECT_TRUE(retry.SentBefore);
    EXPECT_TRUE(retry.FirstBodyHash.isEmpty());
    EXPECT_TRUE(StoredHash(row->Id).isNull());
}

} // namespace Lumivast::EntityModel::Synchronization::EntityManagement

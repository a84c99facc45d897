#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SqlStreamedEntityDeleter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SqlStreamedGuardedUpsert.h"

#include "tests/Lumivast.EntityModel.Synchronization/support/SinkRow.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

#include <map>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

namespace {

using Lumivast::Testing::WaitFor;
using namespace Lumivast::EntityModel::Synchronization::Testing;

class GuardedWritersTest : public ::testing::Test
{
protected:
    void SetUp() override { WaitFor(db.connection->CreateTableAsync<SinkRow>()); }

    void Store(const std::shared_ptr<SinkRow>& row) { WaitFor(db.connection->InsertAsync(row)); }

    std::map<QUuid, std::pair<QString, QString>> Rows()
    {
        std::map<QUuid, std::pair<QString, QString>> rows;
        for (const auto& row : WaitFor(db.connection->QueryAsync<SinkRow>(QStringLiteral("select * from SinkRow"))))
            rows[row->Id] = {row->Name, row->SyncStatus};
        return rows;
    }

    TemporaryDatabase db;
};

} // namespace

TEST_F(GuardedWritersTest, TheUpsertReplacesOnlyRowsWithoutLocalChanges)
{
    const auto ok = MakeSinkRow("ok local", "ok");
    const auto edited = MakeSinkRow("edited local", "update");
    const auto untouched = MakeSinkRow("null local", QString());
    for (const auto& row : {ok, edited, untouched})
        Store(row);

    SqlStreamedGuardedUpsert<SinkRow> upsert(db.connection, SyncWriteGuard(QStringLiteral("SyncStatus"), {"ok"}));
    EXPECT_EQ(upsert.ItemsPerBatch(), (999 - 1) / 5);
    const auto fresh = MakeSinkRow("new", "ok");
    for (const auto& row : {ok, edited, untouched, fresh}) {
        auto server = std::make_shared<SinkRow>(*row);
        server->Name = QStringLiteral("server ") + row->Name;
        server->SyncStatus = QStringLiteral("ok");
        WaitFor(upsert.Push(server));
    }
    WaitFor(upsert.Flush());
    const auto rows = Rows();
    EXPECT_EQ(rows.at(ok->Id), std::make_pair(QStringLiteral("server ok local"), QStringLiteral("ok")));
    EXPECT_EQ(rows.at(edited->Id), std::make_pair(QStringLiteral("edited local"), QStringLiteral("update")));
    EXPECT_EQ(rows.at(untouched->Id), std::make_pair(QStringLiteral("server null local"), QStringLiteral("ok")));
    EXPECT_EQ(rows.at(fresh->Id), std::make_pair(QStringLiteral("server new"), QStringLiteral("ok")));
    EXPECT_EQ(upsert.StoreFailures(), 0);
}

TEST_F(GuardedWritersTest, AFailedBatchIsWrittenRowByRowAndOnlyTheOffendingRowIsReported)
{
    std::vector<QString> failed;
    SqlStreamedGuardedUpsert<SinkRow> upsert(
        db.connection, SyncWriteGuard(QStringLiteral("SyncStatus"), {"ok"}),
        [&failed](const std::shared_ptr<SinkRow>& row, std::exception_ptr error) {
            EXPECT_TRUE(error);
            failed.push_back(row->Id.toString());
        },
        15); // three rows per statement
    std::vector<std::shared_ptr<SinkRow>> rows = {MakeSinkRow("a", "ok"), MakeSinkRow(QString(), "ok"),
                                                  MakeSinkRow("c", "ok"), MakeSinkRow("d", "ok")};
    for (const auto& row : rows)
        WaitFor(upsert.Push(row)); // the third push writes the failing batch: the push still succeeds
    WaitFor(upsert.Flush());
    EXPECT_EQ(failed, std::vector<QString>{rows[1]->Id.toString()});
    EXPECT_EQ(upsert.StoreFailures(), 1);
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(GuardedWritersTest, AnUploadReplyIsWrittenOnlyOverTheRowAsUploaded)
{
    SqlStreamedGuardedUpsert<SinkRow> writer(db.connection, SyncWriteGuard(QStringLiteral("SyncStatus"), {"ok"}));
    const auto unchanged = MakeSinkRow("sent", "update", 1);
    const auto editedLater = MakeSinkRow("sent", "insert", 1);
    for (const auto& row : {unchanged, editedLater})
        Store(row);
    // The technician edits the second row after the upload read it.
    auto edit = std::make_shared<SinkRow>(*editedLater);
    edit->Name = QStringLiteral("edited meanwhile");
    WaitFor(db.connection->UpdateAsync(edit));
    for (const auto& uploaded : {unchanged, editedLater}) {
        auto reply = std::make_shared<SinkRow>(*uploaded);
        reply->Version = 40;
        reply->Name = QStringLiteral("server");
        reply->SyncStatus = QStringLiteral("ok");
        WaitFor(writer.StoreUploadReply(reply, uploaded, QStringLiteral("insert"), QStringLiteral("update")));
    }
    const auto stored = WaitFor(db.connection->QueryAsync<SinkRow>(QStringLiteral("select * from SinkRow")));
    for (const auto& row : stored) {
        EXPECT_EQ(row->Version, 40);
        if (row->Id == unchanged->Id)
            EXPECT_EQ(std::make_pair(row->Name, row->SyncStatus), std::make_pair(QStringLiteral("server"), QStringLiteral("ok")));
        else
            EXPECT_EQ(std::make_pair(row->Name, row->SyncStatus),
                      std::make_pair(QStringLiteral("edited meanwhile"), QStringLiteral("update")));
    }

    auto failed = std::make_shared<SinkRow>(*unchanged);
    failed->Name = QStringLiteral("stale copy");
    failed->SyncError = QStringLiteral("[409] conflict");
    WaitFor(writer.StoreSyncError(failed));
    const auto afterError = WaitFor(db.connection->QueryAsync<SinkRow>(
        QStringLiteral("select * from SinkRow where Id = ?"), {unchanged->Id}));
    ASSERT_EQ(afterError.size(), 1u);
    EXPECT_EQ(afterError[0]->SyncError, QStringLiteral("[409] conflict"));
    EXPECT_EQ(afterError[0]->Name, QStringLiteral("server")) << "only SyncError is written";
}

TEST_F(GuardedWritersTest, TheGuardedDeleterKeepsLocallyChangedRows)
{
    const auto ok = MakeSinkRow("ok", "ok");
    const auto deleted = MakeSinkRow("delete", "delete");
    const auto none = MakeSinkRow("null", QString());
    const auto edited = MakeSinkRow("edited", "update");
    for (const auto& row : {ok, deleted, none, edited})
        Store(row);
    SqlStreamedEntityDeleter<SinkRow> deleter(db.connection, 999, SyncWriteGuard(QStringLiteral("SyncStatus"), {"ok", "delete"}));
    WaitFor(deleter.Push(ok));
    WaitFor(deleter.PushKey(deleted->Id));
    WaitFor(deleter.PushKey(none->Id));
    WaitFor(deleter.PushKey(edited->Id));
    WaitFor(deleter.PushKey(QUuid::createUuid())); // no such row: nothing happens
    EXPECT_EQ(Rows().size(), 4u) << "nothing is written before the batch is full or flushed";
    WaitFor(deleter.Flush());
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.begin()->first, edited->Id);
}

TEST_F(GuardedWritersTest, TheDeleterWritesAFullBatchDuringThePushThatFillsIt)
{
    SqlStreamedEntityDeleter<SinkRow> deleter(db.connection, 999);
    for (int i = 0; i < 1000; ++i)
        WaitFor(deleter.PushKey(QUuid::createUuid()));
    EXPECT_EQ(deleter.PendingCount(), 1u);
    WaitFor(deleter.Flush());
    EXPECT_EQ(deleter.PendingCount(), 0u);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

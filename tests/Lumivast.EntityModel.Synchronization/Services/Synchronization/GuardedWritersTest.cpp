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
    EXPECT_EQ(upsert.ItemsPerBatch(), (999 - 1) / 4);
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
        12); // three rows per statement
    std::vector<std::shared_ptr<SinkRow>> rows = {MakeSinkRow("a", "ok"), MakeSinkRow(QString(), "ok"),
                                                  MakeSinkRow("c", "ok"), MakeSinkRow("d", "ok")};
    for (const auto& row : rows)
        WaitFor(upsert.Push(row)); // the third push writes the failing batch: the push still succeeds
    WaitFor(upsert.Flush());
    EXPECT_EQ(failed, std::vector<QString>{rows[1]->Id.toString()});
    EXPECT_EQ(upsert.StoreFailures(), 1);
    EXPECT_EQ(Rows().size(), 3u);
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

#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SqlStreamedEntityDeleter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SqlStreamedGuardedUpsert.h"

#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "tests/Lumivast.EntityModel.Synchronization/SyncTestRecords.h"
#include "tests/support/AsyncTest.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

namespace {

using Lumivast::Testing::WaitFor;
using Tests::MakeMould;
using Tests::Mould;

class GuardedWritersTest : public ::testing::Test
{
protected:
    void SetUp() override { WaitFor(connection->CreateTableAsync<Mould>()); }

    void Store(const std::shared_ptr<Mould>& row) { WaitFor(connection->InsertAsync(row)); }

    std::map<QUuid, std::pair<QString, QString>> Rows()
    {
        std::map<QUuid, std::pair<QString, QString>> rows;
        for (const auto& row : WaitFor(connection->QueryAsync<Mould>(QStringLiteral("select * from Mould"))))
            rows[row->Id] = {row->Name, row->SyncStatus};
        return rows;
    }

    QTemporaryDir folder;
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection =
        std::make_shared<Common::Sqlite::Database::SQLiteAsyncConnectionExt>(
            std::make_shared<Common::Sqlite::Database::SQLiteConnectionWithLock>(QDir(folder.path()).filePath("user.db")));
    std::shared_ptr<const EntityManagement::GuardedSyncWriter<Mould>> writer =
        std::make_shared<const EntityManagement::GuardedSyncWriter<Mould>>(
            connection, Implementations::SimpleStatusConstraints::DefaultCollection());
};

} // namespace

TEST_F(GuardedWritersTest, TheUpsertReplacesOnlyRowsWithoutLocalChanges)
{
    const auto ok = MakeMould("ok local", "ok");
    const auto edited = MakeMould("edited local", "update");
    const auto untouched = MakeMould("null local", QString());
    for (const auto& row : {ok, edited, untouched})
        Store(row);

    SqlStreamedGuardedUpsert<Mould> upsert(connection, writer, {}, 3); // a transaction of two statements at most
    const auto fresh = MakeMould("new", "ok");
    for (const auto& row : {ok, edited, untouched, fresh}) {
        auto server = std::make_shared<Mould>(*row);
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
    WaitFor(connection->ExecuteAsync(QStringLiteral(
        "create trigger refuse before insert on Mould when new.Name = 'poison' begin select raise(abort, 'refused'); end")));
    std::vector<QUuid> failed;
    SqlStreamedGuardedUpsert<Mould> upsert(connection, writer, [&failed](const std::shared_ptr<Mould>& row, std::exception_ptr error) {
        EXPECT_TRUE(error);
        failed.push_back(row->Id);
    });
    std::vector<std::shared_ptr<Mould>> rows;
    for (int i = 0; i < 200; ++i) // more than one statement: the whole transaction fails at first
        rows.push_back(MakeMould(i == 70 ? QStringLiteral("poison") : QStringLiteral("row %1").arg(i), "ok"));
    for (const auto& row : rows)
        WaitFor(upsert.Push(row));
    WaitFor(upsert.Flush()); // the failing batch is written at the flush: the flush still succeeds
    EXPECT_EQ(failed, std::vector<QUuid>{rows[70]->Id});
    EXPECT_EQ(upsert.StoreFailures(), 1);
    EXPECT_EQ(Rows().size(), 199u);
}

TEST_F(GuardedWritersTest, AnUploadReplyIsWrittenOnlyOverTheRowAsUploaded)
{
    SqlStreamedGuardedUpsert<Mould> upsert(connection, writer);
    const auto unchanged = MakeMould("sent", "update");
    const auto editedLater = MakeMould("sent", "insert");
    const auto deletedLater = MakeMould("sent", "insert");
    for (const auto& row : {unchanged, editedLater, deletedLater})
        Store(row);
    // The technician edits the second row and deletes the third after the upload read them.
    WaitFor(connection->ExecuteAsync(QStringLiteral("update Mould set Name = 'edited meanwhile' where Id = ?"),
                                     {editedLater->Id}));
    WaitFor(connection->ExecuteAsync(QStringLiteral("delete from Mould where Id = ?"), {deletedLater->Id}));
    for (const auto& uploaded : {unchanged, editedLater, deletedLater}) {
        auto reply = std::make_shared<Mould>(*uploaded);
        reply->Version = 40;
        reply->Name = QStringLiteral("server");
        reply->SyncStatus = QStringLiteral("ok");
        WaitFor(upsert.StoreUploadReply(reply, uploaded, QStringLiteral("insert"), QStringLiteral("update"),
                                        QStringLiteral("delete")));
    }
    const std::map<QUuid, std::pair<QString, QString>> expected = {
        {unchanged->Id, {QStringLiteral("server"), QStringLiteral("ok")}},
        {editedLater->Id, {QStringLiteral("edited meanwhile"), QStringLiteral("update")}},
        // The server has the row now: it comes back as a deletion to be sent.
        {deletedLater->Id, {QStringLiteral("server"), QStringLiteral("delete")}},
    };
    std::map<QUuid, std::pair<QString, QString>> written;
    for (const auto& row : WaitFor(connection->QueryAsync<Mould>(QStringLiteral("select * from Mould")))) {
        EXPECT_EQ(row->Version, 40);
        written[row->Id] = {row->Name, row->SyncStatus};
    }
    EXPECT_EQ(written, expected);

    auto failed = std::make_shared<Mould>(*unchanged);
    failed->Name = QStringLiteral("stale copy");
    failed->SyncError = QStringLiteral("[409] conflict");
    WaitFor(upsert.StoreSyncError(failed));
    const auto stored = WaitFor(connection->QueryAsync<Mould>(QStringLiteral("select * from Mould where Id = ?"), {unchanged->Id}));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->SyncError, QStringLiteral("[409] conflict"));
    EXPECT_EQ(stored[0]->Name, QStringLiteral("server")) << "only SyncError is written";
}

TEST_F(GuardedWritersTest, TheDeleterKeepsLocallyChangedRowsAndWritesFullBatchesDuringThePush)
{
    const auto ok = MakeMould("ok", "ok");
    const auto deleted = MakeMould("delete", "delete");
    const auto edited = MakeMould("edited", "update");
    for (const auto& row : {ok, deleted, edited})
        Store(row);
    SqlStreamedEntityDeleter<Mould> deleter(writer, 4);
    WaitFor(deleter.Push(ok));
    WaitFor(deleter.PushKey(deleted->Id));
    WaitFor(deleter.PushKey(QUuid::createUuid())); // no such row: nothing happens
    EXPECT_EQ(Rows().size(), 3u) << "nothing is written before the batch is full or flushed";
    WaitFor(deleter.PushKey(edited->Id)); // the fourth key fills the batch
    EXPECT_EQ(deleter.PendingCount(), 0u);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.begin()->first, edited->Id);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

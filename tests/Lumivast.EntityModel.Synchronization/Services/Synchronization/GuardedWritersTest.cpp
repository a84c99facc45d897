/*
 * Checks, against a real SQLite database in a temporary folder, which local rows the streamed
 * writers may overwrite or delete and which they have to leave alone. A test stores rows with a
 * chosen SyncStatus, pushes server rows or keys into an upsert or deleter that works through the
 * fixture's one GuardedSyncWriter, and reads the table back. Pushed rows wait in a batch, so a
 * test has to fill the batch or call Flush before it reads. The last two tests add records of
 * unsettled deletions and check how these steer the writers and the identity fetcher.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/EntityIdentityFetcher/LocalEntityIdentityFetcher.h"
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

    //! Keeps the deletion of the row as unsettled, made at `deletedAt`.
    void Unsettle(const QUuid& id, Common::System::DateTime deletedAt = Common::System::DateTime::UtcNow())
    {
        // Runs with each call, also when the table is there from the call before. A test that
        // doesn't call Unsettle gets no such table from the fixture.
        WaitFor(connection->CreateTableAsync<Models::Database::UnsettledDeletion>());
        WaitFor(connection->ExecuteAsync(
            QStringLiteral("insert into UnsettledDeletion(RowId, TableName, DeletedAt) values (?, 'Mould', ?)"),
            {id, Common::Sqlite::Database::SqlValue::FromDateTime(deletedAt)}));
    }
    bool Unsettled(const QUuid& id)
    {
        return WaitFor(connection->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from UnsettledDeletion where RowId = ?"), {id}))
            == 1;
    }

    // Maps the row id to its Name and SyncStatus. Tests look rows up with at(), which throws for
    // an absent id, so a lost row fails the test instead of comparing as empty.
    std::map<QUuid, std::pair<QString, QString>> Rows()
    {
        std::map<QUuid, std::pair<QString, QString>> rows;
        for (const auto& row : WaitFor(connection->QueryAsync<Mould>(QStringLiteral("select * from Mould"))))
            rows[row->Id] = {row->Name, row->SyncStatus};
        return rows;
    }

    // The order of these members matters: the database path is taken from folder and the writer
    // takes the connection. They are destroyed in reverse, so the fixture lets go of the database
    // before the folder is removed.
    QTemporaryDir folder;
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection =
        std::make_shared<Common::Sqlite::Database::SQLiteAsyncConnectionExt>(
            std::make_shared<Common::Sqlite::Database::SQLiteConnectionWithLock>(QDir(folder.path()).filePath("user.db")));
    std::shared_ptr<const EntityManagement::GuardedSyncWriter<Mould>> writer =
        std::make_shared<const EntityManagement::GuardedSyncWriter<Mould>>(
            connection, Implementations::SimpleStatusConstraints::DefaultCollection());
};

} // namespace

// A local row is free to be replaced when its SyncStatus is "ok" or null; "update" marks a local
// edit that has to survive. A server row whose id is not stored yet is inserted.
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
    // Four rows against a batch of three leave one waiting, and Flush has to write it before the
    // table is read.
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
    // The callback gets the row together with the error that refused it. It is called for row 70
    // once, although the batch failed first and the row failed again on its own; the other 199 are
    // stored, so the retry goes on past the refused row.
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

// Between the upload's read and the reply a row can have stayed the same, been edited or been
// deleted. StoreUploadReply gets the row as it was uploaded to tell these apart, and the three
// status names to write the outcome with.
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
        // A row still stored as "sent" may be replaced by the reply. "edited meanwhile" differs
        // from the uploaded copy, so the local name stays and the status goes from "insert" to
        // "update": the edit has to reach the server as a change to a row it already knows.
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
        // The version is taken over in all three outcomes, also where the local name is kept, so
        // the kept edit now stands on the server's version 40.
        EXPECT_EQ(row->Version, 40);
        written[row->Id] = {row->Name, row->SyncStatus};
    }
    EXPECT_EQ(written, expected);

    // The copy handed in with a sync error may be outdated. Writing all of it would put "stale
    // copy" over "server", so the row is found by its Id and just the error text is stored.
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
    // The unknown key counts too: one row and three keys make the four. The batch is written
    // within this push, without a Flush, and the row that is kept for its local edit doesn't stay
    // pending.
    WaitFor(deleter.PushKey(edited->Id)); // the fourth key fills the batch
    EXPECT_EQ(deleter.PendingCount(), 0u);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.begin()->first, edited->Id);
}

// A row deleted here whose create was sent stays deleted whenever the server shows it live, until
// the server reports it deleted; the answer to this device's own DELETE settles nothing.
TEST_F(GuardedWritersTest, AnUnsettledDeletionKeepsItsRowDeletedUntilTheServerReportsIt)
{
    const auto landed = MakeMould("landed", "ok");        // its create landed after the deletion
    const auto answered = MakeMould("answered", "delete"); // its DELETE is answered now
    const auto reported = MakeMould("reported", "delete"); // the server reports it deleted
    const auto other = MakeMould("other", "ok");
    // Just one of the rows is stored: landed arrives later through the upsert, and reported has a
    // kept deletion but no row, so its record has to be settled without a row to delete.
    Store(answered);
    for (const auto& row : {landed, answered, reported})
        Unsettle(row->Id);

    SqlStreamedGuardedUpsert<Mould> upsert(connection, writer, {}, 2);
    WaitFor(upsert.Push(landed));
    WaitFor(upsert.Push(other));
    const auto stored = Rows();
    EXPECT_EQ(stored.at(landed->Id).second, QStringLiteral("delete")) << "the landed row came back to life";
    EXPECT_EQ(stored.at(other->Id).second, QStringLiteral("ok"));
    // The same for a row written on its own, as a failed batch's rows are.
    WaitFor(connection->ExecuteAsync(QStringLiteral("delete from Mould where Id = ?"), {landed->Id}));
    // The stored row was removed first, so the "delete" read below comes from this single write
    // and not from the batch before.
    EXPECT_TRUE(WaitFor(writer->UpsertUnlessChanged(landed)));
    EXPECT_EQ(Rows().at(landed->Id).second, QStringLiteral("delete"));

    SqlStreamedEntityDeleter<Mould> deleter(writer);
    // Push and PushKey differ here: a pushed row with status "delete" removes the stored row and
    // leaves the record, while a pushed key stands for the server's own report and removes the
    // record as well.
    WaitFor(deleter.Push(answered)); // the deletion upload's confirmed row, stored as a deletion
    WaitFor(deleter.PushKey(reported->Id));
    WaitFor(deleter.Flush());
    EXPECT_EQ(Rows().count(answered->Id), 0u);
    EXPECT_TRUE(Unsettled(answered->Id)) << "a DELETE answered before the create landed settles nothing";
    EXPECT_FALSE(Unsettled(reported->Id));
    EXPECT_TRUE(Unsettled(landed->Id));
}

// The repair counts a kept deletion as a local row only once no create can land anymore, and only
// while the row is not stored here.
TEST_F(GuardedWritersTest, TheRepairAsksForAnUnsettledDeletionOnlyPastItsLifetime)
{
    // One clock reading serves both ages. The extra minute puts the older deletions clearly beyond
    // the lifetime.
    const auto now = Common::System::DateTime::UtcNow();
    const auto past = now - Common::System::TimeSpan(SyncTuning::UnsettledDeletionLifetime) - Common::System::TimeSpan::FromMinutes(1);
    const auto local = MakeMould("local", "ok");
    const auto tombstone = MakeMould("tombstone", "delete");
    Store(local);
    Store(tombstone);
    const QUuid expired = QUuid::createUuid();
    const QUuid young = QUuid::createUuid();
    Unsettle(expired, past);
    Unsettle(young, now);
    Unsettle(tombstone->Id, past);

    EntityIdentityFetcher::LocalEntityIdentityFetcher<Mould> fetcher(connection);
    std::map<QUuid, qint64> identities;
    for (const EntityIdentity& identity : WaitFor(fetcher.FetchAllEntityIdentities({})))
        identities[identity.Id] = identity.Version;
    // Version -1 marks the expired deletion without a stored row. The tombstone has an expired
    // record too, but its row is stored, so it keeps its own version; the young deletion is left
    // out.
    EXPECT_EQ(identities, (std::map<QUuid, qint64>{{local->Id, local->Version}, {tombstone->Id, tombstone->Version}, {expired, -1}}));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

/*
 * Checks that the writes of a synchronisation run do not overwrite changes made locally in the
 * meantime. Two connections on one database file play the application and the run: local edits go
 * through the sync-state repository, which sets the status, while the guarded writer works on the
 * other connection. Downloads and deletions are guarded by the stored status, an upload reply by a
 * copy of the row as it was sent, and an error text touches one column. The tests read results
 * back through the application's connection.
 */
#include "Lumivast.EntityModel.Synchronization/EntityManagement/GuardedSyncWriter.h"
#include "Lumivast.EntityModel.Synchronization/EntityManagement/SyncStateEntityManager.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "tests/Lumivast.EntityModel.Synchronization/TestEntityDefinition.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::EntityManagement {

using Implementations::SimpleStatusConstraints;
using Lumivast::Testing::WaitFor;
using Tests::MakeMould;
using Tests::Mould;

class GuardedSyncWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application's connection and the run's, on one file, as the database service opens them.
        App = _folder.Open();
        Sync = _folder.Open();
        WaitFor(App->CreateTableAsync<Mould>());
        // The manager is a temporary and is gone after this statement; the shared pointer keeps
        // the repository usable.
        Local = SyncStateEntityManager(Tests::TestEntityDefinition().CreateEntityManager(App),
                                       SimpleStatusConstraints::DefaultCollection())
                    .RepositoryFor<Mould>();
        Writer = std::make_unique<GuardedSyncWriter<Mould>>(Sync, SimpleStatusConstraints::DefaultCollection());
    }

    // Reads on the application's connection, so it sees what the writer has committed on the other
    // one. Gives null when the row is not stored.
    std::shared_ptr<Mould> Stored(const QUuid& id)
    {
        return WaitFor(App->FindAsync<Mould>(Common::Sqlite::Database::SqlValue(id)));
    }
    //! A row as the server sends it.
    static std::shared_ptr<Mould> FromServer(const QUuid& id, const QString& name, std::int64_t version)
    {
        auto row = MakeMould(name, QStringLiteral("ok"));
        row->Id = id;
        row->Version = version;
        return row;
    }

    Lumivast::Testing::TemporaryDatabaseFolder _folder;
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> App;
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> Sync;
    std::shared_ptr<Generics::ISyncStateEntityRepository<Mould>> Local;
    std::unique_ptr<GuardedSyncWriter<Mould>> Writer;
};

TEST_F(GuardedSyncWriterTest, ADownloadNeverOverwritesARowEditedAfterItWasRead)
{
    const auto untouched = FromServer(QUuid::createUuid(), QStringLiteral("server 1"), 1);
    const auto edited = FromServer(QUuid::createUuid(), QStringLiteral("server 1"), 1);
    const auto removed = FromServer(QUuid::createUuid(), QStringLiteral("server 1"), 1);
    // The result counts the rows written. None of the three exists yet, so all are inserted.
    EXPECT_EQ(WaitFor(Writer->UpsertUnlessChanged({untouched, edited, removed})), 3);

    // While the run works, the technician edits one row and deletes another.
    auto mine = Stored(edited->Id);
    mine->Name = QStringLiteral("my edit");
    // The update turns "ok" into "update", and the deletion below keeps the row with status
    // "delete". Those statuses are what the writer must respect.
    ASSERT_TRUE(WaitFor(Local->Update(mine)));
    ASSERT_TRUE(WaitFor(Local->Delete(Stored(removed->Id))));

    // The next page brings newer versions of all three, and a new row.
    const auto fresh = FromServer(QUuid::createUuid(), QStringLiteral("new"), 2);
    // Two of four are written: the untouched row and the new one. The edited and the deleted row
    // are skipped without an error, so the count is how a caller can notice it.
    EXPECT_EQ(WaitFor(Writer->UpsertUnlessChanged({FromServer(untouched->Id, QStringLiteral("server 2"), 2),
                                                   FromServer(edited->Id, QStringLiteral("server 2"), 2),
                                                   FromServer(removed->Id, QStringLiteral("server 2"), 2), fresh})),
              2);
    EXPECT_EQ(Stored(untouched->Id)->Name, QStringLiteral("server 2"));
    EXPECT_EQ(Stored(edited->Id)->Name, QStringLiteral("my edit"));
    // The status has to survive too, or the local edit would no longer be known as a change to
    // upload.
    EXPECT_EQ(Stored(edited->Id)->SyncStatus, QStringLiteral("update"));
    EXPECT_EQ(Stored(removed->Id)->SyncStatus, QStringLiteral("delete"));
    EXPECT_EQ(Stored(fresh->Id)->Version, 2);

    // Many rows go in batches below the parameter limit.
    std::vector<std::shared_ptr<Mould>> many;
    for (int i = 0; i < 400; ++i)
        many.push_back(FromServer(QUuid::createUuid(), QString::number(i), 3));
    // Each row has at least Id, Name, Version, SyncStatus and SyncError, so 400 rows come to 2000
    // values or more. The result is the sum over the batches.
    EXPECT_EQ(WaitFor(Writer->UpsertUnlessChanged(many)), 400);
}

TEST_F(GuardedSyncWriterTest, DeletesSpareRowsWithLocalChanges)
{
    std::vector<QUuid> ids;
    for (const char* status : {"ok", "delete", "update", "insert"}) {
        auto row = MakeMould(QString::fromLatin1(status), QString::fromLatin1(status));
        // Inserted past the sync-state layer, so that each status is stored as given.
        WaitFor(App->InsertAsync(row));
        ids.push_back(row->Id);
    }
    // The rows "ok" and "delete" go, as neither holds local content that would be lost. "update"
    // and "insert" stay because their content has not been confirmed by the server.
    EXPECT_EQ(WaitFor(Writer->DeleteUnlessChanged(ids)), 2);
    EXPECT_EQ(Stored(ids[0]), nullptr);
    EXPECT_EQ(Stored(ids[1]), nullptr);
    EXPECT_NE(Stored(ids[2]), nullptr);
    EXPECT_NE(Stored(ids[3]), nullptr);
}

TEST_F(GuardedSyncWriterTest, AnUploadReplyIsWrittenOnlyOverTheRowAsItWasSent)
{
    auto row = MakeMould("sent");
    ASSERT_TRUE(WaitFor(Local->Insert(row)));
    // The snapshot is a copy of the stored row, which carries the status set by the insert. Being
    // a separate object, it does not follow later edits.
    const auto asSent = std::make_shared<const Mould>(*Stored(row->Id));

    auto reply = std::make_shared<Mould>(*asSent);
    reply->Version = 7;
    reply->SyncStatus = QStringLiteral("ok");
    // The stored row still equals the snapshot, so the reply replaces it and brings version 7 and
    // status "ok".
    EXPECT_TRUE(WaitFor(Writer->ReplaceIfUnchanged(asSent, reply)));
    EXPECT_EQ(Stored(row->Id)->Version, 7);

    // Edited between sending and the reply: the reply must not win.
    const auto secondSent = std::make_shared<const Mould>(*Stored(row->Id));
    auto edit = Stored(row->Id);
    edit->Name = QStringLiteral("edited meanwhile");
    ASSERT_TRUE(WaitFor(Local->Update(edit)));
    auto secondReply = std::make_shared<Mould>(*secondSent);
    secondReply->Version = 8;
    // The edit changed the name and moved the status from "ok" to "update", so the row no longer
    // matches what was sent. The reply is dropped whole: the version stays 7 and does not become
    // 8.
    EXPECT_FALSE(WaitFor(Writer->ReplaceIfUnchanged(secondSent, secondReply)));
    EXPECT_EQ(Stored(row->Id)->Name, QStringLiteral("edited meanwhile"));
    EXPECT_EQ(Stored(row->Id)->Version, 7);
}

TEST_F(GuardedSyncWriterTest, TheErrorTextAloneIsWritten)
{
    auto row = MakeMould("x");
    ASSERT_TRUE(WaitFor(Local->Insert(row)));
    auto edit = Stored(row->Id);
    edit->Name = QStringLiteral("local edit");
    ASSERT_TRUE(WaitFor(Local->Update(edit)));

    // The quotes and the semicolon must come back unchanged, which fails if the text is pasted
    // into the statement. The row has a pending local edit, yet the error is written, since no
    // other column is touched.
    EXPECT_TRUE(WaitFor(Writer->UpdateSyncError(row->Id, QStringLiteral("it's \"broken\"; drop table Mould"))));
    const auto stored = Stored(row->Id);
    EXPECT_EQ(stored->SyncError, QStringLiteral("it's \"broken\"; drop table Mould"));
    EXPECT_EQ(stored->Name, QStringLiteral("local edit"));
    // A null string clears the column to null, so a row without an error can be told from one with
    // a text.
    EXPECT_TRUE(WaitFor(Writer->UpdateSyncError(row->Id, QString())));
    EXPECT_TRUE(Stored(row->Id)->SyncError.isNull());
    // An unknown id changes no row, which is reported as false and not as an exception.
    EXPECT_FALSE(WaitFor(Writer->UpdateSyncError(QUuid::createUuid(), QStringLiteral("none"))));
}

} // namespace Lumivast::EntityModel::Synchronization::EntityManagement

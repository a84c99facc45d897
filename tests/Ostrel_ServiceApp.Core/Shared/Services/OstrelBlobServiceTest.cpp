/*
 * Runs the photo blob services and the two blob steps of a sync run against a test server, and
 * checks what they leave on the server, in the upload queue, in the photo folder and in the blob
 * table. A test sets the scene with photos picked on the device, rows and bytes from the server,
 * or files written straight into the folder. It then either does a run or calls the blob service
 * directly, and reads back requests, files and rows. The time of the last successful run has to be
 * set before a run starts, because it decides which rows count as changed.
 */
#include "tests/Ostrel_ServiceApp.Core/Shared/Services/PhotoStoreFixture.h"

#include "Ostrel_ServiceApp.Desktop/Services/DesktopCacheCleanerService.h"

#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/BlobSynchronizationStep.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/BlobUploadPreparationStep.h"
#include "tests/support/LogCapture.h"

#include <set>

namespace Ostrel_ServiceApp::Core::Tests {
namespace {

using Lumivast::Common::System::DateTime;
using Lumivast::Testing::WaitFor;
namespace Sync = Lumivast::EntityModel::Synchronization;

class OstrelBlobServiceTest : public PhotoStoreTest
{
protected:
    //! The blob steps of a run, as the chain runs them around the entity synchronisation: the
    //! queue is filled, then the files are transferred. The run's parameter with its failures.
    Sync::SynchronizationParameterPtr Run()
    {
        // The list of entity builders is empty, so the parameter names no entities to synchronise
        // and the run is about blobs alone.
        auto parameter = std::make_shared<Sync::SynchronizationParameter>(Sync::SynchronizationDirection::Both,
                                                                          Sync::SynchronizationParameter::EntityBuilderList{});
        // Both steps get the same Uploads object: what the first puts into the queue is what the
        // second works off.
        Sync::Services::Synchronization::BlobUploadPreparationStep prepare(Uploads);
        Sync::Services::Synchronization::BlobSynchronizationStep transfer(
            2, Blobs, Uploads, std::make_shared<Desktop::Services::DesktopCacheCleanerService>());
        // The parameter returned by the first step goes into the second, so the one handed back at
        // the end comes from the whole chain.
        parameter = WaitFor(prepare.Run(parameter));
        return WaitFor(transfer.Run(parameter));
    }
    //! A photo of another device: its row as the entity synchronisation stored it, its bytes on
    //! the server.
    std::shared_ptr<BlobRecord> FromServer(const QByteArray& bytes, DateTime updatedAt = DateTime::UtcNow())
    {
        auto row = std::make_shared<BlobRecord>();
        // The checksum is taken from the very bytes put on the server, so an undisturbed download
        // matches its row.
        row->Checksum = Crc(bytes);
        row->Mimetype = QStringLiteral("image/jpeg");
        row->Size = bytes.size();
        // Both times get the same value, so a test that passes a time controls the row's age
        // whichever of the two is compared.
        row->CreatedAt = updatedAt;
        row->UpdatedAt = updatedAt;
        Database.Seed(row);
        Server->PutBlob(Name(row->Id), bytes);
        return row;
    }
    // Reads the server's whole log, so the counts cover the test so far and not just the latest
    // run. The path prefix keeps requests to other endpoints out of them.
    [[nodiscard]] std::vector<::ReferenceServer::RequestRecord> BlobRequests(const QString& method) const
    {
        std::vector<::ReferenceServer::RequestRecord> requests;
        for (const auto& request : Server->RequestLog())
            if (request.Method == method && request.RelativePath().startsWith(QStringLiteral("api/blobs/raw/")))
                requests.push_back(request);
        return requests;
    }
    static QString Failures(const Sync::SynchronizationParameter& parameter)
    {
        // Used as the message of failed expectations; without failures the joined text is empty.
        QStringList texts;
        for (const auto& failure : parameter.Exceptions())
            texts << Lumivast::Common::System::ExceptionFullText(failure);
        return texts.join(u'\n');
    }
};

TEST_F(OstrelBlobServiceTest, ARunUploadsANewPhotoAndRemovesItsQueueRow)
{
    // Before the first run the list is present but empty, so it can be dereferenced without a run
    // having happened.
    ASSERT_TRUE(Blobs->SuccessfullyUploadedBlobIds());
    EXPECT_TRUE(Blobs->SuccessfullyUploadedBlobIds()->empty());
    const QUuid resultId = QUuid::createUuid();
    WaitFor(Photos->AddImageToChecklistResult(Picked(QStringLiteral("p.jpg"), Picture("jpeg")), resultId));
    // The service picks the photo's id itself, so the row has to be fetched to learn the name used
    // on the server and in the folder.
    const auto photo = OnlyBlob();
    ASSERT_TRUE(photo);

    const auto parameter = Run();
    EXPECT_TRUE(parameter->Success()) << Failures(*parameter).toStdString();
    const auto posts = BlobRequests(QStringLiteral("POST"));
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].RelativePath(), QStringLiteral("api/blobs/raw/") + Name(photo->Id));
    EXPECT_EQ(posts[0].Status, 201);
    EXPECT_EQ(Server->Blob(Name(photo->Id)), FileOf(photo->Id));
    // Comparing with a one-element list also rules out a duplicate entry for the same photo.
    EXPECT_EQ(*Blobs->SuccessfullyUploadedBlobIds(), std::vector<QUuid>{photo->Id});
    EXPECT_TRUE(WaitFor(Uploads->GetBlobUploadEntities()).empty());
    EXPECT_EQ(FolderFiles(), QStringList{Name(photo->Id)}) << "the photo's own file survives the download's clean-up";
}

TEST_F(OstrelBlobServiceTest, AChangedBlobWithABadChecksumIsReportedTheOldFileKeptAndNewPhotosStillGoUp)
{
    // The last run lies an hour back while FromServer stamps the row with the present time, so the
    // row counts as changed and its file is checked.
    SetLastSuccessfulSync(DateTime::UtcNow().AddHours(-1).ToLocalTime());
    const auto changed = FromServer("the new picture");
    // These bytes do not fit the row's checksum, which belongs to "the new picture", and that is
    // what makes the run download the blob.
    WriteFile(Name(changed->Id), "the old picture");
    // The fault is limited to GET, so the upload of the new photo is not disturbed by it.
    Sync::Services::BlobServices::Testing::FaultBlobTransfers(*Server, ::ReferenceServer::FaultKind::WrongBlobBytes,
                                                              QStringLiteral("GET"));
    WaitFor(Photos->AddImageToChecklistResult(Picked(QStringLiteral("p.jpg"), Picture("jpeg")), QUuid::createUuid()));

    const auto parameter = Run();
    ASSERT_EQ(parameter->Exceptions().size(), 1u);
    EXPECT_TRUE(Failures(*parameter).contains(QStringLiteral("Local computed checksum"))) << Failures(*parameter).toStdString();
    EXPECT_EQ(FileOf(changed->Id), QByteArray("the old picture"));
    // One request means that the failed download is not tried again within the same run.
    EXPECT_EQ(BlobRequests(QStringLiteral("GET")).size(), 1u);
    // A blob that keeps failing to download does not hold back the device's own photos.
    EXPECT_EQ(BlobRequests(QStringLiteral("POST")).size(), 1u);
    EXPECT_EQ(Blobs->SuccessfullyUploadedBlobIds()->size(), 1u);
}

TEST_F(OstrelBlobServiceTest, AStrayFileWithANameThatIsNoIdIsSkipped)
{
    const Lumivast::Testing::LogCapture log;
    WriteFile(QStringLiteral("notes.txt"), "copied here by someone");
    // No row is stored for this id, so the listing below can find it only through the file in the
    // folder.
    const QUuid kept = QUuid::createUuid();
    WriteFile(Name(kept), "a blob file");
    // The exact list also shows that the stray name is left out and does not turn up as a null id.
    EXPECT_EQ(WaitFor(Blobs->GetAllBlobs()), std::vector<QUuid>{kept});
    EXPECT_TRUE(log.Contains(QStringLiteral("notes.txt")));

    // Nothing changed since the last run: the run neither fails nor touches the stray file, and
    // the queue is worked off.
    WaitFor(Photos->AddImageToChecklistResult(Picked(QStringLiteral("p.jpg"), Picture("jpeg")), QUuid::createUuid()));
    // Taken after the photo was added, so the photo's row is not newer than the last run; its
    // upload has to come from the queue.
    SetLastSuccessfulSync(DateTime::UtcNow().ToLocalTime());
    const auto parameter = Run();
    EXPECT_TRUE(parameter->Success()) << Failures(*parameter).toStdString();
    EXPECT_TRUE(FolderFiles().contains(QStringLiteral("notes.txt")));
    EXPECT_EQ(BlobRequests(QStringLiteral("POST")).size(), 1u);
    EXPECT_TRUE(WaitFor(Uploads->GetBlobUploadEntities()).empty());
}

TEST_F(OstrelBlobServiceTest, ALaterRunChecksOnlyTheRowsChangedSinceTheLastSuccessfulOne)
{
    // Kept in a variable because one row must carry exactly this time; a second reading of the
    // clock would miss the boundary.
    const DateTime lastRun = DateTime::UtcNow().AddHours(-1);
    SetLastSuccessfulSync(lastRun.ToLocalTime());
    // The local bytes differ from the server's on purpose: had the row been checked, the file
    // would have been replaced.
    const auto unchanged = FromServer("server bytes", lastRun);
    WriteFile(Name(unchanged->Id), "local bytes");
    // One second past the last run is enough. The comparison is strict: a row at lastRun is left
    // alone, one at lastRun plus a second is fetched.
    const auto changed = FromServer("changed picture", lastRun.AddSeconds(1));
    WriteFile(Name(changed->Id), "before the change");

    const auto parameter = Run();
    EXPECT_TRUE(parameter->Success()) << Failures(*parameter).toStdString();
    EXPECT_EQ(FileOf(changed->Id), QByteArray("changed picture"));
    EXPECT_EQ(FileOf(unchanged->Id), QByteArray("local bytes")) << "changed exactly at the last run is not changed";
    ASSERT_EQ(BlobRequests(QStringLiteral("GET")).size(), 1u);
}

TEST_F(OstrelBlobServiceTest, RowsAreFoundSavedWithoutATransactionOfTheirOwnAndDeleted)
{
    // A null id, no id and an unknown id all give an empty answer and no exception.
    EXPECT_FALSE(WaitFor(Blobs->GetBlobForId(QUuid())));
    EXPECT_FALSE(WaitFor(Blobs->GetBlobForId(std::nullopt)));
    EXPECT_FALSE(WaitFor(Blobs->GetBlob(QUuid::createUuid())));

    // Inside a transaction of the user's database, as the photo service saves a new photo.
    const QUuid id = QUuid::createUuid();
    // The connection passed in is not handed on, so Save has to work within the transaction that
    // is already open.
    std::function<QCoro::Task<>(Sync::Services::Database::DbConnection::AsyncConnection)> save =
        [this, id](Sync::Services::Database::DbConnection::AsyncConnection) {
            return Blobs->Save(id, QStringLiteral("0a1b2c3d"), QStringLiteral("image/jpeg"), 42);
        };
    const DateTime before = DateTime::UtcNow();
    WaitFor(Database.Users->Current->UserConnection->RunInTransaction(std::move(save)));
    const auto saved = WaitFor(Blobs->GetBlobForId(id));
    ASSERT_TRUE(saved);
    // This status matters for the deletion below: a row still waiting as "insert" is removed
    // outright, while one known to the server is kept and marked.
    EXPECT_EQ(saved->SyncStatus, QStringLiteral("insert"));
    EXPECT_EQ(saved->Checksum, QStringLiteral("0a1b2c3d"));
    EXPECT_EQ(saved->Size, 42);
    EXPECT_EQ(saved->Version, 0);
    EXPECT_GE(saved->CreatedAt.Ticks(), before.Ticks());
    EXPECT_FALSE(saved->DeletedAt);
    EXPECT_EQ(WaitFor(Blobs->GetBlob(id))->GetChecksum(), QStringLiteral("0a1b2c3d"));

    const auto uploaded = FromServer("uploaded");
    WriteFile(Name(uploaded->Id), "uploaded");
    WaitFor(Blobs->Delete(id));
    WaitFor(Blobs->Delete(uploaded->Id));
    EXPECT_FALSE(Database.Stored<BlobRecord>(id)) << "a row never uploaded disappears";
    EXPECT_EQ(Database.Stored<BlobRecord>(uploaded->Id)->SyncStatus, QStringLiteral("delete"));
    // The lookup hides a row marked for deletion, although the direct read of the table above
    // still finds it.
    EXPECT_FALSE(WaitFor(Blobs->GetBlobForId(uploaded->Id)));
    EXPECT_EQ(FileOf(uploaded->Id), QByteArray("uploaded")) << "the file is the caller's";
    // Nothing has been reported up to here, so the message checked next belongs to the second
    // deletion of the same id.
    EXPECT_TRUE(Crashes->Messages().isEmpty());

    WaitFor(Blobs->Delete(id));
    EXPECT_EQ(Crashes->Messages(), QStringList{QStringLiteral("Can't delete Blob for ID %1!").arg(Name(id))});
    EXPECT_EQ(Crashes->Levels(), QList{Lumivast::Common::Debugging::Severity::Error});
}

TEST_F(OstrelBlobServiceTest, AFileThatCannotBeOpenedIsLoggedAndAnsweredWithNone)
{
    // Created before the calls under test, as the log lines it is asked for are written during
    // them.
    const Lumivast::Testing::LogCapture log;
    const auto present = FromServer("present");
    WriteFile(Name(present->Id), "present");
    // The bytes are on the server but not in the folder; opening a stream does not fetch them.
    const auto missing = FromServer("missing");
    // A folder where the file should be: it exists but cannot be read as a file.
    const auto blocked = FromServer("blocked");
    ASSERT_TRUE(QDir(Folder).mkdir(Name(blocked->Id)));

    const auto stream = WaitFor(Blobs->GetStreamForBlob(present));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->readAll(), QByteArray("present"));
    for (const auto& blob : {missing, blocked}) {
        EXPECT_FALSE(WaitFor(Blobs->GetStreamForBlob(blob)));
        EXPECT_TRUE(log.Contains(QStringLiteral("Could not load Blob %1! ").arg(blob->ToString())));
    }
}

} // namespace
} // namespace Ostrel_ServiceApp::Core::Tests

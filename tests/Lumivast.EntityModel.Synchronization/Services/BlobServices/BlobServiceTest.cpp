/*
 * Runs the blob service against a real SQLite database, a temporary blob folder and a reference
 * server. Sync first downloads missing or outdated files, cleans the folder if there was something
 * to fetch, and then sends the queued uploads. Rows and queue records decide which files may stay,
 * and SuccessfullyUploadedBlobIds tells the caller which queue records to delete afterwards. The
 * tests set up rows, files and server faults, run Sync, and then look at the folder, the downloads
 * and the queue.
 */
#include "tests/Lumivast.EntityModel.Synchronization/HttpTools/ReferenceServerChain.h"
#include "tests/Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobDatabaseFixture.h"
#include "tests/Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobTransferSupport.h"

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobService.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobUploadIdentityManager.h"

#include "Lumivast.EntityModel/UniqueConstraintViolationException.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/AggregateException.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <set>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::Testing {
namespace {

using Common::System::DateTime;
using Lumivast::Testing::Holds;
using Lumivast::Testing::WaitFor;
using Lumivast::Testing::WaitForFailure;

// This text is the file's name in the local folder as well as the blob's name on the server, so
// both sides must use the same form.
QString Name(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

//! The service's address rule, open for the test.
class OpenBlobService : public BlobService
{
public:
    using BlobService::BlobService;
    using BlobService::LocationForBlob;
};

// Gives each test its own database, folder, upload queue and service on top of the signed-in
// server chain. OnServer and TakePhoto create the two starting points: a blob that may need a
// download and one that needs an upload.
class BlobServiceTest : public Synchronization::Testing::ReferenceServerChain
{
protected:
    void SetUp() override
    {
        // The base set-up and the sign-in come first because the service is built from the base's
        // Chain. The upload manager shares the user service with the blob service, so both work on
        // the same user database.
        ReferenceServerChain::SetUp();
        SignIn();
        Uploads = std::make_shared<BlobUploadIdentityManager>(Database.Users);
        Service = std::make_shared<OpenBlobService>(Chain->Provider, Database.Users, Chain->Configuration, Database.Paths,
                                                    Uploads);
    }

    //! A row the server holds, with its file's bytes on the server.
    std::shared_ptr<BlobRecord> OnServer(const QByteArray& bytes, DateTime updatedAt = DateTime::UtcNow())
    {
        // Written past Save, so the row has the status "ok" and is not queued for upload. Its
        // checksum is computed from the same bytes the server gets, so an undisturbed download
        // matches it.
        auto row = Database.PutRow(QStringLiteral("ok"), Crc(bytes), updatedAt);
        Server->PutBlob(Name(row->Id), bytes);
        return row;
    }
    //! A photo taken on this device: its file, its row and its upload record.
    std::shared_ptr<BlobRecord> TakePhoto(const QByteArray& bytes)
    {
        const QUuid id = QUuid::createUuid();
        // The file is in place before Save adds the row and its upload record, so the queue does
        // not point to a file that is still missing. The row is then read back, and callers see
        // what was really stored.
        Database.Files.Write(Name(id), bytes);
        WaitFor(Service->Save(id, Crc(bytes), QStringLiteral("image/jpeg"), bytes.size()));
        return WaitFor(Service->GetBlobForId(id));
    }
    [[nodiscard]] std::vector<QString> Downloads() const { return BlobDownloads(*Server); }
    void FaultBlobs(ReferenceServer::FaultKind kind, const QString& method, std::chrono::milliseconds delay = {})
    {
        FaultBlobTransfers(*Server, kind, method, delay);
    }
    // The empty stop token can never be stopped; the test that cancels calls the service directly
    // with a token of its own.
    QCoro::Task<> Sync() { return Service->Sync(2, nullptr, {}); }

    // Declared first and therefore destroyed last, after the manager and the service that work on
    // it.
    BlobDatabase Database;
    std::shared_ptr<BlobUploadIdentityManager> Uploads;
    std::shared_ptr<OpenBlobService> Service;
};

TEST_F(BlobServiceTest, SaveInsertsARowInInsertOnceAndFindsItById)
{
    const DateTime before = DateTime::UtcNow();
    const auto photo = TakePhoto("photo");
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->SyncStatus, QStringLiteral("insert"));
    EXPECT_EQ(photo->Checksum, Crc("photo"));
    EXPECT_EQ(photo->Size, 5);
    EXPECT_EQ(photo->Version, 0);
    // Creation lies between the time taken before and the update time; exact values would depend
    // on the clock.
    EXPECT_GE(photo->CreatedAt.Ticks(), before.Ticks());
    EXPECT_GE(photo->UpdatedAt.Ticks(), photo->CreatedAt.Ticks());
    const auto queued = WaitFor(Uploads->GetBlobUploadEntities());
    ASSERT_EQ(queued.size(), 1u) << "a saved photo's file is queued with its row";
    EXPECT_EQ(queued[0]->BlobId, photo->Id);

    // The same id with another checksum: the second Save must fail and leave the first row
    // untouched, which the check of the checksum afterwards confirms.
    const auto again = WaitForFailure(Service->Save(photo->Id, QStringLiteral("ffffffff"), QString(), 1));
    EXPECT_TRUE(Holds<EntityModel::UniqueConstraintViolationException>(again))
        << Common::System::ExceptionFullText(again).toStdString();
    EXPECT_EQ(WaitFor(Service->GetBlobForId(photo->Id))->Checksum, Crc("photo"));

    // A null id and no id at all are ordinary input and give no row, not an exception.
    EXPECT_FALSE(WaitFor(Service->GetBlobForId(QUuid())));
    EXPECT_FALSE(WaitFor(Service->GetBlobForId(std::nullopt)));
    EXPECT_FALSE(WaitFor(Service->GetBlobForId(Database.PutRow(QStringLiteral("delete"))->Id)))
        << "a row waiting for deletion is hidden";
    EXPECT_EQ(WaitFor(Service->GetBlob(photo->Id))->GetChecksum(), Crc("photo"));
}

TEST_F(BlobServiceTest, OpensTheFileOfABlobAndLogsAMissingOne)
{
    const auto photo = TakePhoto("bytes of the photo");
    const auto stream = WaitFor(Service->GetStreamForBlob(photo));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->readAll(), QByteArray("bytes of the photo"));

    std::vector<QString> errors;
    // The handler writes into the vector by reference. The scoped subscription is declared after
    // the vector and so ends before it is destroyed.
    const auto subscription = Common::Debugging::Logger::ReceivedLogMessage().SubscribeScoped(
        [&errors](const QString& message, Common::Debugging::Severity severity, const QString& caller, int, const QString&) {
            if (severity == Common::Debugging::Severity::Error)
                errors.push_back(caller + QStringLiteral(": ") + message);
        });
    // PutRow creates a row without a file, which is the case wanted here: the caller gets a null
    // stream and the log one error.
    const auto missing = Database.PutRow(QStringLiteral("ok"));
    EXPECT_FALSE(WaitFor(Service->GetStreamForBlob(missing)));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("GetStreamForBlob: Could not load Blob %1! ").arg(missing->ToString())))
        << errors[0].toStdString();
}

TEST_F(BlobServiceTest, ListsTheIdsOfTheFolderAndSkipsNamesThatAreNoId)
{
    EXPECT_TRUE(WaitFor(Service->GetAllBlobs()).empty());
    const QUuid plain = QUuid::createUuid();
    const QUuid braced = QUuid::createUuid();
    const QUuid digits = QUuid::createUuid();
    // Three spellings of an id are recognised as file names: plain, in braces with capital
    // letters, and 32 bare hex digits.
    Database.Files.Write(Name(plain), "a");
    Database.Files.Write(braced.toString(QUuid::WithBraces).toUpper(), "b");
    Database.Files.Write(QString::fromLatin1(digits.toRfc4122().toHex()), "c");
    Database.Files.Write(QStringLiteral("notes.txt"), "stray");
    // An id followed by an extension is no id as a whole, so this file is skipped just like
    // notes.txt.
    Database.Files.Write(Name(QUuid::createUuid()) + QStringLiteral(".jpg"), "stray");
    // A folder inside the blob folder must not be listed either.
    QDir(Database.Files.Path()).mkdir(QStringLiteral(".partial"));

    const auto ids = WaitFor(Service->GetAllBlobs());
    // Compared as sets, since the order of the listing does not matter.
    EXPECT_EQ(std::set<QUuid>(ids.begin(), ids.end()), (std::set<QUuid>{plain, braced, digits}));
}

TEST_F(BlobServiceTest, TheLocationJoinsBaseAddressBlobPathAndIdWithOneSlashEach)
{
    const auto row = Database.PutRow(QStringLiteral("ok"));
    // The base address ends with a slash, so simple joining could put two slashes before "api".
    Chain->Configuration->SetBaseUrl(QStringLiteral("https://server.example/"));
    EXPECT_EQ(Service->LocationForBlob(row), QStringLiteral("https://server.example/api/blobs/raw/") + Name(row->Id));
}

TEST_F(BlobServiceTest, TheFirstRunFetchesEveryMissingOrOutdatedFileAndRemovesStrayOnes)
{
    const auto missing = OnServer("missing photo");
    const auto outdated = OnServer("new photo");
    const auto current = OnServer("current photo");
    // No last run is stored, so the files of all three rows are checked. This one has the wrong
    // content and is fetched; the next one already matches its checksum and is not.
    Database.Files.WriteOld(Name(outdated->Id), "old photo");
    Database.Files.WriteOld(Name(current->Id), "current photo");
    Database.Files.WriteOld(QStringLiteral("notes.txt"), "stray");

    WaitFor(Sync());
    EXPECT_EQ(Database.Files.Read(Name(missing->Id)), QByteArray("missing photo"));
    EXPECT_EQ(Database.Files.Read(Name(outdated->Id)), QByteArray("new photo"));
    // Three rows, three files: notes.txt is gone.
    EXPECT_EQ(Database.Files.Files().size(), 3);
    // The missing and the outdated file; the current one costs no download.
    EXPECT_EQ(Downloads().size(), 2u);
    // An upload with an empty queue still reports a list, though an empty one.
    EXPECT_TRUE(Service->SuccessfullyUploadedBlobIds()->empty());
}

TEST_F(BlobServiceTest, TheCleanUpKeepsTheFilesOfRowsInAnyStateAndOfQueuedUploads)
{
    OnServer("a photo to fetch, so the clean-up runs");
    // Deleted here; the deletion has not reached the server yet.
    const auto deleting = Database.PutRow(QStringLiteral("delete"));
    Database.Files.WriteOld(Name(deleting->Id), "deleted here");
    // Its row is gone, its upload is still queued: the file is the only copy of the bytes.
    const QUuid queued = QUuid::createUuid();
    // A queue record without a row: the clean-up has to look at the queue as well as at the rows,
    // or it would delete this file.
    WaitFor(Uploads->CreateBlobUploadEntity(queued));
    Database.Files.WriteOld(Name(queued), "queued");
    Database.Files.WriteOld(Name(QUuid::createUuid()), "stray");

    WaitFor(Sync());
    // Neither the row waiting for deletion nor the queued id is downloaded.
    EXPECT_EQ(Downloads().size(), 1u);
    EXPECT_TRUE(Database.Files.Has(Name(deleting->Id))) << "the file of a row that is not ok was deleted";
    EXPECT_TRUE(Database.Files.Has(Name(queued))) << "a file waiting for its upload was deleted";
    // The fetched photo, the one waiting for deletion and the queued one remain.
    EXPECT_EQ(Database.Files.Files().size(), 3) << "only the stray file goes";
}

TEST_F(BlobServiceTest, ALaterRunFetchesChangedRowsAndEveryMissingFile)
{
    const DateTime lastRun = DateTime::UtcNow().AddHours(-1);
    // The last run is stored in local time while the rows carry UTC, so the service has to convert
    // before it compares. Where the local offset is not zero, a missed conversion would shift the
    // limit by that offset.
    Database.SetLastSuccessfulSync(lastRun.ToLocalTime());
    // Created on another device before this device's last run, uploaded after it.
    const auto arrivedLate = OnServer("late photo", lastRun.AddHours(-2));
    // Unchanged at exactly the time of the last run, its file outdated: not checked.
    const auto unchanged = OnServer("server bytes", lastRun);
    Database.Files.WriteOld(Name(unchanged->Id), "local bytes");
    // One second after the last run is enough to have the file checked, whereas a row at exactly
    // that time is not: the comparison is strict. The row from two hours earlier is fetched only
    // because its file is missing.
    const auto changed = OnServer("changed photo", lastRun.AddSeconds(1));
    Database.Files.WriteOld(Name(changed->Id), "before the change");
    Database.Files.WriteOld(QStringLiteral("stray"), "stray");

    WaitFor(Sync());
    EXPECT_EQ(Database.Files.Read(Name(arrivedLate->Id)), QByteArray("late photo"));
    EXPECT_EQ(Database.Files.Read(Name(changed->Id)), QByteArray("changed photo"));
    EXPECT_EQ(Database.Files.Read(Name(unchanged->Id)), QByteArray("local bytes"));
    EXPECT_FALSE(Database.Files.Has(QStringLiteral("stray")));
}

TEST_F(BlobServiceTest, ARunWithNothingToFetchNeitherDownloadsNorCleansUp)
{
    // The row is an hour older than this run and its file exists, so there is nothing to fetch.
    Database.SetLastSuccessfulSync(DateTime::UtcNow().ToLocalTime());
    const auto kept = OnServer("kept", DateTime::UtcNow().AddHours(-1));
    Database.Files.WriteOld(Name(kept->Id), "kept");
    Database.Files.WriteOld(QStringLiteral("stray"), "stray");
    WaitFor(Sync());
    EXPECT_TRUE(Downloads().empty());
    // The stray file stays until a later run has something to download, because the clean-up
    // depends on that.
    EXPECT_TRUE(Database.Files.Has(QStringLiteral("stray")));
}

TEST_F(BlobServiceTest, AWrongChecksumKeepsTheOldFileAndTheUploadStillRuns)
{
    const auto damaged = OnServer("the real photo");
    Database.Files.WriteOld(Name(damaged->Id), "the previous photo");
    // Spoils downloads only; the upload further down uses POST and is not affected.
    FaultBlobs(ReferenceServer::FaultKind::WrongBlobBytes, QStringLiteral("GET"));
    const auto photo = TakePhoto("new photo");
    // The photo is already queued by Save; queuing again must not lead to a second upload of it.
    WaitFor(Uploads->CreateBlobUploadEntities());

    const auto failure = WaitForFailure(Sync());
    try {
        std::rethrow_exception(failure);
    } catch (const Common::System::AggregateException& e) {
        // With one failed half, the checksum error sits directly in the raised exception. When
        // both halves fail, each contributes an aggregate of its own.
        ASSERT_EQ(e.InnerExceptions().size(), 1u) << e.FullText().toStdString();
        EXPECT_TRUE(Common::System::ExceptionMessage(e.InnerExceptions()[0]).startsWith(QStringLiteral("Local computed checksum")));
    } catch (...) {
        ADD_FAILURE() << Common::System::ExceptionFullText(failure).toStdString();
    }
    // The damaged bytes never replace the old file, so a failed download loses nothing.
    EXPECT_EQ(Database.Files.Read(Name(damaged->Id)), QByteArray("the previous photo"));
    EXPECT_EQ(*Service->SuccessfullyUploadedBlobIds(), std::vector<QUuid>{photo->Id});
    EXPECT_EQ(Server->Blob(Name(photo->Id)), QByteArray("new photo"));
}

TEST_F(BlobServiceTest, UploadsNeed201AndOnlyReportedIdsLeaveTheQueue)
{
    const auto first = TakePhoto("first");
    const auto second = TakePhoto("second");
    // Called twice, yet each photo keeps a single record, as the count at the end shows.
    WaitFor(Uploads->CreateBlobUploadEntities());
    WaitFor(Uploads->CreateBlobUploadEntities());
    // A record whose row is gone is left out and kept.
    const auto gone = Database.PutRow(QStringLiteral("insert"));
    // Queues the row with the status "insert" before it is deleted on the next line, which leaves
    // a record without a row.
    WaitFor(Uploads->CreateBlobUploadEntities());
    WaitFor(Database.Connection()->Connection()->DeleteAsync(gone));

    // Answered 200: the whole upload fails and reports nothing.
    FaultBlobs(ReferenceServer::FaultKind::UploadAnswered200, QStringLiteral("POST"));
    EXPECT_TRUE(Holds<Common::System::AggregateException>(WaitForFailure(Sync())));
    EXPECT_TRUE(Service->SuccessfullyUploadedBlobIds()->empty());

    // With the fault removed, the same records are sent again: the failed attempt left them in the
    // queue.
    Server->Faults().Clear();
    WaitFor(Sync());
    const auto reported = *Service->SuccessfullyUploadedBlobIds();
    EXPECT_EQ(std::set<QUuid>(reported.begin(), reported.end()), (std::set<QUuid>{first->Id, second->Id}));
    EXPECT_EQ(Server->Blob(Name(first->Id)), QByteArray("first"));
    // The blob step deletes the records of the reported ids only.
    for (const QUuid& id : reported)
        WaitFor(Uploads->DeleteBlobUploadEntityByBlobId(id));
    // Three records were queued and two reported ids deleted, so the one without a row is left.
    const auto left = WaitFor(Uploads->GetBlobUploadEntities());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->BlobId, gone->Id);
}

TEST_F(BlobServiceTest, WhenBothHalvesFailBothFailuresAreRaised)
{
    // This blob makes the download half fail and the photo below the upload half, so one run meets
    // both errors.
    OnServer("photo");
    FaultBlobs(ReferenceServer::FaultKind::WrongBlobBytes, QStringLiteral("GET"));
    TakePhoto("new");
    WaitFor(Uploads->CreateBlobUploadEntities());
    FaultBlobs(ReferenceServer::FaultKind::UploadAnswered200, QStringLiteral("POST"));

    const auto failure = WaitForFailure(Sync());
    try {
        std::rethrow_exception(failure);
    } catch (const Common::System::AggregateException& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Error while syncing blobs!")));
        // The failed download does not prevent the upload from starting, and the second failure
        // does not hide the first.
        ASSERT_EQ(e.InnerExceptions().size(), 2u);
        EXPECT_TRUE(Holds<Common::System::AggregateException>(e.InnerExceptions()[0]));
        EXPECT_TRUE(Holds<Common::System::AggregateException>(e.InnerExceptions()[1]));
    } catch (...) {
        ADD_FAILURE() << Common::System::ExceptionFullText(failure).toStdString();
    }
}

TEST_F(BlobServiceTest, APhotoTakenWhileTheRunDownloadsSurvivesTheCleanUp)
{
    OnServer("slow photo");
    // The answer takes 300 ms and the timer fires after 50 ms, so the photo is stored while
    // WaitFor runs the event loop and the download is still open.
    FaultBlobs(ReferenceServer::FaultKind::Delay, QStringLiteral("GET"), std::chrono::milliseconds(300));
    std::shared_ptr<BlobRecord> photo;
    QTimer::singleShot(50, [&] {
        // The application stores a photo while the download is under way.
        const QUuid id = QUuid::createUuid();
        Database.Files.Write(Name(id), "taken during the run");
        // The service and the id are parameters, not captures. Parameters are copied into the
        // coroutine and outlive a suspension, while captures would vanish with the temporary
        // lambda. The timer callback does not wait for the save to finish.
        [](std::shared_ptr<OpenBlobService> service, QUuid id) -> QCoro::Task<> {
            co_await service->Save(id, Crc("taken during the run"), QStringLiteral("image/jpeg"), 20);
        }(Service, id);
        // Holds just the id for the checks below; the stored row is looked up after the run.
        photo = std::make_shared<BlobRecord>();
        photo->Id = id;
    });
    WaitFor(Sync());
    // Proves that the timer fired before Sync ended; otherwise the test would say nothing about a
    // photo taken during the run.
    ASSERT_TRUE(photo);
    EXPECT_TRUE(Database.Files.Has(Name(photo->Id)));
    EXPECT_TRUE(WaitFor(Service->GetBlobForId(photo->Id)));
}

TEST_F(BlobServiceTest, ACancelledDownloadEndsSyncWithoutUpload)
{
    OnServer("photo");
    FaultBlobs(ReferenceServer::FaultKind::Delay, QStringLiteral("GET"), std::chrono::milliseconds(300));
    TakePhoto("new");
    WaitFor(Uploads->CreateBlobUploadEntities());
    std::stop_source cancel;
    // Stops the run 50 ms in, well inside the 300 ms delay of the download.
    QTimer::singleShot(50, [&cancel] { cancel.request_stop(); });
    const auto failure = WaitForFailure(Service->Sync(2, nullptr, cancel.get_token()));
    // Cancellation surfaces as itself and ends the run, unlike a wrong checksum, after which the
    // upload still goes ahead.
    EXPECT_TRUE(Holds<Common::System::OperationCanceledException>(failure));
    // A null pointer means that no upload began; an upload that began and failed leaves an empty
    // list.
    EXPECT_FALSE(Service->SuccessfullyUploadedBlobIds()) << "the upload never started";
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::Testing

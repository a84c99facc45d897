/*
 * Runs the blob folder synchronizer end to end: real HTTP downloads from the reference server into
 * a temporary folder, followed by the clean-up of files that belong to no expected blob. A test
 * seeds the folder and the server, builds a synchronizer with Make, runs it, and then looks at the
 * files left, the server's request log and the failure. Failures of single blobs or of the
 * expected-blobs callback arrive together in an aggregate, while cancellation, a zero concurrency
 * and a missing folder surface as their own exception types. Those last three are also the cases
 * where no clean-up takes place.
 */
#include "tests/Lumivast.EntityModel.Synchronization/HttpTools/ReferenceServerChain.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TemporaryBlobFolder.h"

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/Crc32BlobHashFunction.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/FileSystemSynchronizer.h"

#include "Lumivast.BlobStorage/Remote/HttpRemoteLocation.h"
#include "Lumivast.BlobStorage/Sinks/FileSystemBlobSink.h"
#include "Lumivast.BlobStorage/Sources/RemoteBlobSource.h"

#include "Lumivast.ContentModel/Progress/IProgress.h"

#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::Testing {
namespace {

using Lumivast::Testing::Holds;
using Lumivast::Testing::TemporaryBlobFolder;
using Lumivast::Testing::WaitFor;
using Lumivast::Testing::WaitForFailure;
using Synchronizer = FileSystemSynchronizer<QUuid>;
using BlobPtr = Synchronizer::BlobPtr;

// Minimal blob for the tests, holding just an id and a checksum. The checksum is whatever the test
// passes in, so a photo can be made to match or contradict the bytes on disk or on the server.
class Photo : public BlobStorage::Models::IBlob<QUuid>
{
public:
    Photo(QUuid id, QString checksum) : _id(id), _checksum(std::move(checksum)) {}
    QUuid GetId() const override { return _id; }
    void SetId(QUuid id) override { _id = id; }
    QString GetChecksum() const override { return _checksum; }
    void SetChecksum(QString checksum) override { _checksum = std::move(checksum); }
    QString GetMimetype() const override { return QStringLiteral("image/jpeg"); }
    void SetMimetype(QString) override {}
    // The text ends up in the checksum mismatch message, which one test compares word for word.
    QString ToString() const override { return QStringLiteral("Photo(%1)").arg(Name()); }
    // Serves both as the file name in the folder and as the last part of the download path, so the
    // form without braces has to be the same in both places.
    [[nodiscard]] QString Name() const { return _id.toString(QUuid::WithoutBraces); }

private:
    QUuid _id;
    QString _checksum;
};

// The hash takes a path, so the bytes are written to a file first. A folder of its own keeps that
// file out of the folder under test, where it would count as a stray.
QString Crc(const QByteArray& bytes)
{
    TemporaryBlobFolder scratch;
    scratch.Write(QStringLiteral("f"), bytes);
    return Crc32BlobHashFunction::ComputeHashInternal(scratch.FilePath(QStringLiteral("f")));
}

// Keeps the steps in the order they are reported, so a test can detect skipped, repeated or
// reordered steps and not just a wrong final value.
struct RecordingProgress : ContentModel::Progress::IProgress<ContentModel::Progress::ProgressState>
{
    void Report(const ContentModel::Progress::ProgressState& value) override { Steps.push_back(value.CurrentStep()); }
    std::vector<int> Steps;
};

//! The synchronizer over the engine's client, signed in at the reference server.
class FileSystemSynchronizerTest : public Synchronization::Testing::ReferenceServerChain
{
protected:
    void SetUp() override
    {
        ReferenceServerChain::SetUp();
        SignIn();
    }
    // Sink and synchronizer must be given the same folder, since the one writes the files that the
    // other checks and cleans up. The URL callback captures the fixture, so the synchronizer must
    // not be used after the test has ended.
    std::shared_ptr<Synchronizer> Make(int concurrency = 2)
    {
        auto source = std::make_shared<BlobStorage::Sources::RemoteBlobSource<QUuid>>(
            std::make_shared<BlobStorage::Remote::HttpRemoteLocation>(Chain->Provider->HttpClient()),
            [this](const BlobPtr& blob) { return Server->Url(QStringLiteral("api/blobs/raw/") + blob->GetId().toString(QUuid::WithoutBraces)); });
        auto sink = std::make_shared<BlobStorage::Sinks::FileSystemBlobSink<QUuid>>(folder.Path(), 4096);
        return std::make_shared<Synchronizer>(folder.Path(), std::make_shared<Crc32BlobHashFunction>(),
                                              std::make_shared<BlobStorage::Transfer::BlobTransferer<QUuid>>(source, sink),
                                              concurrency);
    }
    //! A blob whose bytes the server holds, with their checksum.
    std::shared_ptr<Photo> OnServer(const QByteArray& bytes)
    {
        // The checksum is taken from the very bytes the server stores, so an undamaged download
        // matches it. A photo made without this helper has no bytes on the server and cannot be
        // downloaded.
        auto photo = std::make_shared<Photo>(QUuid::createUuid(), Crc(bytes));
        Server->PutBlob(photo->Name(), bytes);
        return photo;
    }
    //! The blob downloads the server was asked for.
    [[nodiscard]] std::size_t Downloads() const
    {
        std::size_t count = 0;
        for (const auto& request : Server->RequestLog())
            count += request.Method == QStringLiteral("GET") && request.RelativePath().startsWith(QStringLiteral("api/blobs/raw/"));
        return count;
    }
    //! Every blob download waits that long before the server answers.
    void DelayDownloads(std::chrono::milliseconds delay)
    {
        ReferenceServer::FaultRule rule;
        rule.Kind = ReferenceServer::FaultKind::Delay;
        rule.Path = QStringLiteral("api/blobs/raw/*");
        rule.Method = QStringLiteral("GET");
        // Zero sets no limit on how often the rule applies, so it covers the whole run and not
        // just the first download.
        rule.Times = 0;
        rule.Delay = delay;
        Server->Faults().Add(rule);
    }
    // Unpacks the aggregate into its inner failures, keeping their messages but not their types.
    // Any other exception marks the test as failed and gives an empty list, so callers assert the
    // size before they index. The pointer must hold an exception, because rethrowing a null one is
    // undefined.
    static std::vector<Common::System::Exception> Inner(const std::exception_ptr& failure)
    {
        std::vector<Common::System::Exception> inner;
        try {
            std::rethrow_exception(failure);
        } catch (const Common::System::AggregateException& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Error while syncing blobs!")));
            for (const auto& one : e.InnerExceptions())
                inner.emplace_back(Common::System::ExceptionMessage(one));
        } catch (...) {
            ADD_FAILURE() << "not the aggregate: " << Common::System::ExceptionFullText(failure).toStdString();
        }
        return inner;
    }

    TemporaryBlobFolder folder;
};

// Thirteen blobs at a concurrency of 2 leave a remainder of one, so the last blob must not be lost
// when the work is split up.
TEST_F(FileSystemSynchronizerTest, DownloadsMissingAndOutdatedFilesInChunksAndLeavesCurrentOnesAlone)
{
    std::vector<BlobPtr> toUpdate;
    std::vector<std::shared_ptr<Photo>> photos;
    for (int i = 0; i < 13; ++i) {
        // The bytes differ per blob, so a mix-up between parallel downloads would show: photo 0 is
        // "0" 1000 times, photo 12 is "12" 1012 times, or 2024 bytes.
        photos.push_back(OnServer(QByteArray::number(i).repeated(1000 + i)));
        toUpdate.push_back(photos.back());
    }
    folder.WriteOld(photos[0]->Name(), "outdated");
    // Exactly what OnServer stored for photo 1, 1000 + 1 repetitions, so its checksum already
    // matches. Photo 0 is seeded the same way but with other content, so it is the content that
    // decides what gets downloaded.
    folder.WriteOld(photos[1]->Name(), QByteArray::number(1).repeated(1001));
    DelayDownloads(std::chrono::milliseconds(20));
    auto progress = std::make_shared<RecordingProgress>();

    // The third argument equals the length of the first list, as in the other runs here.
    WaitFor(Make(2)->Run(Synchronizer::Parameter(toUpdate, toUpdate, 13), {}, progress));

    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(folder.Read(photos[std::size_t(i)]->Name()), QByteArray::number(i).repeated(1000 + i)) << i;
    EXPECT_EQ(Downloads(), 12u) << "the current file is not fetched again";
    // Fourteen reports for thirteen blobs: a 0 at the start and then one per blob. The current
    // file counts as a step too, although nothing is downloaded for it.
    EXPECT_EQ(progress->Steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(folder.Files().size(), 13) << "no staging file is left in the folder";
    EXPECT_TRUE(QDir(QDir(folder.Path()).filePath(Synchronizer::StagingFolderName)).isEmpty());
}

// Covers both starting points of a damaged download: one blob already has a file, which must
// survive, and the other has none, which must stay so.
TEST_F(FileSystemSynchronizerTest, ADownloadWithAWrongChecksumKeepsTheOldFileAndIsReported)
{
    const auto photo = OnServer("the real photo");
    folder.WriteOld(photo->Name(), "the previous photo");
    const auto missing = OnServer("never stored");
    ReferenceServer::FaultRule damaged;
    damaged.Kind = ReferenceServer::FaultKind::WrongBlobBytes;
    damaged.Path = QStringLiteral("api/blobs/raw/*");
    damaged.Times = 0;
    Server->Faults().Add(damaged);

    const std::vector<BlobPtr> blobs = {photo, missing};
    const auto inner = Inner(WaitForFailure(Make()->Run(Synchronizer::Parameter(blobs, blobs, 2))));

    ASSERT_EQ(inner.size(), 2u);
    // The damaged answer has its last byte inverted, so the reported checksum is that of "the real
    // phot" followed by ~'o'. The failure at index 0 belongs to the first blob in the list.
    EXPECT_EQ(inner[0].Message(),
              QStringLiteral("Local computed checksum %1 does not match the original checksum %2 of %3")
                  .arg(Crc(QByteArray("the real phot") + char(~'o')), photo->GetChecksum(), photo->ToString()));
    EXPECT_EQ(folder.Read(photo->Name()), QByteArray("the previous photo"));
    EXPECT_FALSE(folder.Has(missing->Name())) << "a damaged download never becomes the blob's file";
}

// Each file stands for a different reason to delete or keep. The notes and the id without a blob
// are in no list and stay untouched, so they go. The others are kept because a row names them or
// because they were written after the run had listed the folder.
TEST_F(FileSystemSynchronizerTest, TheCleanUpKeepsFilesOfBlobsSavedOrWrittenDuringTheRun)
{
    const auto expected = OnServer("expected");
    folder.WriteOld(QStringLiteral("notes.txt"), "stray text file");
    const QString strayId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    folder.WriteOld(strayId, "a file of no blob");
    // Saved while the run worked: its row did not exist when the run read the rows.
    const auto savedDuringRun = std::make_shared<Photo>(QUuid::createUuid(), Crc("new photo"));
    folder.WriteOld(savedDuringRun->Name(), "new photo");
    // Listed when the run started, written again meanwhile, its row not yet saved.
    const QString beingWritten = QUuid::createUuid().toString(QUuid::WithoutBraces);
    folder.WriteOld(beingWritten, "half");
    // A file that appears after the listing.
    const QString appeared = QUuid::createUuid().toString(QUuid::WithoutBraces);

    const std::vector<BlobPtr> atStart = {expected};
    int reads = 0;
    // Stands in for reading the rows again, and uses that moment to change the folder in the
    // middle of the run. It works on locals by reference, which holds because WaitFor returns only
    // once the run is over.
    auto current = [&]() -> QCoro::Task<std::vector<BlobPtr>> {
        ++reads;
        folder.Write(beingWritten, "half and the rest");
        folder.Write(appeared, "fresh");
        co_return std::vector<BlobPtr>{expected, savedDuringRun};
    };
    WaitFor(Make()->Run(Synchronizer::Parameter(atStart, atStart, 1, current)));

    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(folder.Has(QStringLiteral("notes.txt")));
    EXPECT_FALSE(folder.Has(strayId));
    EXPECT_TRUE(folder.Has(expected->Name()));
    EXPECT_TRUE(folder.Has(savedDuringRun->Name()));
    // Neither list names this blob or the next one, so only the write during the run protects
    // their files.
    EXPECT_TRUE(folder.Has(beingWritten));
    EXPECT_TRUE(folder.Has(appeared));
}

TEST_F(FileSystemSynchronizerTest, CleanUpFollowsTheExpectedBlobsAndSparesTheCheckedOnes)
{
    // Empty BlobsToUpdate: no progress, no download, still a clean-up.
    const auto kept = std::make_shared<Photo>(QUuid::createUuid(), Crc("kept"));
    // The server never receives these bytes. The second run below can only succeed because the
    // file on disk already matches the checksum, as a download would fail.
    folder.WriteOld(kept->Name(), "kept");
    folder.WriteOld(QStringLiteral("stray"), "stray");
    auto progress = std::make_shared<RecordingProgress>();
    WaitFor(Make()->Run(Synchronizer::Parameter({}, {kept}, 0), {}, progress));
    EXPECT_EQ(folder.Files(), QStringList{kept->Name()});
    EXPECT_TRUE(progress->Steps.empty());
    EXPECT_EQ(Downloads(), 0u);

    // A blob that is checked but no longer expected keeps its file: the check took its name.
    WaitFor(Make()->Run(Synchronizer::Parameter({kept}, {}, 1)));
    EXPECT_EQ(folder.Files(), QStringList{kept->Name()});
}

TEST_F(FileSystemSynchronizerTest, AFailureOfTheExpectedBlobsLeavesEveryFileAndIsReported)
{
    folder.WriteOld(QStringLiteral("stray"), "stray");
    // The co_return after the throw is never reached, but it makes the lambda a coroutine, so the
    // exception is stored in the task and appears when the task is awaited.
    auto failing = []() -> QCoro::Task<std::vector<BlobPtr>> {
        throw Common::System::InvalidOperationException(QStringLiteral("no connection"));
        co_return std::vector<BlobPtr>();
    };
    // Both lists are empty, so the callback is the only source of failure. Without a reliable list
    // of expected blobs the stray file cannot be judged and has to stay.
    const auto inner = Inner(WaitForFailure(Make()->Run(Synchronizer::Parameter({}, {}, 0, failing))));
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].Message(), QStringLiteral("no connection"));
    EXPECT_TRUE(folder.Has(QStringLiteral("stray")));
}

// The failing blob comes first and the concurrency is 1, so the second blob arrives only if the
// run carries on after a failure. Unlike a failing expected-blobs callback, a failed download does
// not stop the clean-up.
TEST_F(FileSystemSynchronizerTest, FailuresOfSingleBlobsAreCollectedAndTheOthersStillArrive)
{
    const auto notOnServer = std::make_shared<Photo>(QUuid::createUuid(), Crc("x"));
    const auto present = OnServer("present");
    folder.WriteOld(QStringLiteral("stray"), "stray");
    const std::vector<BlobPtr> blobs = {notOnServer, present};
    const auto inner = Inner(WaitForFailure(Make(1)->Run(Synchronizer::Parameter(blobs, blobs, 2))));
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(folder.Read(present->Name()), QByteArray("present"));
    EXPECT_FALSE(folder.Has(QStringLiteral("stray"))) << "the clean-up still ran";
}

TEST_F(FileSystemSynchronizerTest, ACancellationDuringTheDownloadsEndsTheRunWithoutCleanUp)
{
    std::vector<BlobPtr> blobs;
    for (int i = 0; i < 4; ++i)
        blobs.push_back(OnServer(QByteArray::number(i)));
    folder.WriteOld(QStringLiteral("stray"), "stray");
    DelayDownloads(std::chrono::milliseconds(300));
    std::stop_source cancel;
    // Fires at 50 ms, while the first answer is still held back until 300 ms. With a concurrency
    // of 1 no blob can have arrived by then, which is why none of the four may have a file.
    QTimer::singleShot(50, [&cancel] { cancel.request_stop(); });
    const auto failure = WaitForFailure(Make(1)->Run(Synchronizer::Parameter(blobs, blobs, 4), cancel.get_token()));
    // The cancellation has to come out as itself and not wrapped in the aggregate, so callers can
    // tell it from failed blobs.
    EXPECT_TRUE(Holds<Common::System::OperationCanceledException>(failure))
        << Common::System::ExceptionFullText(failure).toStdString();
    EXPECT_TRUE(folder.Has(QStringLiteral("stray")));
    // Name is not part of the blob interface. The cast back is valid because the list was filled
    // by OnServer, which creates photos only.
    for (const auto& blob : blobs)
        EXPECT_FALSE(folder.Has(std::static_pointer_cast<Photo>(blob)->Name()));
}

TEST_F(FileSystemSynchronizerTest, AConcurrencyOfZeroFailsOnlyWhenThereIsSomethingToDownload)
{
    folder.WriteOld(QStringLiteral("stray"), "stray");
    const std::vector<BlobPtr> blobs = {OnServer("one")};
    EXPECT_TRUE(Holds<Common::System::DivideByZeroException>(
        WaitForFailure(Make(0)->Run(Synchronizer::Parameter(blobs, blobs, 1)))));
    EXPECT_TRUE(folder.Has(QStringLiteral("stray"))) << "no clean-up";

    // With nothing to download the concurrency is not used, so the same value of 0 does no harm
    // and the clean-up removes the stray file.
    WaitFor(Make(0)->Run(Synchronizer::Parameter({}, {}, 0)));
    EXPECT_FALSE(folder.Has(QStringLiteral("stray")));
}

TEST_F(FileSystemSynchronizerTest, AMissingFolderFailsTheRunAtOnce)
{
    // The folder is never created, and the transferer is null because the run must fail before it
    // would need one.
    auto synchronizer = std::make_shared<Synchronizer>(folder.FilePath(QStringLiteral("none")),
                                                       std::make_shared<Crc32BlobHashFunction>(), nullptr, 1);
    EXPECT_TRUE(Holds<Common::System::DirectoryNotFoundException>(
        WaitForFailure(synchronizer->Run(Synchronizer::Parameter({}, {}, 0)))));
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::Testing

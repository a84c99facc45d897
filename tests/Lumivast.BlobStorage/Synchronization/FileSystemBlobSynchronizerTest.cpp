/*
 * Tests a run that makes a local folder hold exactly the expected blobs, with downloads coming
 * from the reference server. The fixture joins a remote source and a file sink into a transferer
 * and gives the synchronizer the same folder the sink writes to. A test puts blobs on the server
 * and files in the folder, runs the synchronizer, and then checks the folder, the server's request
 * log, the reported progress and the gathered failures.
 */
#include "tests/Lumivast.BlobStorage/BlobTestSupport.h"

#include "Lumivast.BlobStorage/Remote/HttpRemoteLocation.h"
#include "Lumivast.BlobStorage/Sinks/FileSystemBlobSink.h"
#include "Lumivast.BlobStorage/Sources/RemoteBlobSource.h"
#include "Lumivast.BlobStorage/Synchronization/FileSystemBlobSynchronizer.h"

#include "Lumivast.ContentModel/Progress/IProgress.h"

#include "Lumivast.Common/Net/Http/HttpRequestException.h"
#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::BlobStorage::Testing {
namespace {

using Lumivast::Testing::Holds;
using Lumivast::Testing::WaitFor;
using Lumivast::Testing::WaitForFailure;
using Synchronizer = Synchronization::FileSystemBlobSynchronizer<QUuid>;

// Keeps each report as a pair of current and total step, in order of arrival. The list has no
// lock, so reports must come one at a time.
struct RecordingProgress : ContentModel::Progress::IProgress<ContentModel::Progress::ProgressState>
{
    void Report(const ContentModel::Progress::ProgressState& value) override
    {
        Steps.emplace_back(value.CurrentStep(), value.TotalSteps());
    }
    std::vector<std::pair<int, int>> Steps;
};

class FileSystemBlobSynchronizerTest : public ::testing::Test
{
protected:
    // Each call builds a new synchronizer over the fixture's folder, hash and server. The location
    // function refers to the fixture, so the result must not be used after the test ends.
    std::shared_ptr<Synchronizer> Make(int concurrency = 3)
    {
        auto source = std::make_shared<Sources::RemoteBlobSource<QUuid>>(
            std::make_shared<Remote::HttpRemoteLocation>(store.Client),
            [this](const BlobPtr& blob) { return store.Location(blob); });
        auto sink = std::make_shared<Sinks::FileSystemBlobSink<QUuid>>(folder.Path());
        return std::make_shared<Synchronizer>(folder.Path(), hash,
                                              std::make_shared<Transfer::BlobTransferer<QUuid>>(source, sink),
                                              concurrency);
    }
    // The returned blob's checksum fits the bytes on the server, so its download passes the check
    // unless a test changes the checksum afterwards.
    std::shared_ptr<TestBlob> OnServer(const QByteArray& bytes)
    {
        auto blob = BlobWith(bytes);
        store.Server.PutBlob(blob->Name(), bytes);
        return blob;
    }

    ReferenceBlobStore store;
    BlobFolder folder;
    std::shared_ptr<Md5HashFunction> hash = std::make_shared<Md5HashFunction>();
};

TEST_F(FileSystemBlobSynchronizerTest, DownloadsMissingAndDifferingFilesKeepsMatchingOnesAndDeletesTheRest)
{
    const auto missing = OnServer("missing");
    const auto outdated = OnServer("new content");
    const auto current = OnServer("current");
    // A checksum that differs from the hash only in letter case is another checksum.
    const auto upperCase = OnServer("upper");
    // Now neither the file already in the folder nor a fresh download can match, though the
    // content is right in both cases.
    upperCase->SetChecksum(upperCase->GetChecksum().toUpper());
    folder.Write(outdated->Name(), "old content");
    folder.Write(current->Name(), "current");
    folder.Write(upperCase->Name(), "upper");
    folder.Write(QStringLiteral("notes.txt"), "stray");
    // Named like a blob file but with an id that is not in the expected list, so a file must be
    // judged by the list and not by the form of its name.
    folder.Write(QUuid::createUuid().toString(QUuid::WithoutBraces), "no blob of ours");

    const std::vector<BlobPtr> expected = {missing, outdated, current, upperCase};
    auto progress = std::make_shared<RecordingProgress>();
    const auto failure = WaitForFailure(Make()->Run(Synchronizer::Parameter(expected, 4), {}, progress));

    EXPECT_EQ(folder.Read(missing->Name()), QByteArray("missing"));
    EXPECT_EQ(folder.Read(outdated->Name()), QByteArray("new content"));
    EXPECT_EQ(folder.Read(current->Name()), QByteArray("current"));
    // Five files were there before the run; the two strays go and the missing one is added, which
    // leaves four.
    EXPECT_EQ(folder.Files().size(), 4) << folder.Files().join(u',').toStdString();
    // The missing, the outdated and the upper-case blob are fetched, each once: the checksum that
    // fails after the download does not lead to a second try.
    EXPECT_EQ(store.Transfers(QStringLiteral("GET")).size(), 3u) << "the matching file is not downloaded";
    // The steps count the expected blobs and not the downloads: four are reached with three files
    // fetched, and the blob that fails counts as well. The report of 0 comes before the first blob
    // is done.
    EXPECT_EQ(progress->Steps, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));

    // The upper-case checksum never matches: its download is reported and its file stays.
    try {
        std::rethrow_exception(failure);
    } catch (const Common::System::AggregateException& e) {
        // Only the first 26 characters, the length of the expected text, are compared, so whatever
        // follows them is left open.
        EXPECT_EQ(e.Message().left(26), QStringLiteral("Error while syncing blobs!"));
        ASSERT_EQ(e.InnerExceptions().size(), 1u);
        // The computed checksum comes first, in lower case, then the one the blob carries, in
        // upper case, then the blob's own text.
        EXPECT_EQ(Common::System::ExceptionMessage(e.InnerExceptions()[0]),
                  QStringLiteral("Local computed checksum %1 does not match the original checksum %2 of %3")
                      .arg(Md5HashFunction::Of("upper"), upperCase->GetChecksum(), upperCase->ToString()));
    }
    EXPECT_TRUE(folder.Has(upperCase->Name()));
}

TEST_F(FileSystemBlobSynchronizerTest, AnEmptyListEmptiesTheFolderWithoutProgress)
{
    folder.Write(QStringLiteral("a"), "a");
    // On Unix a leading dot hides the file, and QDir passes over hidden files unless asked for
    // them, so a cleanup has to include them to empty the folder.
    folder.Write(QStringLiteral(".hidden"), "b");
    auto progress = std::make_shared<RecordingProgress>();
    // The run must succeed: with nothing expected, deleting the files is its whole work, and not
    // even a report of 0 steps is made.
    WaitFor(Make()->Run(Synchronizer::Parameter(), {}, progress));
    EXPECT_TRUE(folder.Files().isEmpty());
    EXPECT_TRUE(progress->Steps.empty());
}

TEST_F(FileSystemBlobSynchronizerTest, FailuresOfSingleBlobsAreGatheredAfterAllWereTried)
{
    // This blob was not put on the server, so its download fails whatever its checksum is.
    const auto gone = std::make_shared<TestBlob>(QUuid::createUuid(), QStringLiteral("x"));
    const auto present = OnServer("present");
    // With a concurrency of 1 and the failing blob first in the list, the second is fetched only
    // if the run goes on after a failure.
    const auto failure = WaitForFailure(Make(1)->Run(Synchronizer::Parameter({gone, present})));
    EXPECT_EQ(folder.Read(present->Name()), QByteArray("present"));
    try {
        std::rethrow_exception(failure);
    } catch (const Common::System::AggregateException& e) {
        // A single failure is wrapped in the AggregateException too, so callers find the HTTP
        // exception among the inner ones.
        ASSERT_EQ(e.InnerExceptions().size(), 1u);
        EXPECT_TRUE(Holds<Common::Net::Http::HttpRequestException>(e.InnerExceptions()[0]));
    }
}

TEST_F(FileSystemBlobSynchronizerTest, AMissingFolderOrACancellationEndsTheRun)
{
    const auto blob = OnServer("bytes");
    // The transferer has neither source nor sink, so this run has to fail on the missing folder
    // before it transfers anything.
    auto elsewhere = std::make_shared<Synchronizer>(folder.FilePath(QStringLiteral("missing")), hash,
                                                    std::make_shared<Transfer::BlobTransferer<QUuid>>(nullptr, nullptr));
    EXPECT_TRUE(Holds<Common::System::DirectoryNotFoundException>(
        WaitForFailure(elsewhere->Run(Synchronizer::Parameter({blob})))));

    // The stray file would be deleted by a full run, and the blob is not in the folder and would
    // be downloaded. Together they show whether a cancelled run did any of its work.
    folder.Write(QStringLiteral("stray"), "stray");
    std::stop_source cancelled;
    cancelled.request_stop();
    const auto failure = WaitForFailure(Make()->Run(Synchronizer::Parameter({blob}), cancelled.get_token()));
    EXPECT_TRUE(Holds<Common::System::OperationCanceledException>(failure));
    EXPECT_TRUE(folder.Has(QStringLiteral("stray"))) << "a cancelled run cleans nothing up";
    // The stop was requested before the run began, so no download may reach the server.
    EXPECT_TRUE(store.Transfers(QStringLiteral("GET")).empty());
}

} // namespace
} // namespace Lumivast::BlobStorage::Testing

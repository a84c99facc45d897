/*
 * Runs the synchronizer end to end: files written to a temporary folder are read by a file system
 * source, handed through a transferer to a remote sink and posted to a reference server. Make
 * wires that chain from the fixture's folder and store, and LocalBlobs fills the folder the chain
 * reads from. The tests then compare what the run returned or threw with the requests and contents
 * the server recorded.
 */
#include "tests/Lumivast.BlobStorage/BlobTestSupport.h"

#include "Lumivast.BlobStorage/Remote/HttpRemoteLocation.h"
#include "Lumivast.BlobStorage/Sinks/RemoteBlobSink.h"
#include "Lumivast.BlobStorage/Sources/FileSystemBlobSource.h"
#include "Lumivast.BlobStorage/Synchronization/RemoteBlobSynchronizer.h"

#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.Common/System/Exceptions.h"


namespace Lumivast::BlobStorage::Testing {
namespace {

using Lumivast::Testing::Holds;
using Lumivast::Testing::WaitFor;
using Lumivast::Testing::WaitForFailure;
using Synchronizer = Synchronization::RemoteBlobSynchronizer<QUuid>;

class RemoteBlobSynchronizerTest : public ::testing::Test
{
protected:
    std::shared_ptr<Synchronizer> Make(int concurrency = 3)
    {
        auto source = std::make_shared<Sources::FileSystemBlobSource<QUuid>>(folder.Path());
        // The lambda captures the fixture, so a synchronizer made here must not outlive the test.
        auto sink = std::make_shared<Sinks::RemoteBlobSink<QUuid>>(
            std::make_shared<Remote::HttpRemoteLocation>(store.Client),
            [this](const BlobPtr& blob) { return store.Location(blob); });
        return std::make_shared<Synchronizer>(folder.Path(), std::make_shared<Md5HashFunction>(),
                                              std::make_shared<Transfer::BlobTransferer<QUuid>>(source, sink),
                                              concurrency);
    }
    std::vector<BlobPtr> LocalBlobs(int count)
    {
        std::vector<BlobPtr> blobs;
        for (int i = 0; i < count; ++i) {
            auto blob = std::make_shared<TestBlob>();
            // The content is the blob's index, so a blob stored under another one's id would be
            // noticed.
            folder.Write(blob->Name(), QByteArray::number(i));
            blobs.push_back(blob);
        }
        return blobs;
    }

    ReferenceBlobStore store;
    BlobFolder folder;
};

TEST_F(RemoteBlobSynchronizerTest, UploadsEveryBlobAndListsThemInOrder)
{
    // 17 is not a multiple of the default concurrency of 3 (5 * 3 + 2), so the work cannot divide
    // evenly.
    const auto blobs = LocalBlobs(17);
    // The temporary from Make() lives until the end of the full expression, so the synchronizer
    // outlasts the wait.
    const Synchronizer::Parameter result = WaitFor(Make()->Run(Synchronizer::Parameter(blobs, 17)));
    EXPECT_EQ(result.SuccessfullyUploadedBlobs, blobs);
    EXPECT_EQ(result.ExpectedBlobsInRemote, blobs);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(store.Server.Blob(blobs[std::size_t(i)]->GetId().toString(QUuid::WithoutBraces)), QByteArray::number(i));
}

TEST_F(RemoteBlobSynchronizerTest, AnyFailedBlobFailsTheRunAndListsNothing)
{
    auto blobs = LocalBlobs(3);
    blobs.push_back(std::make_shared<TestBlob>()); // no file
    // A POST answered with 200 counts as a failed upload, so the three blobs that do have files
    // fail too.
    store.Fault(ReferenceServer::FaultKind::UploadAnswered200, QStringLiteral("POST"));
    const auto failure = WaitForFailure(Make()->Run(Synchronizer::Parameter(blobs)));
    try {
        std::rethrow_exception(failure);
    } catch (const Common::System::AggregateException& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Error while syncing blobs!")));
        // Three refused uploads plus one missing file; the failures come in the order of the
        // blobs, so index 3 is the missing file.
        ASSERT_EQ(e.InnerExceptions().size(), 4u);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Holds<Common::Net::Http::ApiException>(e.InnerExceptions()[std::size_t(i)])) << i;
        EXPECT_TRUE(Holds<Common::System::FileNotFoundException>(e.InnerExceptions()[3]));
    } catch (...) {
        ADD_FAILURE() << "not the aggregate";
    }
    // Only three, because the blob without a file fails before a request is sent for it.
    EXPECT_EQ(store.Transfers(QStringLiteral("POST")).size(), 3u) << "every blob was tried";
}

TEST_F(RemoteBlobSynchronizerTest, AConcurrencyOfZeroFailsOnlyARunWithBlobs)
{
    // Without blobs the concurrency is not an obstacle: the run succeeds with an empty result.
    EXPECT_TRUE(WaitFor(Make(0)->Run(Synchronizer::Parameter())).SuccessfullyUploadedBlobs.empty());
    const auto failure = WaitForFailure(Make(0)->Run(Synchronizer::Parameter(LocalBlobs(1))));
    EXPECT_TRUE(Holds<Common::System::DivideByZeroException>(failure));
    EXPECT_TRUE(store.Transfers(QStringLiteral("POST")).empty());
}

TEST_F(RemoteBlobSynchronizerTest, ACancelledRunUploadsNothing)
{
    std::stop_source cancelled;
    // The stop is requested before Run gets the token, so no upload can slip in first.
    cancelled.request_stop();
    const auto failure = WaitForFailure(Make()->Run(Synchronizer::Parameter(LocalBlobs(2)), cancelled.get_token()));
    EXPECT_TRUE(Holds<Common::System::OperationCanceledException>(failure));
    EXPECT_TRUE(store.Transfers(QStringLiteral("POST")).empty());
}

} // namespace
} // namespace Lumivast::BlobStorage::Testing

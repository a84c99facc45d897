/*
 * Tests storing and loading blobs as files named by their id, and the transferer that joins a
 * source to a sink. The sink and source are first tried alone on a temporary folder, including a
 * missing folder, a missing file and a cancelled copy. The transferer then copies between two
 * folders, and the content that arrives is compared with what was written at the start.
 */
#include "tests/Lumivast.BlobStorage/BlobTestSupport.h"

#include "Lumivast.BlobStorage/Sinks/FileSystemBlobSink.h"
#include "Lumivast.BlobStorage/Sources/FileSystemBlobSource.h"
#include "Lumivast.BlobStorage/Transfer/BlobTransferer.h"
#include "Lumivast.BlobStorage/Transfer/BlobTransfererExtensions.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QBuffer>

namespace Lumivast::BlobStorage::Testing {
namespace {

using Lumivast::Testing::Holds;
using Lumivast::Testing::WaitFor;
using Lumivast::Testing::WaitForFailure;

// Returned as a unique_ptr because StoreFromStream takes over the stream it is given.
std::unique_ptr<QIODevice> BufferOf(const QByteArray& bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

TEST(FileSystemBlobSinkTest, WritesTheFileNamedByTheIdReplacingAnOldOneInBlocksOfTheBufferSize)
{
    BlobFolder folder;
    const auto blob = std::make_shared<TestBlob>();
    // At 10000 bytes the old file is longer than the new content, so any part of it not cut off
    // would show after the write.
    folder.Write(blob->Name(), QByteArray(10000, 'o'));
    // The new content is 10 + 180 + 2700 = 2890 digits long, which 7 does not divide: 412 full
    // blocks and a last one of 6 bytes. A sink that dropped or padded the short block would fail
    // the comparison.
    Sinks::FileSystemBlobSink<QUuid> sink(folder.Path(), 7);
    EXPECT_EQ(sink.BufferSize(), 7);
    EXPECT_EQ(Sinks::FileSystemBlobSink<QUuid>(folder.Path()).BufferSize(), 4096);

    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += QByteArray::number(i);
    WaitFor(sink.StoreFromStream(blob, BufferOf(bytes)));
    EXPECT_EQ(folder.Read(blob->Name()), bytes) << "the longer old file is truncated";
    // Nothing else may remain in the folder, such as a temporary file from the write.
    EXPECT_EQ(folder.Files(), QStringList{blob->Name()});
}

TEST(FileSystemBlobSinkTest, ACancelledCopyFailsWithTheCancellation)
{
    BlobFolder folder;
    const auto blob = std::make_shared<TestBlob>();
    Sinks::FileSystemBlobSink<QUuid> sink(folder.Path());
    std::stop_source cancelled;
    // The stop is requested before the copy starts, so the outcome does not depend on timing.
    cancelled.request_stop();
    const auto failure = WaitForFailure(sink.StoreFromStream(blob, BufferOf("bytes"), cancelled.get_token()));
    EXPECT_TRUE(Holds<Common::System::OperationCanceledException>(failure));
}

TEST(FileSystemBlobSinkTest, AFolderThatIsMissingFailsTheWrite)
{
    BlobFolder folder;
    // Creating the sink on a folder that does not exist succeeds; the failure comes with the first
    // store, which does not create the folder.
    Sinks::FileSystemBlobSink<QUuid> sink(folder.FilePath(QStringLiteral("missing")));
    const auto failure = WaitForFailure(sink.StoreFromStream(std::make_shared<TestBlob>(), BufferOf("bytes")));
    EXPECT_TRUE(Holds<Common::System::IOException>(failure));
}

TEST(FileSystemBlobSourceTest, OpensTheFileForReadingAndFailsForAMissingOne)
{
    BlobFolder folder;
    const auto blob = std::make_shared<TestBlob>();
    folder.Write(blob->Name(), "content");
    Sources::FileSystemBlobSource<QUuid> source(folder.Path());

    const auto stream = WaitFor(source.LoadAsStream(blob));
    EXPECT_EQ(stream->readAll(), QByteArray("content"));
    // Others may read the file while it is open.
    EXPECT_EQ(folder.Read(blob->Name()), QByteArray("content"));

    // A new blob has an id for which no file was written.
    const auto failure = WaitForFailure(source.LoadAsStream(std::make_shared<TestBlob>()));
    EXPECT_TRUE(Holds<Common::System::FileNotFoundException>(failure));
}

TEST(BlobTransfererTest, CopiesBlobsFromTheSourceToTheSinkOneOrSeveralAtOnce)
{
    BlobFolder from;
    BlobFolder to;
    std::vector<std::shared_ptr<TestBlob>> blobs;
    for (int i = 0; i < 4; ++i) {
        blobs.push_back(std::make_shared<TestBlob>());
        // Each file holds its own index, so a copy that mixed up two blobs would be noticed.
        from.Write(blobs.back()->Name(), QByteArray::number(i));
    }
    const Transfer::BlobTransferer<QUuid> transferer(
        std::make_shared<Sources::FileSystemBlobSource<QUuid>>(from.Path()),
        std::make_shared<Sinks::FileSystemBlobSink<QUuid>>(to.Path()));

    // The three ways to call it: one blob on the transferer itself, a list, and blobs given one by
    // one after a stop token.
    WaitFor(transferer.Transfer(blobs[0]));
    WaitFor(Transfer::BlobTransfererExtensions::Transfer(transferer, std::vector<BlobPtr>{blobs[1], blobs[2]}));
    WaitFor(Transfer::BlobTransfererExtensions::Transfer(transferer, std::stop_token(), BlobPtr(blobs[3])));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(to.Read(blobs[std::size_t(i)]->Name()), QByteArray::number(i));

    // One missing file fails the group once the others have been copied.
    const auto missing = std::make_shared<TestBlob>();
    const auto last = std::make_shared<TestBlob>();
    from.Write(last->Name(), "last");
    // The missing blob comes first in the list, so the other is copied only if the failure does
    // not stop the group. The caller gets the file exception itself here, while the synchronizer
    // gathers its failures in an AggregateException.
    const auto failure = WaitForFailure(
        Transfer::BlobTransfererExtensions::Transfer(transferer, std::vector<BlobPtr>{missing, last}));
    EXPECT_TRUE(Holds<Common::System::FileNotFoundException>(failure));
    EXPECT_EQ(to.Read(last->Name()), QByteArray("last"));
}

} // namespace
} // namespace Lumivast::BlobStorage::Testing

/*
 * Tests which replies the remote sink accepts after uploading a blob from a file source. One sink
 * sends the same blob once for each status the server is told to answer; 201 alone passes, and the
 * other statuses tried must surface as an ApiException that carries the response. The uploads the
 * server recorded are checked at the end, for refused and accepted replies alike.
 */
#include "tests/Lumivast.BlobStorage/BlobTestSupport.h"

#include "Lumivast.BlobStorage/Remote/HttpRemoteLocation.h"
#include "Lumivast.BlobStorage/Sinks/RemoteBlobSink.h"
#include "Lumivast.BlobStorage/Sources/FileSystemBlobSource.h"

#include "Lumivast.Common/Net/Http/ApiException.h"

namespace Lumivast::BlobStorage::Testing {
namespace {

using Lumivast::Testing::WaitFor;
using Lumivast::Testing::WaitForFailure;

TEST(RemoteBlobSinkTest, OnlyCreatedCountsAsStored)
{
    struct Case
    {
        int Status;
        bool Stored;
    };
    // 200, 202 and 204 are successes in HTTP, yet none of them says that a file was created.
    const Case cases[] = {{201, true}, {200, false}, {204, false}, {202, false}, {500, false}, {401, false}};

    LocalBlobServer server;
    BlobFolder folder;
    const auto blob = BlobWith("file bytes");
    folder.Write(std::static_pointer_cast<TestBlob>(blob)->Name(), "file bytes");
    auto source = std::make_shared<Sources::FileSystemBlobSource<QUuid>>(folder.Path());
    Sinks::RemoteBlobSink<QUuid> sink(std::make_shared<Remote::HttpRemoteLocation>(LocalBlobServer::MakeClient()),
                                      [&server](const BlobPtr& b) { return server.Location(b->GetId()); });

    for (const Case& c : cases) {
        // Set before each store, since the server answers with the value it holds when the upload
        // comes in.
        server.UploadStatus = c.Status;
        const auto failure = WaitForFailure(sink.StoreFromSource(blob, source));
        if (c.Stored) {
            // A store that succeeds leaves no exception, so the returned pointer is null.
            EXPECT_FALSE(failure) << c.Status;
            continue;
        }
        try {
            std::rethrow_exception(failure);
        } catch (const Common::Net::Http::ApiException& e) {
            EXPECT_EQ(e.Response()->StatusCode, c.Status);
            // The message opens with the status in brackets, "[500]" for example.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("[%1]").arg(c.Status))) << e.Message().toStdString();
        } catch (...) {
            ADD_FAILURE() << c.Status << " failed otherwise";
        }
    }
    const auto uploads = server.Uploads();
    // Six cases must give exactly six uploads: a refused upload is not sent again by the sink.
    ASSERT_EQ(uploads.size(), std::size(cases));
    for (const auto& upload : uploads) {
        EXPECT_EQ(upload.FieldName, "content");
        EXPECT_EQ(upload.Content, "file bytes");
        EXPECT_EQ(upload.Id, std::static_pointer_cast<TestBlob>(blob)->Name().toStdString());
    }
}

} // namespace
} // namespace Lumivast::BlobStorage::Testing

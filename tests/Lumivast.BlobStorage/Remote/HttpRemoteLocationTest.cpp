/*
 * Tests the HTTP end of blob storage against a local server: one upload as a multipart form, one
 * download, and the refusal of a null client. The two directions treat the status differently: an
 * upload hands back the response for the caller to judge, while a download turns an unsuccessful
 * reply into an exception.
 */
#include "tests/Lumivast.BlobStorage/BlobTestSupport.h"

#include "Lumivast.BlobStorage/Remote/HttpRemoteLocation.h"

#include "Lumivast.Common/Net/Http/HttpRequestException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QBuffer>
#include <QRegularExpression>

namespace Lumivast::BlobStorage::Testing {
namespace {

using Lumivast::Testing::WaitFor;
using Remote::HttpRemoteLocation;

// The buffer keeps its own hold on the bytes, so the argument may be a temporary. It is opened at
// position 0, ready to be read once.
std::shared_ptr<QIODevice> BufferOf(const QByteArray& bytes)
{
    auto buffer = std::make_shared<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

TEST(HttpRemoteLocationTest, RefusesAMissingClient)
{
    try {
        HttpRemoteLocation location(nullptr);
        // Reached only when the constructor accepts the null; FAIL returns from the test, so the
        // handler below does not see it.
        FAIL() << "no failure";
    } catch (const Common::System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("httpClient"));
    }
}

TEST(HttpRemoteLocationTest, SavesOnePartNamedByTheFieldWithTheFileNameAnyfileAndAnswersTheReplyAsItIs)
{
    LocalBlobServer server;
    server.UploadStatus = 200;
    const QUuid ida = QUuid::createUuid();
    HttpRemoteLocation location(LocalBlobServer::MakeClient());
    // The length is given because the text starts with a zero byte, at which a C string would end:
    // 2 control bytes, 11 of text, 2 for the line break and 16 for the last part make 31. The line
    // break and dashes look like the start of a multipart boundary and must still arrive as
    // content.
    const QByteArray bytes("\x00\x01photo bytes\r\n--not a boundary", 31);
    const auto response = WaitFor(location.SaveAsFormData(server.Location(ida),
                                                          BufferOf(bytes), QStringLiteral("content")));

    EXPECT_EQ(response->StatusCode, 200) << "the status is the caller's to judge";
    const auto uploads = server.Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].FieldName, "content");
    EXPECT_EQ(uploads[0].FileName, "anyfile");
    EXPECT_EQ(QByteArray::fromStdString(uploads[0].Content), bytes);
    // The boundary must be an unquoted lower-case UUID without braces, with nothing after it in
    // the header.
    const QRegularExpression contentType(
        QStringLiteral("^multipart/form-data; boundary=([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})$"));
    EXPECT_TRUE(contentType.match(QString::fromStdString(uploads[0].ContentType)).hasMatch())
        << uploads[0].ContentType;
}

TEST(HttpRemoteLocationTest, LoadsTheReplyBodyAndFailsOnAReplyThatIsNoSuccess)
{
    LocalBlobServer server;
    const QUuid ida = QUuid::createUuid();
    server.Put(ida.toString(QUuid::WithoutBraces), QByteArray("stored bytes"));
    HttpRemoteLocation location(LocalBlobServer::MakeClient());

    const auto stream = WaitFor(location.Load(server.Location(ida)));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->readAll(), QByteArray("stored bytes"));

    // This id is new and was not put on the server, so there is no file to answer with.
    const auto failure = Lumivast::Testing::WaitForFailure(location.Load(server.Location(QUuid::createUuid())));
    EXPECT_TRUE(Lumivast::Testing::Holds<Common::Net::Http::HttpRequestException>(failure));
}

} // namespace
} // namespace Lumivast::BlobStorage::Testing

/*
 * Compares the multipart form body with the exact bytes expected on the wire, and checks which
 * names and boundaries are refused. A stream part and a text part are added under a fixed
 * boundary, then the body is read twice and measured. That shows that reading does not use up the
 * content and that the computed length agrees with what is written.
 */
#include "tests/support/AsyncTest.h"

#include "Lumivast.Common/Net/Http/MultipartFormDataContent.h"
#include "Lumivast.Common/Net/Http/StreamContent.h"
#include "Lumivast.Common/Net/Http/StringContent.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace Lumivast::Common::Net::Http::Testing {
namespace {

using Lumivast::Testing::WaitFor;

// The data must be set before the buffer is opened, and the seek needs an open device. A position
// above 0 makes the content start in the middle of the data.
std::shared_ptr<QIODevice> BufferOf(const QByteArray& bytes, qint64 position = 0)
{
    auto buffer = std::make_shared<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    buffer->seek(position);
    return buffer;
}

TEST(MultipartFormDataContentTest, WritesEveryPartWithItsDispositionAndHeadersAndCanBeWrittenAgain)
{
    MultipartFormDataContent content(QStringLiteral("b0undary"));
    // The stream stands at 2, so "xx" is not part of the body. The line break inside the data must
    // pass through untouched.
    content.Add(std::make_shared<StreamContent>(BufferOf("xxfile\r\nbytes", 2)), QStringLiteral("content"),
                QStringLiteral("anyfile"));
    // The quote in the name has to be escaped, or it would end the quoted value early.
    content.Add(std::make_shared<StringContent>(QStringLiteral("v")), QStringLiteral("na\"me"));

    const QByteArray expected = "--b0undary\r\n"
                                "Content-Disposition: form-data; name=\"content\"; filename=\"anyfile\"\r\n"
                                "\r\n"
                                "file\r\nbytes\r\n"
                                "--b0undary\r\n"
                                "Content-Disposition: form-data; name=\"na\\\"me\"\r\n"
                                "Content-Type: text/plain; charset=utf-8\r\n"
                                "\r\n"
                                "v\r\n"
                                "--b0undary--\r\n";
    EXPECT_EQ(WaitFor(content.ReadAsByteArrayAsync()), expected);
    // For this the stream must return to position 2, where it stood at first, and not to 0.
    EXPECT_EQ(WaitFor(content.ReadAsByteArrayAsync()), expected) << "a resend writes the same body";
    qint64 length = 0;
    // The length must count boundaries, part headers and line breaks too, as it has to equal the
    // size of the whole body.
    EXPECT_TRUE(content.TryComputeLength(length));
    EXPECT_EQ(length, expected.size());
    EXPECT_EQ(content.Headers().Value(QStringLiteral("Content-Type")),
              QStringLiteral("multipart/form-data; boundary=b0undary"));
}

TEST(MultipartFormDataContentTest, RefusesTextsThatCouldEndAHeader)
{
    MultipartFormDataContent content;
    // 32 hexadecimal digits and four hyphens, without braces.
    EXPECT_EQ(content.Boundary().size(), 36) << "a GUID";
    const auto part = std::make_shared<StringContent>(QStringLiteral("v"));
    // A line break in a name or file name would begin a new header line within the part, so Add
    // throws instead of escaping it.
    EXPECT_THROW(content.Add(part, QStringLiteral("a\r\nX-Injected: 1")), System::ArgumentException);
    EXPECT_THROW(content.Add(part, QStringLiteral("a"), QStringLiteral("f\n")), System::ArgumentException);
    EXPECT_THROW(content.Add(nullptr, QStringLiteral("a")), System::ArgumentNullException);
    EXPECT_THROW(MultipartFormDataContent(QStringLiteral("bad\r\nboundary")), System::ArgumentException);
    // The multipart standard limits a boundary to 70 characters, so 71 is the shortest length that
    // is too long.
    EXPECT_THROW(MultipartFormDataContent(QString(71, u'a')), System::ArgumentException);
}

} // namespace
} // namespace Lumivast::Common::Net::Http::Testing

/*
 * Checks the message that ApiException builds from a response, and the tables that give names and
 * standard phrases for status codes. Build runs asynchronously because it reads the body; the
 * tests wait for it and compare the text, which has the form [code] (name-phrase): body. The table
 * tests cover the fallbacks that this text relies on for codes without a name.
 */
#include "tests/support/AsyncTest.h"

#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/Net/Http/HttpStatusCode.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

namespace Lumivast::Common::Net::Http {
namespace {

// A body whose reading fails, as a broken connection would.
class UnreadableContent final : public HttpContent
{
public:
    QCoro::Task<> SerializeToStreamAsync(QIODevice&) const override
    {
        // The unreachable co_return below makes this function a coroutine. The exception is
        // therefore stored in the task and surfaces when the task is awaited, not at the call
        // itself.
        throw System::IOException(QStringLiteral("connection reset"));
        co_return;
    }
};

// Builds a reply without a server. An empty reason stands for a reply that brought no phrase.
HttpResponsePtr Response(int status, QString reason, std::shared_ptr<HttpContent> content)
{
    auto response = std::make_shared<HttpResponse>(status);
    response->ReasonPhrase = std::move(reason);
    response->Content = std::move(content);
    return response;
}

TEST(ApiExceptionTest, BuildFormatsTheStatusAndNeverFails)
{
    struct Case
    {
        const char* Name;
        HttpResponsePtr Response;
        QString Expected;
    };
    // An empty body still leaves the colon and space at the end, whereas an unreadable one drops
    // them along with the body. Code 418 has no name here, so its number is used twice.
    const Case cases[] = {
        {"server phrase and body", Response(404, QStringLiteral("Not Found"), std::make_shared<ByteArrayContent>("missing")), QStringLiteral("[404] (NotFound-Not Found): missing")},
        {"no phrase: the standard one (HTTP/2)", Response(503, QString(), std::make_shared<ByteArrayContent>("down")), QStringLiteral("[503] (ServiceUnavailable-Service Unavailable): down")},
        {"own phrase of the server", Response(400, QStringLiteral("Wrong Role"), std::make_shared<ByteArrayContent>()), QStringLiteral("[400] (BadRequest-Wrong Role): ")},
        {"code without a name", Response(418, QStringLiteral("I'm a teapot"), std::make_shared<ByteArrayContent>("tea")), QStringLiteral("[418] (418-I'm a teapot): tea")},
        {"unreadable body: the status part alone", Response(500, QString(), std::make_shared<UnreadableContent>()), QStringLiteral("[500] (InternalServerError-Internal Server Error)")},
    };
    for (const Case& c : cases) {
        const ApiException e = Lumivast::Testing::WaitFor(ApiException::Build(c.Response));
        EXPECT_EQ(e.Message(), c.Expected) << c.Name;
        // Compares pointers: the exception must hold the very response it was built from.
        EXPECT_EQ(e.Response(), c.Response) << c.Name;
    }
}

TEST(ApiExceptionTest, ConstructorsKeepTheResponse)
{
    const auto response = std::make_shared<HttpResponse>(201);
    const ApiException plain(response);
    EXPECT_EQ(plain.Response(), response);
    // Without a message of its own the exception uses the default text with its type name, and
    // does not describe the response.
    EXPECT_EQ(plain.Message(), QStringLiteral("Exception of type 'Lumivast.Common.Net.Http.ApiException' was thrown."));
    EXPECT_EQ(ApiException(response, QStringLiteral("upload not stored")).Message(), QStringLiteral("upload not stored"));
}

TEST(HttpStatusCodeTest, NamesAndPhrases)
{
    struct Case
    {
        int Code;
        const char* Name;
        const char* Phrase;
    };
    // An unknown code such as 599 gives its digits as the name and an empty phrase, so callers get
    // text instead of a failure.
    const Case cases[] = {
        {200, "OK", "OK"},
        {204, "NoContent", "No Content"},
        {302, "Found", "Found"},
        {401, "Unauthorized", "Unauthorized"},
        {404, "NotFound", "Not Found"},
        {500, "InternalServerError", "Internal Server Error"},
        {505, "HttpVersionNotSupported", "HTTP Version Not Supported"},
        {599, "599", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpStatusCodeName(c.Code), QString::fromUtf8(c.Name)) << c.Code;
        EXPECT_EQ(HttpStatusCodeReasonPhrase(c.Code), QString::fromUtf8(c.Phrase)) << c.Code;
    }
}

} // namespace
} // namespace Lumivast::Common::Net::Http

/*
 * Checks a handler that sits in front of another one, numbers the requests passing through it and
 * logs their start and end. A FakeHandler stands in for the network in most tests, while
 * LogCapture collects the log lines, whose order and exact text are compared. Without traffic
 * logging, request and reply must pass as the same objects. With it, copies travel instead, and
 * two dumps with masked secrets appear between the start and end lines. The last test runs the
 * chain over a real server to show that copying does not alter a binary body.
 */
#include "tests/Lumivast.Common/Debugging/LogCapture.h"
#include "tests/Lumivast.Common/Net/Http/HttpServerFixture.h"

#include "Lumivast.Common/Extensions/ExceptionExtensions.h"
#include "Lumivast.Common/Extensions/HttpClientExtensions.h"
#include "Lumivast.Common/Net/Http/JsonHttpClient.h"
#include "Lumivast.Common/Net/Http/MonitoringHttpClientHandler.h"
#include "Lumivast.Common/Net/Http/StringContent.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Delay.h"

#include <QRegularExpression>

#include <functional>

namespace Lumivast::Common::Net::Http::Testing {
namespace {

using Debugging::Testing::LogCapture;
using namespace std::chrono_literals;

// An inner handler that answers from a function, after an optional delay.
class FakeHandler final : public HttpMessageHandler
{
public:
    explicit FakeHandler(std::function<HttpResponsePtr(const HttpRequestPtr&)> answer,
                         std::chrono::milliseconds delay = 0ms)
        : _answer(std::move(answer))
        , _delay(delay)
    {
    }

    QCoro::Task<HttpResponsePtr> SendAsync(HttpRequestPtr request, std::stop_token token) override
    {
        // Recorded before the delay, so a request counts as received while its answer is still
        // pending. The pointer is kept, not a copy, which lets tests check whether the very same
        // object arrived.
        Received.push_back(request);
        // With a delay of 0 ms nothing suspends here and the answer is ready at once.
        if (_delay > 0ms)
            co_await Threading::Delay(_delay, token);
        // An exception thrown by the function leaves through the task, which is how a test
        // simulates a failing transport.
        co_return _answer(request);
    }

    std::vector<HttpRequestPtr> Received;

private:
    std::function<HttpResponsePtr(const HttpRequestPtr&)> _answer;
    std::chrono::milliseconds _delay;
};

// Content is set even for an empty body, so callers can read it without a null check.
HttpResponsePtr StatusReply(int status, QByteArray body = {})
{
    auto response = std::make_shared<HttpResponse>(status);
    response->Content = std::make_shared<ByteArrayContent>(std::move(body));
    return response;
}

HttpRequestPtr GetRequest(const QString& url)
{
    return std::make_shared<HttpRequest>(HttpMethod::Get(), QUrl(url));
}

QStringList Messages(const LogCapture& capture)
{
    QStringList messages;
    for (const auto& entry : capture.Entries())
        messages.append(entry.Message);
    return messages;
}

// Gives 0 when the line has no match, which is why a caller checks for at least 1. The match is
// case-sensitive: it finds "Http Request #5" but not the "REQUEST #5" of a dump, so callers pass a
// start or end line.
int NumberIn(const QString& line)
{
    static const QRegularExpression number(QStringLiteral("Request #(\\d+)"));
    return number.match(line).captured(1).toInt();
}

TEST(MonitoringHttpClientHandlerTest, NumbersRequestsProcessWideAndLogsStartAndEnd)
{
    // Has to exist before the first request, or the start line would be missed.
    const LogCapture capture;
    auto first = std::make_shared<MonitoringHttpClientHandler>(
        std::make_shared<FakeHandler>([](const HttpRequestPtr&) { return StatusReply(200); }));
    auto second = std::make_shared<MonitoringHttpClientHandler>(
        std::make_shared<FakeHandler>([](const HttpRequestPtr&) { return StatusReply(404); }));

    Lumivast::Testing::WaitFor(first->SendAsync(GetRequest(QStringLiteral("http://h/a")), {}));
    Lumivast::Testing::WaitFor(second->SendAsync(GetRequest(QStringLiteral("http://h/b?x=1")), {}));

    const QStringList lines = Messages(capture);
    ASSERT_EQ(lines.size(), 4);
    // The counter is shared by the process and depends on the tests that ran before, so the
    // expected texts are built from the number found here. The second handler must continue with n
    // + 1.
    const int n = NumberIn(lines[0]);
    EXPECT_GE(n, 1);
    EXPECT_EQ(lines[0], QStringLiteral("Starting Http Request #%1 (1 running): GET http://h/a").arg(n));
    EXPECT_EQ(lines[1], QStringLiteral("Successfully (OK) finished Http Request #%1 (0 running): GET http://h/a").arg(n));
    EXPECT_EQ(lines[2], QStringLiteral("Starting Http Request #%1 (1 running): GET http://h/b?x=1").arg(n + 1));
    // "Successfully" means that a response came back. A 404 is still a response; only an exception
    // makes the end line say "Erroneously".
    EXPECT_EQ(lines[3], QStringLiteral("Successfully (NotFound) finished Http Request #%1 (0 running): GET http://h/b?x=1").arg(n + 1));
    for (const auto& entry : capture.Entries()) {
        EXPECT_EQ(entry.Severity, Debugging::Severity::Debug);
        EXPECT_EQ(entry.Caller, QStringLiteral("SendAsync"));
    }
}

TEST(MonitoringHttpClientHandlerTest, CountsTheRequestsInFlight)
{
    const LogCapture capture;
    auto handler = std::make_shared<MonitoringHttpClientHandler>(
        std::make_shared<FakeHandler>([](const HttpRequestPtr&) { return StatusReply(204); }, 50ms));
    // The handler is a parameter and not a capture, so the coroutine frame keeps it alive across
    // the suspensions.
    auto both = [](std::shared_ptr<MonitoringHttpClientHandler> h) -> QCoro::Task<> {
        // QCoro tasks begin to run when they are created, so both requests are in their 50 ms
        // delay before the first co_await. Awaiting the first before creating the second would
        // keep the counter from reaching 2.
        auto a = h->SendAsync(GetRequest(QStringLiteral("http://h/1")), {});
        auto b = h->SendAsync(GetRequest(QStringLiteral("http://h/2")), {});
        co_await a;
        co_await b;
    };
    Lumivast::Testing::WaitFor(both(handler));

    const QStringList lines = Messages(capture);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("(1 running): GET http://h/1")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("(2 running): GET http://h/2")));
    // The end lines are checked without their URLs, since either request may finish first. The
    // running count must still fall from 2 to 1 and then to 0.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Successfully (NoContent) finished")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("(1 running)")));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("(0 running)")));
}

TEST(MonitoringHttpClientHandlerTest, AFailureIsLoggedWithItsCompleteMessageAndPassesUnchanged)
{
    const LogCapture capture;
    // The exception carries an inner one, so the log must show the text of the whole chain while
    // the caller still receives the outer type.
    auto failing = std::make_shared<MonitoringHttpClientHandler>(std::make_shared<FakeHandler>(
        [](const HttpRequestPtr&) -> HttpResponsePtr {
            throw System::InvalidOperationException(
                QStringLiteral("outer"),
                std::make_exception_ptr(System::IOException(QStringLiteral("inner"))));
        }));
    EXPECT_THROW(Lumivast::Testing::WaitFor(failing->SendAsync(GetRequest(QStringLiteral("http://h/f")), {})),
                 System::InvalidOperationException);

    // A monitoring handler without an inner one fails the same way, after its start line.
    auto unfinished = std::make_shared<MonitoringHttpClientHandler>();
    // The missing inner handler is noticed when sending, not in the constructor, so this attempt
    // also logs a start and an end line.
    EXPECT_THROW(Lumivast::Testing::WaitFor(unfinished->SendAsync(GetRequest(QStringLiteral("http://h/u")), {})),
                 System::InvalidOperationException);

    const QStringList lines = Messages(capture);
    ASSERT_EQ(lines.size(), 4);
    // The expected text comes from an equal exception pair, so the test does not depend on how
    // CompleteMessage lays out its parts.
    const QString complete = Extensions::ExceptionExtensions::CompleteMessage(
        System::InvalidOperationException(QStringLiteral("outer"),
                                          std::make_exception_ptr(System::IOException(QStringLiteral("inner")))));
    // The running count is back at 0, so a failed request must also be taken off the counter.
    EXPECT_EQ(lines[1], QStringLiteral("Erroneously finished Http Request #%1 (0 running): GET http://h/f (%2)")
                            .arg(NumberIn(lines[0]))
                            .arg(complete));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Erroneously finished")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("(The inner handler has not been assigned.\n)")));
}

TEST(MonitoringHttpClientHandlerTest, WithoutTrafficLoggingTheMessagesPassUnchanged)
{
    const LogCapture capture;
    const HttpResponsePtr reply = StatusReply(200, "body");
    auto inner = std::make_shared<FakeHandler>([&](const HttpRequestPtr&) { return reply; });
    auto handler = std::make_shared<MonitoringHttpClientHandler>(inner);
    EXPECT_FALSE(handler->LogHttpTraffic());

    const HttpRequestPtr request = GetRequest(QStringLiteral("http://h/same"));
    // Compares pointers: the caller gets the very object that the inner handler returned.
    EXPECT_EQ(Lumivast::Testing::WaitFor(handler->SendAsync(request, {})), reply);
    ASSERT_EQ(inner->Received.size(), 1U);
    EXPECT_EQ(inner->Received[0], request);
    // Just the start and end lines; a dump would raise the count to 4.
    EXPECT_EQ(Messages(capture).size(), 2);
}

TEST(MonitoringHttpClientHandlerTest, WithTrafficLoggingCopiesAreSentAndDumpedWithSecretsMasked)
{
    const LogCapture capture;
    // The reply holds secrets in two JSON members and in a cookie header, next to harmless values
    // that must stay readable in the dump.
    auto inner = std::make_shared<FakeHandler>([](const HttpRequestPtr& request) {
        auto response = StatusReply(200, R"({"access_token":"A1","refresh_token":"R1","user":"u"})");
        response->ReasonPhrase = QStringLiteral("OK");
        response->Headers.Add(QStringLiteral("Set-Cookie"), QStringLiteral("session=S1"));
        response->Headers.Add(QStringLiteral("X-Trace"), QStringLiteral("t"));
        response->Content->Headers().Add(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        response->RequestMessage = request;
        return response;
    });
    auto handler = std::make_shared<MonitoringHttpClientHandler>(inner);
    handler->SetLogHttpTraffic(true);

    auto request = std::make_shared<HttpRequest>(HttpMethod::Post(), QUrl(QStringLiteral("http://h/api/auth/login")));
    request->Headers.Add(QStringLiteral("Authorization"), QStringLiteral("Bearer T0"));
    request->Headers.Add(QStringLiteral("Cookie"), QStringLiteral("c=C0"));
    // A header with two values, which the dump writes as two lines.
    request->Headers.Add(QStringLiteral("Accept"), QStringList{QStringLiteral("application/json"), QStringLiteral("text/plain")});
    // The password contains an escaped quote. Masking that stopped at the first quote character
    // would leave the rest of the password in the log.
    request->Content = std::make_shared<StringContent>(QStringLiteral(R"({"email":"e@x","password":"P\"0"})"),
                                                       QStringLiteral("application/json"));
    // Properties are not part of the HTTP message, so a copy made from the dumped text alone would
    // lose them.
    request->Properties.insert(QStringLiteral("attempt"), 1);
    const HttpResponsePtr response = Lumivast::Testing::WaitFor(handler->SendAsync(request, {}));

    // The inner handler got a copy equal to the request.
    ASSERT_EQ(inner->Received.size(), 1U);
    const HttpRequestPtr sent = inner->Received[0];
    // A different object with equal headers, properties and body, as the comparisons below show.
    EXPECT_NE(sent, request);
    EXPECT_EQ(sent->Headers, request->Headers);
    EXPECT_EQ(sent->Content->Headers(), request->Content->Headers());
    EXPECT_EQ(sent->Properties, request->Properties);
    // The original content must still be readable after it was copied, dumped and sent.
    EXPECT_EQ(Lumivast::Testing::WaitFor(sent->Content->ReadAsByteArrayAsync()),
              Lumivast::Testing::WaitFor(request->Content->ReadAsByteArrayAsync()));
    // The caller got a copy of the reply.
    EXPECT_EQ(response->StatusCode, 200);
    EXPECT_EQ(response->Headers.GetValues(QStringLiteral("X-Trace")), QStringList{QStringLiteral("t")});
    // Masking applies to the log alone: the caller receives the real tokens.
    EXPECT_EQ(Lumivast::Testing::WaitFor(response->Content->ReadAsStringAsync()),
              QStringLiteral(R"({"access_token":"A1","refresh_token":"R1","user":"u"})"));

    const QStringList lines = Messages(capture);
    // The order is start, request dump, response dump, end, and the dumps use the number of the
    // start line.
    ASSERT_EQ(lines.size(), 4);
    const int n = NumberIn(lines[0]);
    // Authorization keeps its scheme and loses the credentials, while Cookie is masked as a whole.
    // The headers of the content do not appear in the dump.
    EXPECT_EQ(lines[1], QStringLiteral("REQUEST #%1\n"
                                       "HTTP/1.1 POST http://h/api/auth/login\n"
                                       "Authorization: Bearer ***\n"
                                       "Cookie: ***\n"
                                       "Accept: application/json\n"
                                       "Accept: text/plain\n"
                                       "\n"
                                       R"({"email":"e@x","password":"***"})"
                                       "\n").arg(n));
    EXPECT_EQ(lines[2], QStringLiteral("RESPONSE #%1\n"
                                       "HTTP/1.1 200 OK\n"
                                       "Set-Cookie: ***\n"
                                       "X-Trace: t\n"
                                       "\n"
                                       R"({"access_token":"***","refresh_token":"***","user":"u"})"
                                       "\n").arg(n));
    // Goes over the start and end lines too, not just the dumps. The password is searched in its
    // escaped form, as it stands in the JSON.
    for (const QString& line : lines) {
        for (const char* secret : {"T0", "C0", "P\\\"0", "A1", "R1", "S1"})
            EXPECT_FALSE(line.contains(QString::fromLatin1(secret))) << secret << " in " << line.toStdString();
    }
}

TEST(MonitoringHttpClientHandlerTest, ARequestWithoutBodyIsDumpedWithEmptyLines)
{
    const LogCapture capture;
    auto handler = std::make_shared<MonitoringHttpClientHandler>(
        std::make_shared<FakeHandler>([](const HttpRequestPtr&) { return StatusReply(204); }));
    handler->SetLogHttpTraffic(true);
    Lumivast::Testing::WaitFor(handler->SendAsync(GetRequest(QStringLiteral("http://h/none")), {}));
    const QStringList lines = Messages(capture);
    ASSERT_EQ(lines.size(), 4);
    // Without headers and body, three line breaks remain: the end of the first line, the empty
    // separator line and the end of the empty body.
    EXPECT_EQ(lines[1], QStringLiteral("REQUEST #%1\nHTTP/1.1 GET http://h/none\n\n\n").arg(NumberIn(lines[0])));
    EXPECT_EQ(lines[2], QStringLiteral("RESPONSE #%1\nHTTP/1.1 204 No Content\n\n\n").arg(NumberIn(lines[0])));
}

TEST(MonitoringHttpClientHandlerTest, RedactsSecretsWhereverTheyStand)
{
    struct Case
    {
        QString Text;
        QString Expected;
    };
    // Spacing around the colon is kept, key case is ignored and nesting does not matter. An empty
    // token is masked as well, so the log does not reveal that it was empty. Keys must match as a
    // whole: "password_hint" and "token" keep their values.
    const Case cases[] = {
        {QStringLiteral(R"({"password" : "a b"})"), QStringLiteral(R"({"password" : "***"})")},
        {QStringLiteral(R"({"user":{"Password":"x\"y"},"n":1})"), QStringLiteral(R"({"user":{"Password":"***"},"n":1})")},
        {QStringLiteral(R"([{"refresh_token":"r"},{"access_token":""}])"), QStringLiteral(R"([{"refresh_token":"***"},{"access_token":"***"}])")},
        {QStringLiteral(R"({"password_hint":"kept","token":"kept"})"), QStringLiteral(R"({"password_hint":"kept","token":"kept"})")},
        {QStringLiteral("plain text"), QStringLiteral("plain text")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonitoringHttpClientHandler::RedactBody(c.Text), c.Expected) << c.Text.toStdString();
    // The header name is given in lower case, so it has to be matched without regard to case.
    EXPECT_EQ(MonitoringHttpClientHandler::RedactHeaderValue(QStringLiteral("proxy-authorization"), QStringLiteral("Basic dXNlcg==")),
              QStringLiteral("Basic ***"));
    EXPECT_EQ(MonitoringHttpClientHandler::RedactHeaderValue(QStringLiteral("X-Other"), QStringLiteral("v")), QStringLiteral("v"));
}

// Gives the test a suite of its own, with the servers started for it.
class MonitoringOverServerTest : public HttpServerTest
{
};

// The whole chain over a real server: a binary body reaches the server unchanged through the
// copies of the dump, and the caller's response carries the server's reply.
TEST_F(MonitoringOverServerTest, TrafficLoggingKeepsBinaryBodiesIntact)
{
    const LogCapture capture;
    // The platform handler becomes the inner one, and the result is the monitoring handler, so
    // traffic logging can be switched on directly.
    auto monitoring = Extensions::HttpClientExtensions::AsInnerHandlerForMonitoringHandler(
        std::make_shared<QtClientHandler>());
    monitoring->SetLogHttpTraffic(true);
    auto chained = std::make_shared<HttpClient>(monitoring);
    chained->SetBaseAddress(QUrl(server->BaseUrl()));

    // Holds the byte values 0 to 255. A zero byte would cut a C string short, and many of the
    // others are not valid UTF-8, so a detour through text would show up as a difference.
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary.append(char(i));
    auto content = std::make_shared<ByteArrayContent>(binary);
    content->Headers().Add(QStringLiteral("Content-Type"), QStringLiteral("application/octet-stream"));
    const HttpResponsePtr response = Lumivast::Testing::WaitFor(chained->PostAsync(QStringLiteral("echo/201"), content));

    EXPECT_EQ(response->StatusCode, 201);
    // toStdString takes the full size of the array, so the comparison goes past the zero byte at
    // the start.
    EXPECT_EQ(server->Requests().back().Body, binary.toStdString());
    EXPECT_EQ(Lumivast::Testing::WaitFor(response->Content->ReadAsByteArrayAsync()), binary);
    ASSERT_EQ(Messages(capture).size(), 4);
    // Index 2 is the response dump, after the start line and the request dump.
    EXPECT_TRUE(Messages(capture)[2].startsWith(QStringLiteral("RESPONSE #")));
    EXPECT_TRUE(Messages(capture)[2].contains(QStringLiteral("HTTP/1.1 201 Created\n")));
}

} // namespace
} // namespace Lumivast::Common::Net::Http::Testing

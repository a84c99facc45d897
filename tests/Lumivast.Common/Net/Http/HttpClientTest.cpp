/*
 * Checks HttpClient over the Qt handler against local servers that record what they receive. A
 * request passes from the client, which resolves its address and adds default headers, to the
 * handler, which sends it and deals with compression and redirects; the tests look at the response
 * or exception on one side and the recorded requests on the other. Wait drives the event loop
 * until a task ends, which lets timers cancel a request midway. The first request fixes the
 * client's settings, so tests configure a client before they send.
 */
#include "tests/Lumivast.Common/Net/Http/HttpServerFixture.h"

#include "Lumivast.Common/Net/Http/HttpRequestException.h"
#include "Lumivast.Common/Net/Http/StringContent.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QThread>
#include <QTimer>

#include <atomic>
#include <stop_token>

namespace Lumivast::Common::Net::Http::Testing {
namespace {

using namespace std::chrono_literals;
using System::TimeSpan;

class HttpClientTest : public HttpServerTest
{
};

// Takes the task over and awaits it, then reads the body. The response stays in the coroutine's
// frame, so its content lives until the reading is done.
QCoro::Task<QString> BodyOf(QCoro::Task<HttpResponsePtr> send)
{
    const HttpResponsePtr response = co_await std::move(send);
    co_return co_await response->Content->ReadAsStringAsync();
}

TEST(HttpClientResolveTest, ResolvesRelativeAddressesByRfc3986)
{
    struct Case
    {
        const char* Name;
        const char* Base;
        const char* Uri;
        const char* Expected;
    };
    const Case cases[] = {
        {"base with trailing slash keeps its path", "http://h:1/api/v1/", "items", "http://h:1/api/v1/items"},
        {"base without trailing slash loses its last segment", "http://h:1/api/v1", "items", "http://h:1/api/items"},
        {"rooted path replaces the base path", "http://h:1/api/v1/", "/sync/x", "http://h:1/sync/x"},
        {"query is kept", "http://h:1/api/", "rows?since=5", "http://h:1/api/rows?since=5"},
        {"absolute address is used as it is", "http://h:1/api/", "https://other:2/next?page=2", "https://other:2/next?page=2"},
    };
    for (const Case& c : cases) {
        // Each case gets a new client. ResolveUri only computes the address, so no server is
        // needed.
        HttpClient client(std::make_shared<QtClientHandler>());
        client.SetBaseAddress(QUrl(QString::fromUtf8(c.Base)));
        EXPECT_EQ(client.ResolveUri(QString::fromUtf8(c.Uri)).toString(), QString::fromUtf8(c.Expected)) << c.Name;
    }

    // Without a base, a relative address cannot be completed and is refused. The base itself must
    // be absolute for the same reason.
    HttpClient withoutBase(std::make_shared<QtClientHandler>());
    EXPECT_THROW((void)withoutBase.ResolveUri(QStringLiteral("items")), System::InvalidOperationException);
    EXPECT_THROW(withoutBase.SetBaseAddress(QUrl(QStringLiteral("relative/path"))), System::ArgumentException);
}

TEST_F(HttpClientTest, SendsDefaultHeadersUnlessTheRequestHasItsOwn)
{
    const auto client = MakeClient();
    client->DefaultRequestHeaders().Add(QStringLiteral("X-App"), QStringLiteral("app"));
    client->DefaultRequestHeaders().Add(QStringLiteral("X-Version"), QStringLiteral("2.1"));

    auto request = std::make_shared<HttpRequest>(HttpMethod::Get(), QUrl(QStringLiteral("target")));
    // Names are matched without regard to case, so x-app takes the place of the default X-App
    // instead of being sent beside it.
    request->Headers.Add(QStringLiteral("x-app"), QStringLiteral("own"));
    request->Headers.Add(QStringLiteral("X-Multi"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    const HttpResponsePtr response = Wait(client->SendAsync(request));

    EXPECT_EQ(response->StatusCode, 200);
    EXPECT_EQ(response->RequestMessage, request);
    // Sending writes the resolved address back into the request: target becomes the full address
    // on the server.
    EXPECT_EQ(request->RequestUri.toString(), server->Url(QStringLiteral("target")));
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].Header("X-App"), "own");
    EXPECT_EQ(requests[0].Header("X-Version"), "2.1");
    // Several values of one header arrive joined by a comma and a space.
    EXPECT_EQ(requests[0].Header("X-Multi"), "a, b");
}

TEST_F(HttpClientTest, ASessionHeaderChangesAfterTheFirstRequestAndReachesOnlyLaterRequests)
{
    const auto client = MakeClient();
    (void)Wait(client->GetAsync(QStringLiteral("before")));
    // DefaultRequestHeaders throws once a request was sent, so later changes go through this
    // method. It replaces the old value: after both calls the server sees two, not one, two.
    client->SetDefaultRequestHeader(QStringLiteral("X-Session"), QStringLiteral("one"));
    client->SetDefaultRequestHeader(QStringLiteral("X-Session"), QStringLiteral("two"));
    (void)Wait(client->GetAsync(QStringLiteral("during")));
    // The result tells whether the header was there. Removal ignores case, so the second call
    // finds nothing.
    EXPECT_TRUE(client->RemoveDefaultRequestHeader(QStringLiteral("x-session")));
    EXPECT_FALSE(client->RemoveDefaultRequestHeader(QStringLiteral("X-Session")));
    (void)Wait(client->GetAsync(QStringLiteral("after")));

    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 3U);
    // The recorded request gives an empty string for a header that was not sent.
    EXPECT_EQ(requests[0].Header("X-Session"), "");
    EXPECT_EQ(requests[1].Header("X-Session"), "two");
    EXPECT_EQ(requests[2].Header("X-Session"), "");
}

TEST_F(HttpClientTest, ABodyIsProducedAgainWhenTheSameRequestIsResent)
{
    const auto client = MakeClient();
    auto request = std::make_shared<HttpRequest>(HttpMethod::Post(), QUrl(QStringLiteral("echo")));
    request->Content = std::make_shared<StringContent>(QStringLiteral("Grüße"));

    // The same request object is sent twice. Its content has to write the body anew each time, or
    // the second attempt would send nothing.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(Wait(BodyOf(client->SendAsync(request))), QStringLiteral("Grüße")) << attempt;

    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 2U);
    for (const auto& recorded : requests) {
        // The literal is split before the last letter because e is a hexadecimal digit and would
        // otherwise be read as part of the escape \x9F. The text has five characters, but ü and ß
        // take two bytes each in UTF-8, which gives the length of 7 checked below.
        EXPECT_EQ(recorded.Body, "Gr\xC3\xBC\xC3\x9F" "e");
        EXPECT_EQ(recorded.Header("Content-Type"), "text/plain; charset=utf-8");
        EXPECT_EQ(recorded.Header("Content-Length"), "7");
    }
}

TEST_F(HttpClientTest, UnpacksCompressedRepliesOnlyWhenAskedTo)
{
    struct Case
    {
        // Serves both as the address on the server and as the encoding name looked for in
        // Accept-Encoding.
        const char* Path;
        QString Expected;
    };
    const Case cases[] = {
        {"gzip", QString(2000, u'g') + QStringLiteral("zipped")},
        {"deflate", QString(2000, u'd') + QStringLiteral("deflated")},
    };
    for (const Case& c : cases) {
        auto handler = std::make_shared<QtClientHandler>();
        handler->SetAutomaticDecompression(DecompressionMethods::All);
        EXPECT_EQ(Wait(BodyOf(MakeClient(handler)->GetAsync(QString::fromUtf8(c.Path)))), c.Expected) << c.Path;
        EXPECT_NE(server->Requests().back().Header("Accept-Encoding").find(c.Path), std::string::npos) << c.Path;
    }

    // Without decompression the server is asked for the body as it is.
    Wait(MakeClient()->GetAsync(QStringLiteral("target")));
    EXPECT_EQ(server->Requests().back().Header("Accept-Encoding"), "identity");
}

TEST_F(HttpClientTest, TheTimeOutCoversTheWholeRequest)
{
    const auto client = MakeClient();
    client->SetTimeout(TimeSpan::FromMilliseconds(200));
    // Counts turns of the event loop from here on, so it has to exist before the wait starts.
    const Lumivast::Testing::EventLoopTicker ticker;
    // A try block is used because the message matters too: 200 milliseconds must be reported as
    // 0.2 seconds.
    try {
        Wait(client->GetAsync(QStringLiteral("slow")));
        FAIL() << "no time-out";
    } catch (const System::TimeoutException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The request was canceled due to the configured "
                                              "HttpClient.Timeout of 0.2 seconds elapsing."));
    }
    EXPECT_GT(ticker.Ticks(), 0) << "the wait blocked the event loop";
}

TEST_F(HttpClientTest, CancellationAbortsTheRequest)
{
    const auto client = MakeClient();

    std::stop_source midRequest;
    // The source is captured by reference and outlives the wait, during which the timer fires.
    QTimer::singleShot(100ms, [&] { midRequest.request_stop(); });
    EXPECT_THROW(Wait(client->GetAsync(QStringLiteral("slow"), midRequest.get_token())),
                 System::OperationCanceledException);

    std::stop_source before;
    // A token stopped beforehand must fail the call before anything is sent. The record is cleared
    // first, so the check for emptiness concerns this call alone.
    before.request_stop();
    server->ClearRequests();
    EXPECT_THROW(Wait(client->GetAsync(QStringLiteral("target"), before.get_token())),
                 System::OperationCanceledException);
    EXPECT_TRUE(server->Requests().empty());

    // A cancellation the caller asked for is never reported as a time-out.
    client->CancelPendingRequests();
    // Cancelling with nothing under way has no lasting effect, and the next request goes through.
    EXPECT_EQ(Wait(client->GetAsync(QStringLiteral("status/200")))->StatusCode, 200);
}

TEST_F(HttpClientTest, CancelPendingRequestsStopsOnlyTheRequestsUnderWay)
{
    const auto client = MakeClient();
    QTimer::singleShot(100ms, [&] { client->CancelPendingRequests(); });
    EXPECT_THROW(Wait(client->GetAsync(QStringLiteral("slow"))), System::OperationCanceledException);
    // Cancelling is not disposing: the same client can send again. After Dispose below it refuses
    // with a different exception.
    EXPECT_EQ(Wait(client->GetAsync(QStringLiteral("status/200")))->StatusCode, 200);

    client->Dispose();
    EXPECT_THROW(Wait(client->GetAsync(QStringLiteral("status/200"))), System::ObjectDisposedException);
}

TEST_F(HttpClientTest, RedirectsLeaveTheOriginOnlyWithoutCredentials)
{
    // The target address is percent-encoded because it travels as a query value, where its own
    // reserved characters could be misread.
    const QString toOther = QStringLiteral("redirect?to=") + QString::fromLatin1(QUrl::toPercentEncoding(other->Url(QStringLiteral("target"))));
    const QString toSame = QStringLiteral("redirect?to=/target");
    struct Case
    {
        const char* Name;
        QString Path;
        bool Authorization;
        bool AllowAutoRedirect;
        int ExpectedStatus;
        std::size_t ExpectedOtherRequests;
        // The default lets the rows leave this out; only the last one sets it to false.
        bool RequestAllowsRedirect = true;
    };
    // With a token, a redirect to the other server stops at 302 and that server sees no request.
    // Without one it is followed, giving 200 and one request there.
    const Case cases[] = {
        {"same origin with a token is followed", toSame, true, true, 200, 0},
        {"another origin with a token is not followed", toOther, true, true, 302, 0},
        {"another origin without credentials is followed", toOther, false, true, 200, 1},
        {"no redirects at all", toSame, false, false, 302, 0},
        {"a request that asks for none sees the redirect", toOther, false, true, 302, 0, false},
    };
    for (const Case& c : cases) {
        other->ClearRequests();
        auto handler = std::make_shared<QtClientHandler>();
        handler->SetAllowAutoRedirect(c.AllowAutoRedirect);
        auto request = std::make_shared<HttpRequest>(HttpMethod::Get(), QUrl(c.Path));
        if (c.Authorization)
            request->Headers.Add(QStringLiteral("Authorization"), QStringLiteral("Bearer secret"));
        // The property turns redirects off for this request alone, while the handler's own setting
        // stays on.
        if (!c.RequestAllowsRedirect)
            request->Properties.insert(QString::fromLatin1(QtClientHandler::AllowAutoRedirectProperty), false);
        const HttpResponsePtr response = Wait(MakeClient(handler)->SendAsync(request));
        EXPECT_EQ(response->StatusCode, c.ExpectedStatus) << c.Name;
        EXPECT_EQ(other->Requests().size(), c.ExpectedOtherRequests) << c.Name;
        // Whatever reached the other server must not carry the token, even if the counts above are
        // right.
        for (const auto& recorded : other->Requests())
            EXPECT_FALSE(recorded.HasHeader("Authorization")) << c.Name;
    }
}

TEST_F(HttpClientTest, AReplyLargerThanTheBufferFails)
{
    const auto client = MakeClient();
    // The limit is far below the 100000 bytes of this reply, so the request fails instead of
    // returning a shortened body.
    client->SetMaxResponseContentBufferSize(1000);
    try {
        Wait(client->GetAsync(QStringLiteral("large")));
        FAIL() << "no failure";
    } catch (const HttpRequestException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot write more bytes to the buffer than the "
                                              "configured maximum buffer size: 1000."));
    }
    const auto roomy = MakeClient();
    // The limit is inclusive: a reply of exactly 100000 bytes still fits.
    roomy->SetMaxResponseContentBufferSize(100000);
    EXPECT_EQ(Wait(roomy->GetByteArrayAsync(QStringLiteral("large"))).size(), 100000);
}

TEST_F(HttpClientTest, SettingsAreFixedOnceARequestStarted)
{
    const auto client = MakeClient();
    // One finished request is enough to lock the settings. Changing them afterwards throws instead
    // of being ignored.
    Wait(client->GetAsync(QStringLiteral("target")));
    EXPECT_THROW(client->SetTimeout(TimeSpan::FromSeconds(5)), System::InvalidOperationException);
    EXPECT_THROW((void)client->DefaultRequestHeaders(), System::InvalidOperationException);
    EXPECT_THROW(client->SetBaseAddress(QUrl(other->BaseUrl())), System::InvalidOperationException);
}

TEST_F(HttpClientTest, TransportFailuresAndBadStatusesOfGetByteArray)
{
    int closedPort = 0;
    {
        // The server lives only inside this block. Its port is free again afterwards, so a
        // connection to it is refused.
        const LocalHttpServer gone([](LocalHttpServer&) {});
        closedPort = gone.Port();
    }
    auto client = std::make_shared<HttpClient>(std::make_shared<QtClientHandler>());
    try {
        Wait(client->GetAsync(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)));
        FAIL() << "no failure";
    } catch (const HttpRequestException& e) {
        EXPECT_EQ(e.NetworkError(), QNetworkReply::ConnectionRefusedError);
        // No reply arrived, so there is no status to report, only the network error.
        EXPECT_FALSE(e.StatusCode().has_value());
    }

    // A reply whose connection closes before its announced length is a failure, not a short body.
    try {
        Wait(MakeClient()->GetAsync(QStringLiteral("truncated")));
        FAIL() << "a truncated reply was taken as a response";
    } catch (const HttpRequestException& e) {
        EXPECT_NE(e.NetworkError(), QNetworkReply::NoError);
    }

    try {
        // This method returns just the bytes, so a caller could not see a bad status. It is
        // therefore thrown, with the code kept in the exception.
        Wait(MakeClient()->GetByteArrayAsync(QStringLiteral("missing")));
        FAIL() << "no failure";
    } catch (const HttpRequestException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Response status code does not indicate success: 404 (Not Found)."));
        EXPECT_EQ(e.StatusCode(), 404);
    }
}

// Qt objects belong to one thread: a client shared with a worker thread that runs its own event
// loop sends from there through a network manager of that thread.
TEST_F(HttpClientTest, SendsFromAnotherThreadWithItsOwnEventLoop)
{
    const auto client = MakeClient();
    // Sends from this thread first, so the client has already been used here when the worker
    // thread takes its turn.
    EXPECT_EQ(Wait(client->GetAsync(QStringLiteral("target")))->StatusCode, 200);

    QThread thread;
    QObject worker;
    worker.moveToThread(&thread);
    // Tells the outcomes apart: 0 if the coroutine never finished, -1 if it threw, otherwise the
    // status received.
    std::atomic<int> status{0};
    thread.start();
    // The worker object belongs to the other thread, so the call is queued and runs in that
    // thread's event loop.
    QMetaObject::invokeMethod(&worker, [&] {
        // The lambda captures nothing and gets its values as parameters, which are copied into the
        // coroutine's frame. Captures would be lost with the lambda object, which is gone once the
        // coroutine first suspends.
        [](HttpClientPtr c, std::atomic<int>* result, QThread* t) -> QCoro::Task<> {
            try {
                const HttpResponsePtr response = co_await c->GetAsync(QStringLiteral("status/201"));
                *result = response->StatusCode;
            } catch (...) {
                *result = -1;
            }
            // Reached after success and failure alike, so the thread's loop ends and the wait
            // below can return.
            t->quit();
        }(client, &status, &thread);
    });
    // Blocks this thread without running its event loop, so the client has to complete the request
    // on the worker's loop. The limit is 20 seconds.
    ASSERT_TRUE(thread.wait(QDeadlineTimer(20000)));
    EXPECT_EQ(status.load(), 201);
}

} // namespace
} // namespace Lumivast::Common::Net::Http::Testing

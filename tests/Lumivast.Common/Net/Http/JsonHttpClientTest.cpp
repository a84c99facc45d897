/*
 * Exercises the JSON client at two levels: over a local server, where the recorded requests show
 * the exact bytes and headers sent, and over a mock of the byte-level interface. The server tests
 * send an Item or a string, let the echo route return it and compare both the parsed reply and the
 * server's record. Failing statuses must surface as ApiException, while parse errors and
 * cancellation keep their own exception types. The mock tests show that the typed calls need
 * nothing beyond the serializer and the byte-level methods.
 */
#include "tests/Lumivast.Common/Net/Http/HttpServerFixture.h"

#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/Net/Http/JsonHttpClient.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QTimer>

#include <boost/describe.hpp>
#include <gmock/gmock.h>

#include <optional>

namespace Lumivast::Common::Net::Http::Testing {

// Sample payload with a required text, a number and an optional text, so that null handling can be
// seen in both directions.
struct Item
{
    QString Name;
    int Count = 0;
    std::optional<QString> Note;
};
// The serializer learns the members from this description, so a member added to the struct must be
// listed here too. The tests expect the JSON keys in this order and with a small first letter:
// Name becomes "name".
BOOST_DESCRIBE_STRUCT(Item, (), (Name, Count, Note))

namespace {

using namespace std::chrono_literals;

class JsonHttpClientTest : public HttpServerTest
{
protected:
    // The null serializer makes the client create its own default one, which leaves out null
    // members.
    static std::shared_ptr<JsonHttpClient> MakeJsonClient()
    {
        return std::make_shared<JsonHttpClient>(nullptr, MakeClient());
    }
};

TEST_F(JsonHttpClientTest, OnlyStatusesFrom200To299AreSuccesses)
{
    const auto client = MakeJsonClient();
    // The list covers both sides of the border at 299 and 300, and includes 204 and 304, whose
    // replies carry no body.
    for (const int status : {200, 201, 202, 204, 299, 300, 301, 304, 399, 400, 401, 404, 409, 500, 503}) {
        const QString path = QStringLiteral("status/%1").arg(status);
        if (status >= 200 && status <= 299) {
            // Get yields just the body, for example "status 201", and an empty array for 204.
            EXPECT_EQ(Wait(client->Get(path)), status == 204 ? QByteArray() : QByteArrayLiteral("status ") + QByteArray::number(status)) << status;
            // Delete returns the whole response, so here the exact status can be compared as well.
            EXPECT_EQ(Wait(client->Delete(QStringLiteral("echo/%1").arg(status)))->StatusCode, status) << status;
            continue;
        }
        try {
            // Reaching the line after this one means nothing was thrown. An exception of another
            // type is not caught below and fails the test too.
            Wait(client->Get(path));
            ADD_FAILURE() << status << " raised nothing";
        } catch (const ApiException& e) {
            // ASSERT leaves the test at a null response, before the lines below dereference it.
            ASSERT_TRUE(e.Response()) << status;
            EXPECT_EQ(e.Response()->StatusCode, status);
            // The request was made with a relative path, but the exception reports the absolute
            // address that was called.
            EXPECT_EQ(e.Response()->RequestMessage->RequestUri.toString(), server->Url(path));
        }
    }
}

TEST_F(JsonHttpClientTest, FailureTextsNameStatusReasonAndBody)
{
    struct Case
    {
        const char* Path;
        QString Expected;
    };
    // The text is "[code] (name-reason): body". An empty body still leaves the colon and the
    // space, as "empty404" shows.
    const Case cases[] = {
        {"missing", QStringLiteral("[404] (NotFound-Not Found): missing")},
        {"empty404", QStringLiteral("[404] (NotFound-Not Found): ")},
        {"status/500", QStringLiteral("[500] (InternalServerError-Internal Server Error): status 500")},
        {"status/401", QStringLiteral("[401] (Unauthorized-Unauthorized): status 401")},
    };
    const auto client = MakeJsonClient();
    for (const Case& c : cases) {
        try {
            Wait(client->Get(QString::fromUtf8(c.Path)));
            ADD_FAILURE() << c.Path << " raised nothing";
        } catch (const ApiException& e) {
            EXPECT_EQ(e.Message(), c.Expected) << c.Path;
        }
    }
}

TEST_F(JsonHttpClientTest, ParsesRepliesAndSendsCompactJsonWithoutNulls)
{
    const auto client = MakeJsonClient();
    // The reply has "note":null, which must read as an empty optional and not as an error or an
    // empty string.
    const Item item = Wait(client->GetParsed<Item>(QStringLiteral("api/item")));
    EXPECT_EQ(item.Name, QStringLiteral("mould"));
    EXPECT_EQ(item.Count, 3);
    EXPECT_FALSE(item.Note.has_value());

    // The echo route returns the posted JSON, so the parsed result proves the round trip. Status
    // 201 also shows that a success other than 200 is parsed.
    const Item echoed = Wait(client->PostParsed<Item>(QStringLiteral("echo/201"), Item{QStringLiteral("Form ä"), 7, std::nullopt}));
    EXPECT_EQ(echoed.Name, QStringLiteral("Form ä"));
    EXPECT_EQ(echoed.Count, 7);

    // This local copy keeps the reference `posted` valid while later requests are recorded by the
    // server.
    const auto requests = server->Requests();
    const auto& posted = requests.back();
    EXPECT_EQ(posted.Method, "POST");
    // The empty Note is left out entirely, and "ä" travels as two UTF-8 bytes.
    EXPECT_EQ(posted.Body, "{\"name\":\"Form \xC3\xA4\",\"count\":7}");
    EXPECT_EQ(posted.Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(posted.Header("Content-Encoding"), "utf-8");
    // The length counts bytes: this body has 27 characters but 28 bytes, so a length taken from
    // the QString would be one short.
    EXPECT_EQ(posted.Header("Content-Length"), std::to_string(posted.Body.size()));

    // A shared pointer is serialized as the object it points to, and a Note that has a value is
    // sent and comes back.
    const Item put = Wait(client->PutParsed<Item>(QStringLiteral("echo"), std::make_shared<Item>(Item{QStringLiteral("p"), 1, QStringLiteral("n")})));
    EXPECT_EQ(put.Note, QStringLiteral("n"));
    // The record is fetched anew because `requests` was copied before the PUT was sent.
    EXPECT_EQ(server->Requests().back().Method, "PUT");
}

TEST_F(JsonHttpClientTest, StringAndJsonBodiesCarryTheirTypes)
{
    const auto client = MakeJsonClient();
    struct Case
    {
        const char* Name;
        // Holding a function instead of a task delays the request until the loop calls it, so the
        // last recorded request belongs to the case being checked.
        std::function<QCoro::Task<HttpResponsePtr>()> Send;
        const char* Method;
        const char* Body;
        const char* ContentType;
        bool ContentEncoding;
    };
    // Strings go out as they are, without quotes, as text/plain and with no Content-Encoding. JSON
    // bodies carry that header. A null value as the whole body is written as "null", although null
    // members are left out.
    const Case cases[] = {
        {"PostString", [&] { return client->PostString(QStringLiteral("echo"), QStringLiteral("hello")); }, "POST", "hello", "text/plain; charset=utf-8", false},
        {"PutString", [&] { return client->PutString(QStringLiteral("echo/204"), QStringLiteral("hi")); }, "PUT", "hi", "text/plain; charset=utf-8", false},
        {"Post", [&] { return client->Post(QStringLiteral("echo"), Item{QStringLiteral("a"), 1, std::nullopt}); }, "POST", R"({"name":"a","count":1})", "application/json; charset=utf-8", true},
        {"Put null", [&] { return client->Put(QStringLiteral("echo"), nullptr); }, "PUT", "null", "application/json; charset=utf-8", true},
    };
    for (const Case& c : cases) {
        const HttpResponsePtr response = Wait(c.Send());
        EXPECT_TRUE(response->IsSuccessStatusCode()) << c.Name;
        const auto recorded = server->Requests().back();
        EXPECT_EQ(recorded.Method, c.Method) << c.Name;
        EXPECT_EQ(recorded.Body, c.Body) << c.Name;
        EXPECT_EQ(recorded.Header("Content-Type"), c.ContentType) << c.Name;
        EXPECT_EQ(recorded.HasHeader("Content-Encoding"), c.ContentEncoding) << c.Name;
    }
}

TEST_F(JsonHttpClientTest, ReaderFailuresAndCancellationPassUnchanged)
{
    const auto client = MakeJsonClient();
    // The status is 200 but the JSON breaks off after the colon, so the failure comes from the
    // parser and must not be wrapped in an ApiException.
    EXPECT_THROW(Wait(client->GetParsed<Item>(QStringLiteral("api/broken"))), System::FormatException);

    std::stop_source stop;
    // The timer fires from the Qt event loop, so Wait has to keep that loop running. It asks for
    // the stop after 100 ms, well before the five seconds of the slow route. `stop` is captured by
    // reference and must live until then.
    QTimer::singleShot(100ms, [&] { stop.request_stop(); });
    EXPECT_THROW(Wait(client->GetParsed<Item>(QStringLiteral("slow"), stop.get_token())),
                 System::OperationCanceledException);
}

// No request is sent here, so the test does without the server fixture.
TEST(JsonHttpClientConstructionTest, MakesItsOwnSerializerAndNeedsAClient)
{
    const auto http = std::make_shared<HttpClient>(std::make_shared<QtClientHandler>());
    const JsonHttpClient client(nullptr, http);
    ASSERT_TRUE(client.Serializer());
    EXPECT_TRUE(client.Serializer()->WriteOptions().OmitNullMembers);
    EXPECT_EQ(client.Client(), http);

    const auto own = std::make_shared<const JsonSerializer>();
    // A serializer that is passed in is kept as the same object, not replaced by a default one.
    EXPECT_EQ(JsonHttpClient(own, http).Serializer(), own);
    // A null serializer has a default to fall back on, a null client has none.
    EXPECT_THROW(JsonHttpClient(nullptr, nullptr), System::ArgumentNullException);
}

// The typed helpers are built on the byte level only, so a mock of it drives them.
class MockJsonHttpClient : public IJsonHttpClient
{
public:
    MOCK_METHOD(JsonSerializerPtr, Serializer, (), (const, override));
    MOCK_METHOD(HttpClientPtr, Client, (), (const, override));
    MOCK_METHOD(QCoro::Task<QByteArray>, Get, (QString, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<HttpResponsePtr>, PostString, (QString, QString, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<HttpResponsePtr>, PutString, (QString, QString, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<HttpResponsePtr>, Delete, (QString, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<HttpResponsePtr>, PostContent, (QString, std::shared_ptr<HttpContent>, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<HttpResponsePtr>, PutContent, (QString, std::shared_ptr<HttpContent>, std::stop_token), (override));
};

// The parameter is taken by value so that the coroutine frame owns the bytes after the calling
// mock action has returned.
QCoro::Task<QByteArray> Bytes(QByteArray bytes)
{
    co_return bytes;
}

// Builds a finished 200 reply with the given body. As in Bytes, the by-value parameter lives in
// the coroutine frame.
QCoro::Task<HttpResponsePtr> Reply(QByteArray body)
{
    auto response = std::make_shared<HttpResponse>(200);
    response->Content = std::make_shared<ByteArrayContent>(std::move(body));
    co_return response;
}

TEST(JsonHttpClientMockTest, TypedHelpersGoThroughTheByteLevel)
{
    using ::testing::_;
    MockJsonHttpClient client;
    // How often the helpers fetch the serializer is left open; what counts is that they take it
    // from here.
    EXPECT_CALL(client, Serializer()).WillRepeatedly(::testing::Return(JsonSerializer::CreateDefault()));
    // GetParsed must pass the path on unchanged and parse whatever bytes this call returns.
    EXPECT_CALL(client, Get(QStringLiteral("rows/1"), _)).WillOnce([](QString, std::stop_token) {
        return Bytes(QByteArrayLiteral(R"({"name":"from mock","count":2})"));
    });
    QByteArray sentBody;
    EXPECT_CALL(client, PostContent(QStringLiteral("rows"), _, _))
        .WillOnce([&](QString, std::shared_ptr<HttpContent> content, std::stop_token) {
            // The body is read during the call and kept, so the JSON made by PostParsed can be
            // compared after the call has ended.
            sentBody = Lumivast::Testing::WaitFor(content->ReadAsByteArrayAsync());
            return Reply(QByteArrayLiteral(R"({"name":"created","count":9})"));
        });

    const Item fetched = Lumivast::Testing::WaitFor(client.GetParsed<Item>(QStringLiteral("rows/1")));
    EXPECT_EQ(fetched.Name, QStringLiteral("from mock"));
    const Item created = Lumivast::Testing::WaitFor(client.PostParsed<Item>(QStringLiteral("rows"), Item{QStringLiteral("new"), 1, std::nullopt}));
    // The count is 9 from the mocked reply and not the 1 that was sent, so the result was parsed
    // from the response.
    EXPECT_EQ(created.Count, 9);
    EXPECT_EQ(sentBody, QByteArrayLiteral(R"({"name":"new","count":1})"));
}

} // namespace
} // namespace Lumivast::Common::Net::Http::Testing

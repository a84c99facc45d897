/*
 * Adds rules to the reference server's fault plan and checks what an HTTP client then receives,
 * along with the stored rows, hit counts and request log. A rule has a kind and optional filters
 * for path, method, page and request number. Unless it sets Times, it is spent after one hit, so
 * many tests repeat the faulted request and expect the usual answer. Times = 0 keeps a rule active
 * until it is removed or the plan is cleared. When several rules fit the same request, they are
 * spent one per request in the order they were added.
 */
#include "tests/tools/ReferenceServer/ServerFixture.h"

#include <chrono>
#include <thread>

namespace ReferenceServer::Testing {
namespace {

// Starts each test with five live rows, Guid(1) to Guid(5), holding versions 1 to 5. The sync
// route serves two rows a page, so they fill three pages; tests on totals, pages and versions rely
// on these numbers.
class FaultTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the rows below go into the server it provides.
        ServerFixture::SetUp();
        for (int n = 1; n <= 5; ++n)
            server->PutRow(Moulds, Mould(n));
    }

    static bool ParsesAsJson(const std::string& body)
    {
        QJsonParseError error{};
        QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
        return error.error == QJsonParseError::NoError;
    }
};

// One request and the status to force on it. Path starts with a slash, and a Method other than
// "GET" is sent as a PUT with a small JSON body.
struct StatusCase
{
    int Status;
    const char* Method;
    const char* Path;
};

// GoogleTest finds this by argument-dependent lookup and prints, for example, "503 GET /api/..."
// instead of the bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* out)
{
    *out << c.Status << ' ' << c.Method << ' ' << c.Path;
}

class StatusFaultTest : public FaultTest, public ::testing::WithParamInterface<StatusCase>
{
};

TEST_P(StatusFaultTest, AnswersTheStatusOnceAndThenServesAsUsual)
{
    const StatusCase c = GetParam();
    // A rule's path has no leading slash, so `c.Path + 1` skips it: "/api/product-data/sync"
    // becomes "api/product-data/sync". The root is the exception and is written "/".
    const int id = server->Faults().Add({.Kind = FaultKind::Status, .Path = QString::fromLatin1(c.Path + 1), .Status = c.Status});
    const auto send = [&] {
        return std::string(c.Method) == "GET" ? client->Get(c.Path)
                                             : client->Put(c.Path, "{\"name\":\"x\"}", "application/json");
    };
    const auto faulted = send();
    ASSERT_TRUE(faulted);
    EXPECT_EQ(faulted->status, c.Status);
    EXPECT_TRUE(ParsesAsJson(faulted->body));
    // Comparing the two booleans checks both directions: 429 must carry the header and the other
    // statuses must not.
    EXPECT_EQ(faulted->has_header("Retry-After"), c.Status == 429);
    const auto next = send();
    EXPECT_EQ(next->status, 200);
    // The second, normal request must not count as a hit.
    EXPECT_EQ(server->Faults().Hits(id), 1);
    EXPECT_EQ(server->RequestLog().back().Status, 200);
}

// The item paths name rows 1 and 2, which exist, so the repeated request can answer 200. Test
// names come from the status alone, as in Status401; a second case with the same status needs a
// different name, because GoogleTest refuses duplicates.
INSTANTIATE_TEST_SUITE_P(Statuses, StatusFaultTest,
    ::testing::Values(StatusCase{401, "GET", "/api/product-data/sync"}, StatusCase{429, "GET", "/api/product-data/snapshot"},
        StatusCase{500, "PUT", "/api/product-data/00000000-0000-0000-0000-000000000001"},
        StatusCase{503, "GET", "/api/product-data/00000000-0000-0000-0000-000000000002"}),
    [](const auto& info) { return "Status" + std::to_string(info.param.Status); });

TEST_F(FaultTest, TheReachabilityProbeCanAnswer301Or404)
{
    httplib::Client probe("127.0.0.1", server->Port());
    server->Faults().Add({.Kind = FaultKind::Status, .Path = QStringLiteral("/"), .Status = 301});
    server->Faults().Add({.Kind = FaultKind::Status, .Path = QStringLiteral("/"), .Status = 404});
    // The path "/" matches only the root, so this request spends neither rule.
    EXPECT_EQ(client->Get("/api/product-data/sync")->status, 200);
    // The client does not follow redirects by default, so the 301 itself is seen.
    EXPECT_EQ(probe.Get("/")->status, 301);
    EXPECT_EQ(probe.Get("/")->status, 404);
    EXPECT_EQ(probe.Get("/")->status, 200);
}

TEST_F(FaultTest, AStatusFaultLeavesTheRowUntouched)
{
    // Without a path the rule fits a POST to any route.
    server->Faults().Add({.Kind = FaultKind::Status, .Method = QStringLiteral("POST"), .Status = 500});
    EXPECT_EQ(client->Post("/api/product-data", QJsonDocument(Mould(9)).toJson().toStdString(), "application/json")->status, 500);
    EXPECT_FALSE(server->Row(Moulds, Guid(9)).has_value());
}

TEST_F(FaultTest, DelayOutlastsTheClientsTimeOut)
{
    server->Faults().Add({.Kind = FaultKind::Delay, .Path = QStringLiteral("api/product-data/sync"), .Delay = std::chrono::milliseconds(1500)});
    // The arguments are seconds and microseconds, so the client gives up after 0.3 s, well within
    // the 1.5 s delay.
    client->set_read_timeout(0, 300'000);
    const auto started = std::chrono::steady_clock::now();
    const auto late = client->Get("/api/product-data/sync");
    EXPECT_FALSE(late);
    // The limit of 1.2 s lies between the time-out and the delay: staying below it shows that the
    // client stopped waiting by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1200));
    client->set_read_timeout(5, 0);
    EXPECT_EQ(client->Get("/api/product-data/sync")->status, 200);
}

// The client gives up on the held create; the deletion of its row finds nothing, and the create
// takes effect only once released, after the deletion.
TEST_F(FaultTest, AHeldRequestTakesEffectOnlyOnceReleased)
{
    const int hold = server->Faults().Add({.Kind = FaultKind::HoldUntilReleased, .Method = QStringLiteral("POST")});
    client->set_read_timeout(0, 300'000);
    EXPECT_FALSE(client->Post("/api/product-data", QJsonDocument(Mould(9)).toJson().toStdString(), "application/json"));
    client->set_read_timeout(5, 0);
    EXPECT_EQ(server->Faults().Hits(hold), 1);
    EXPECT_EQ(server->Faults().Held(), 1);
    // Deleting an id that has no row still answers 204 and leaves no trace that could mark the
    // later create as deleted.
    EXPECT_EQ(client->Delete("/api/product-data/" + Guid(9).toStdString())->status, 204);
    EXPECT_FALSE(server->Row(Moulds, Guid(9)).has_value());

    server->Faults().ReleaseHeld();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // ReleaseHeld only lets the request continue; the row is stored on a server thread some time
    // later. Hence the polling, limited to 10 s so that a lost create fails the test instead of
    // hanging it.
    while (!server->Row(Moulds, Guid(9)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(server->Row(Moulds, Guid(9)).has_value()) << "the released create was not stored";
    EXPECT_TRUE(server->Row(Moulds, Guid(9))->value(QStringLiteral("deleted_at")).isNull());
    EXPECT_EQ(server->Faults().Held(), 0);

    // A request held when the server stops ends with the stop.
    server->Faults().Add({.Kind = FaultKind::HoldUntilReleased, .Method = QStringLiteral("POST")});
    client->set_read_timeout(0, 300'000);
    EXPECT_FALSE(client->Post("/api/product-data", QJsonDocument(Mould(10)).toJson().toStdString(), "application/json"));
    // Nothing releases this second request, so Stop itself has to end it.
    server->Stop();
    EXPECT_EQ(server->Faults().Held(), 0);
}

TEST_F(FaultTest, DroppedConnectionEndsTheReplyMidBody)
{
    server->Faults().Add({.Kind = FaultKind::DropConnection, .Path = QStringLiteral("api/product-data/sync")});
    const auto dropped = client->Get("/api/product-data/sync");
    // A reply cut off in its body is a failed request for the client, not a 200 with a short body.
    // TruncatedJson differs: its reply is complete HTTP with incomplete JSON.
    EXPECT_FALSE(dropped);
    EXPECT_EQ(client->Get("/api/product-data/sync")->status, 200);
}

TEST_F(FaultTest, TruncatedAndMalformedPagesAreNotJson)
{
    // Fetched before any rule exists, as the reference for the truncated body below.
    const std::string whole = client->Get("/api/product-data/sync")->body;
    server->Faults().Add({.Kind = FaultKind::TruncatedJson, .Path = QStringLiteral("api/product-data/sync")});
    server->Faults().Add({.Kind = FaultKind::MalformedJson, .Path = QStringLiteral("api/product-data/sync")});

    const auto truncated = client->Get("/api/product-data/sync");
    EXPECT_EQ(truncated->status, 200);
    EXPECT_FALSE(ParsesAsJson(truncated->body));
    // Exactly the first half is sent, rounded down: a body of 101 bytes would end after 50.
    EXPECT_EQ(truncated->body, whole.substr(0, whole.size() / 2));

    const auto malformed = client->Get("/api/product-data/sync");
    EXPECT_EQ(malformed->status, 200);
    EXPECT_FALSE(ParsesAsJson(malformed->body));
}

TEST_F(FaultTest, EnvelopeFaultsBendOnlyTheirPart)
{
    // The first sync request spends NullData and the second MissingMaxVersion, while
    // ForeignNextLink waits for a snapshot request.
    server->Faults().Add({.Kind = FaultKind::NullData, .Path = QStringLiteral("api/product-data/sync")});
    server->Faults().Add({.Kind = FaultKind::MissingMaxVersion, .Path = QStringLiteral("api/product-data/sync")});
    server->Faults().Add({.Kind = FaultKind::ForeignNextLink, .Path = QStringLiteral("api/product-data/snapshot")});

    const QJsonObject nullData = Json(client->Get("/api/product-data/sync"));
    EXPECT_TRUE(nullData.value(QStringLiteral("data")).isNull());
    // Only the data is lost: the total still counts all five rows.
    EXPECT_EQ(nullData.value(QStringLiteral("total")).toInt(), 5);

    const QJsonObject noVersion = Json(client->Get("/api/product-data/sync"));
    EXPECT_EQ(noVersion.value(QStringLiteral("data")).toArray().size(), 2);
    EXPECT_FALSE(noVersion.contains(QStringLiteral("max_version")));

    const QJsonObject foreign = Json(client->Get("/api/product-data/snapshot"));
    // Only the origin is replaced; path and page number stay those of the true next link.
    EXPECT_EQ(foreign.value(QStringLiteral("next_page_url")).toString(),
        QStringLiteral("https://foreign.invalid/api/product-data/snapshot?page=2"));

    const QJsonObject normal = Json(client->Get("/api/product-data/sync"));
    EXPECT_TRUE(normal.value(QStringLiteral("max_version")).isDouble());
    EXPECT_TRUE(normal.value(QStringLiteral("next_page_url")).toString().startsWith(server->BaseUrl()));
}

TEST_F(FaultTest, RowChangedBetweenPageFetchesShiftsTheLaterPages)
{
    // The change comes after page 1 is served. The feed 1 2 | 3 4 | 5 turns into 2 3 | 4 5 | 1
    // once row 1 is rewritten, so the remaining pages bring 4, 5 and then 1 again.
    server->Faults().Add({.Kind = FaultKind::ChangeRowBetweenPages, .Path = QStringLiteral("api/product-data/sync"), .Page = 1});
    QStringList seen;
    QJsonObject page = Json(client->Get("/api/product-data/sync"));
    for (;;) {
        for (const QJsonValue& row : page.value(QStringLiteral("data")).toArray())
            seen.append(row.toObject().value(QStringLiteral("Id")).toString());
        if (page.value(QStringLiteral("next_page_url")).isNull())
            break;
        page = Json(client->Get(Relative(page.value(QStringLiteral("next_page_url")).toString())));
    }
    // Row 1 moved behind the others, so row 3 slid onto the page already fetched and is missed,
    // while the highest version seen covers it: only a snapshot repairs that.
    EXPECT_EQ(seen, (QStringList{Guid(1), Guid(2), Guid(4), Guid(5), Guid(1)}));
    // The five rows used versions 1 to 5, so the rewrite takes 6.
    EXPECT_EQ(server->Row(Moulds, Guid(1))->value(QStringLiteral("version")).toInteger(), 6);
}

TEST_F(FaultTest, BlobFaultsServeWrongBytesAndAnswerAnUploadWith200)
{
    const QString id = Guid(77);
    server->PutBlob(id, QByteArrayLiteral("photo bytes"));
    server->Faults().Add({.Kind = FaultKind::WrongBlobBytes});
    server->Faults().Add({.Kind = FaultKind::UploadAnswered200});
    const std::string path = "/api/blobs/raw/" + id.toStdString();

    const auto wrong = client->Get(path);
    EXPECT_EQ(wrong->status, 200);
    // The wrong bytes have the length of "photo bytes", 11, so a length check cannot detect them;
    // the content has to be compared.
    EXPECT_EQ(wrong->body.size(), 11u);
    EXPECT_NE(wrong->body, "photo bytes");
    EXPECT_EQ(client->Get(path)->body, "photo bytes");

    httplib::MultipartFormDataItems items{{"content", "new bytes", "anyfile", "application/octet-stream"}};
    EXPECT_EQ(client->Post(path, items)->status, 200);
    // The upload is stored although its status is unusual. The next one overwrites the same blob
    // and answers the normal 201.
    EXPECT_EQ(*server->Blob(id), QByteArrayLiteral("new bytes"));
    EXPECT_EQ(client->Post(path, items)->status, 201);
}

TEST_F(FaultTest, CreateFaultsAnswerWithoutTheRowRefuseAKnownIdOrFillInFields)
{
    const auto post = [&](const QJsonObject& row) {
        return client->Post("/api/product-data", QJsonDocument(row).toJson().toStdString(), "application/json");
    };
    FaultPlan& faults = server->Faults();

    // Without a body, with the usual status or the one the rule names; the row is stored anyway.
    faults.Add({.Kind = FaultKind::EmptyReply, .Method = QStringLiteral("POST")});
    faults.Add({.Kind = FaultKind::EmptyReply, .Method = QStringLiteral("POST"), .Status = 204});
    const auto fresh = post(Mould(10));
    EXPECT_EQ(fresh->status, 201);
    EXPECT_TRUE(fresh->body.empty());
    // Posting an id that is already stored does not overwrite the row: the name stays "Mould 10",
    // not "again".
    const auto repeated = post(Mould(10, QStringLiteral("again")));
    EXPECT_EQ(repeated->status, 204);
    EXPECT_TRUE(repeated->body.empty());
    EXPECT_EQ(server->Row(Moulds, Guid(10))->value(QStringLiteral("name")).toString(), QStringLiteral("Mould 10"));

    // A known id is refused, deleted or not; a new one is stored as usual.
    const int refusing = faults.Add({.Kind = FaultKind::RefuseExistingId, .Times = 0, .Status = 409});
    // Row 2 is deleted so that the loop covers one live and one deleted id.
    server->DeleteRow(Moulds, Guid(2));
    for (const int n : {1, 2}) {
        const auto refused = post(Mould(n, QStringLiteral("again")));
        EXPECT_EQ(refused->status, 409);
        EXPECT_TRUE(Json(refused).contains(QStringLiteral("message")));
        EXPECT_EQ(server->Row(Moulds, Guid(n))->value(QStringLiteral("name")).toString(), QStringLiteral("Mould %1").arg(n));
    }
    EXPECT_EQ(post(Mould(11))->status, 201);
    // The create of row 11 counts as a hit although it was not refused: the rule is hit by each
    // create it fits, not only by those it turns away.
    EXPECT_EQ(faults.Hits(refusing), 3);
    faults.Clear();

    // Filled in on a new row only; the answer carries what was stored.
    faults.Add({.Kind = FaultKind::FillOnCreate, .Times = 0, .Fields = QJsonObject{{QStringLiteral("name"), QStringLiteral("NORMALISED")}}});
    const QJsonObject filled = Json(post(Mould(12)));
    EXPECT_EQ(filled.value(QStringLiteral("name")).toString(), QStringLiteral("NORMALISED"));
    // The whole stored row must equal the answer, not just the filled-in name.
    EXPECT_EQ(*server->Row(Moulds, Guid(12)), filled);
    // Row 3 already exists, so the answer is the stored row, neither filled in nor renamed.
    EXPECT_EQ(Json(post(Mould(3, QStringLiteral("again")))).value(QStringLiteral("name")).toString(), QStringLiteral("Mould 3"));
    // Other routes are not hit.
    EXPECT_EQ(client->Put("/api/product-data/" + Guid(3).toStdString(), "{\"name\":\"put\"}", "application/json")->status, 200);
    EXPECT_EQ(server->Row(Moulds, Guid(3))->value(QStringLiteral("name")).toString(), QStringLiteral("put"));
}

TEST_F(FaultTest, RulesSelectByRequestNumberPageMethodAndPathPrefix)
{
    FaultPlan& faults = server->Faults();
    // `next` is the number of the first request below. If 10 requests had been counted, it would
    // be 11 and the rule would hit number 12, the second one.
    const qint64 next = server->RequestCount() + 1;
    const int byNumber = faults.Add({.Kind = FaultKind::Status, .RequestNumber = next + 1, .Status = 503});
    EXPECT_EQ(client->Get("/api/product-data/sync")->status, 200);
    EXPECT_EQ(client->Get("/api/product-data/sync")->status, 503);
    EXPECT_EQ(client->Get("/api/product-data/sync")->status, 200);
    EXPECT_EQ(faults.Hits(byNumber), 1);

    faults.Add({.Kind = FaultKind::NullData, .Path = QStringLiteral("api/product-data/sync"), .Page = 2});
    // A request without a page parameter is page 1, so the rule for page 2 is left for the next
    // request.
    EXPECT_TRUE(Json(client->Get("/api/product-data/sync")).value(QStringLiteral("data")).isArray());
    EXPECT_TRUE(Json(client->Get("/api/product-data/sync?page=2")).value(QStringLiteral("data")).isNull());

    // A paged fault never hits a route without pages, and keeps its hit for a paged one.
    const int paged = faults.Add({.Kind = FaultKind::MissingMaxVersion});
    EXPECT_EQ(client->Get("/api/product-data/" + Guid(1).toStdString())->status, 200);
    EXPECT_EQ(faults.Hits(paged), 0);
    // Still unspent, it would otherwise hit the next paged request.
    faults.Remove(paged);

    // The trailing star makes the path a prefix, so one rule covers the item routes of all ids.
    const int everyDelete = faults.Add({.Kind = FaultKind::Status, .Path = QStringLiteral("api/*"), .Method = QStringLiteral("DELETE"),
        .Times = 0, .Status = 500});
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(client->Delete("/api/product-data/" + Guid(n).toStdString())->status, 500);
    // The GET is spared by the method filter, and its 200 shows that the refused deletion left the
    // row in place.
    EXPECT_EQ(client->Get("/api/product-data/" + Guid(1).toStdString())->status, 200);
    EXPECT_EQ(faults.Hits(everyDelete), 3);
    faults.Clear();
    EXPECT_EQ(client->Delete("/api/product-data/" + Guid(1).toStdString())->status, 204);
}

} // namespace
} // namespace ReferenceServer::Testing

// How fast the reference server serves sync pages: 1,000 rows of 15 columns per page, over
// loopback to a keep-alive client that receives the whole body (without parsing it). Reported
// as rows per second ("items_per_second"), plain and gzip-compressed as the application asks.

#include "tools/ReferenceServer/Server.h"

#include <httplib.h>

#include <QJsonObject>
#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

constexpr int PageSize = 1000;
constexpr int Pages = 10;

// The first call builds and starts the server, and later calls return the same one, so the plain
// and the gzip run read identical rows. It is held by a pointer that is not deleted, so the
// reference stays valid until the process ends.
ReferenceServer::Server& SeededServer()
{
    static ReferenceServer::Server* server = [] {
        ReferenceServer::ServerOptions options;
        options.PageSize = PageSize;
        auto* created = new ReferenceServer::Server(options);
        created->AddUser({QStringLiteral("bench@example.com"), QStringLiteral("pw"), {}});
        QList<QJsonObject> rows;
        // 1000 * 10 gives 10,000 rows, which fill pages 1 to 10 exactly; the request loop relies
        // on no page being short.
        for (int n = 0; n < PageSize * Pages; ++n) {
            // Id, version, created_at, updated_at and deleted_at come with the row: 15 columns.
            rows.append(QJsonObject{
                {QStringLiteral("Id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                {QStringLiteral("ostrel_id"), QStringLiteral("OS-%1").arg(n)},
                {QStringLiteral("customer_id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                {QStringLiteral("name"), QStringLiteral("Slab mould %1").arg(n)},
                {QStringLiteral("material"), QStringLiteral("CuCrZr")},
                {QStringLiteral("order"), QStringLiteral("A-2024-%1").arg(n % 977)},
                {QStringLiteral("manufacturing_date"), QStringLiteral("2024-03-03T14:05:09.123Z")},
                {QStringLiteral("nominal_casting_width_min"), 1050 + n % 100},
                {QStringLiteral("weight"), 2400},
                {QStringLiteral("has_sensor"), n % 2 == 0},
                {QStringLiteral("service_group_id"), QJsonValue::Null},
            });
        }
        created->PutRows(QStringLiteral("api/product-data"), rows);
        created->Start();
        return created;
    }();
    return *server;
}

void ServeSyncPages(benchmark::State& state, bool gzip)
{
    // Fetched ahead of the loop, so seeding the rows on the first call is not timed.
    ReferenceServer::Server& server = SeededServer();
    httplib::Client client("127.0.0.1", server.Port());
    client.set_keep_alive(true);
    client.set_bearer_token_auth(server.IssueTokens(QStringLiteral("bench@example.com")).AccessToken.toStdString());
    // With gzip on, the client inflates the body inside Get, so that work is timed and the byte
    // count below is of inflated data.
    client.set_decompress(gzip);
    const httplib::Headers headers{{"Accept-Encoding", gzip ? "gzip, deflate" : "identity"}};
    int page = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Pages count from 1 and wrap: page 0 asks for 1, page 9 for 10, page 10 for 1 again.
        const auto result = client.Get("/api/product-data/sync?page=" + std::to_string(page % Pages + 1), headers);
        // A transport error leaves no response, so the result is tested before its status is read.
        if (!result || result->status != 200) {
            state.SkipWithError("the page request failed");
            break;
        }
        bytes += result->body.size();
        benchmark::DoNotOptimize(result->body.data());
        ++page;
    }
    // Only successful requests advance page, so 25 of them report 25,000 rows. Widening before the
    // multiplication keeps a long run from overflowing int.
    state.SetItemsProcessed(int64_t(page) * PageSize);
    state.SetBytesProcessed(int64_t(bytes));
}

void BM_SyncPagePlain(benchmark::State& state)
{
    ServeSyncPages(state, false);
}

void BM_SyncPageGzip(benchmark::State& state)
{
    ServeSyncPages(state, true);
}

} // namespace

// Wall-clock time is used because the client thread spends part of each request waiting on the
// socket, which its CPU time would leave out.
BENCHMARK(BM_SyncPagePlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SyncPageGzip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();

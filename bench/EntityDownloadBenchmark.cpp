// The first download of a 15-column record type, page by page (1,000 rows a page), through the
// engine: remote adapter (HTTP, pages decoded on the thread pool, queue of two pages), download
// worker and the guarded batched upsert on the connection's executor. The floor decodes the same
// pages, already in memory, and inserts them with one bare prepared statement on the calling
// thread, one transaction a page, no HTTP.
//
// The reference server runs as its own process (the reference-server program, the same server
// code), so the process's peak memory (VmHWM) is the client's alone; the server's own row store
// would otherwise dominate it. Counters: rows_per_s and vm_hwm_mb (read after the run). The runs
// go in the order engine 100,000, engine 1,000,000, floor 100,000, floor 1,000,000, so that the floor's pages held
// in memory do not hide whether the engine's peak stays flat.

#include "bench/support/BenchmarkMain.h"
#include "bench/support/PartDownload.h"
#include "bench/support/PartRows.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/ReferenceServerProcess.h"
#include "bench/support/SignedInJsonClient.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

const QString& Path = Bench::PartPath;
constexpr int PageSize = 1000;

const QString& Email = Bench::PartUserEmail;
const QString& Password = Bench::PartUserPassword;

//! The reference-server program serving `rows` rows.
Bench::ReferenceServerProcess SeededServer(std::int64_t rows)
{
    return Bench::ServeParts(rows, PageSize);
}

Bench::PartConnection OpenDatabase(const QTemporaryDir& folder)
{
    return Bench::CreatePartDatabase(QDir(folder.path()).filePath("user.db"));
}

void EngineDownload(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const Bench::ReferenceServerProcess server = SeededServer(rows);
    for (auto _ : state) {
        QTemporaryDir folder;
        const Bench::PartConnection connection = OpenDatabase(folder);
        Bench::PartDownload download(connection, server.BaseUrl());

        QElapsedTimer timer;
        timer.start();
        QCoro::waitFor(download.Run());
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);

        const auto stored = QCoro::waitFor(connection->ExecuteScalarAsync<std::int64_t>(QStringLiteral("select count(*) from Part")));
        if (stored != rows || !download.Succeeded())
            state.SkipWithError("the download did not store every row");
        state.counters["rows_per_s"] = double(rows) / seconds;
        state.counters["vm_hwm_mb"] = Bench::PeakMemoryMegabytes();
    }
}

void FloorDecodeAndInsert(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const Bench::ReferenceServerProcess server = SeededServer(rows);
    // The pages, fetched once and kept as bytes: the floor has no HTTP in it.
    auto client = Bench::SignedInJsonClient(server.BaseUrl(), Email, Password);
    std::vector<QByteArray> pages;
    QElapsedTimer fetching;
    fetching.start();
    for (int page = 1; std::int64_t(pages.size()) * PageSize < rows; ++page)
        pages.push_back(QCoro::waitFor(client->Get(Path + QStringLiteral("/sync?page=%1").arg(page))));
    state.counters["fetch_only_rows_per_s"] = double(rows) / (double(fetching.nsecsElapsed()) / 1e9);

    for (auto _ : state) {
        QTemporaryDir folder;
        Bench::PartConnection connection = OpenDatabase(folder);
        connection.reset();
        sqlite3* db = nullptr;
        sqlite3_open(QDir(folder.path()).filePath("user.db").toUtf8().constData(), &db);
        sqlite3_exec(db, "pragma journal_mode=WAL; pragma synchronous=1;", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "insert into Part(Id,Version,SyncStatus,SyncError,CreatedAt,UpdatedAt,DeletedAt,Name,Code,"
                           "Description,Category,Note,Level,Weight,Active) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &insert, nullptr);
        QElapsedTimer timer;
        timer.start();
        for (const QByteArray& bytes : pages) {
            const QJsonArray data = QJsonDocument::fromJson(bytes).object().value(QStringLiteral("data")).toArray();
            sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
            for (const QJsonValue& value : data) {
                const QJsonObject row = value.toObject();
                const auto text = [&](int index, const char* key) {
                    const QByteArray utf8 = row.value(QLatin1String(key)).toString().toUtf8();
                    sqlite3_bind_text(insert, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                };
                text(1, "Id");
                sqlite3_bind_int64(insert, 2, row.value(QLatin1String("version")).toInteger());
                sqlite3_bind_text(insert, 3, row.value(QLatin1String("deleted_at")).isNull() ? "ok" : "delete", -1, SQLITE_STATIC);
                sqlite3_bind_null(insert, 4);
                text(5, "created_at");
                text(6, "updated_at");
                sqlite3_bind_null(insert, 7);
                text(8, "name");
                text(9, "code");
                text(10, "description");
                text(11, "category");
                sqlite3_bind_null(insert, 12);
                sqlite3_bind_int(insert, 13, row.value(QLatin1String("level")).toInt());
                sqlite3_bind_double(insert, 14, row.value(QLatin1String("weight")).toDouble());
                sqlite3_bind_int(insert, 15, row.value(QLatin1String("active")).toBool() ? 1 : 0);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        sqlite3_finalize(insert);
        sqlite3_close(db);
        state.counters["rows_per_s"] = double(rows) / seconds;
        state.counters["vm_hwm_mb"] = Bench::PeakMemoryMegabytes();
    }
}

} // namespace

BENCHMARK(EngineDownload)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FloorDecodeAndInsert)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return Bench::RunBenchmarks(argc, argv);
}

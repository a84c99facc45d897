// Inserting many rows of a ten-column record in one transaction: through the batched inserter,
// through the mapper's insert-all, and through a bare prepared INSERT loop on the C API (the
// floor). The batched run streams its rows (each is made as it is pushed), so its memory must not
// grow with the row count; it reports the growth of the resident set it saw.

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Utils/Batch/SqlStreamedInsert.h"
#include "Lumivast.Common/System/DateTime.h"
#include "bench/support/BenchmarkMain.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <boost/describe.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Bench {

// The ten members are also written out by hand in the bare loops below: the column lists, the bind
// positions, the ten placeholders a row and the divisor and stride of 10 all follow this struct. A
// field added, removed or moved here has to be carried into each of those places.
struct WideRow
{
    QUuid Id;
    std::int64_t Version = 0;
    std::int32_t Order = 0;
    QString Name;
    QString Description;
    Lumivast::Common::System::DateTime CreatedAt;
    Lumivast::Common::System::DateTime UpdatedAt;
    std::int32_t Status = 0;
    std::int64_t Counter = 0;
    QString Code;
};
// Reflection sees only the members named in this list, so a field added to the struct stays
// invisible to code that walks the description until it is named here too.
BOOST_DESCRIBE_STRUCT(WideRow, (), (Id, Version, Order, Name, Description, CreatedAt, UpdatedAt, Status, Counter, Code))

} // namespace Bench

// The specialization has to stand before the first use that instantiates the traits for WideRow,
// which is why it precedes the benchmarks, and outside the anonymous namespace, since it belongs
// to the library's own.
template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Bench::WideRow>
{
    static TableAnnotations Annotations() { return TableAnnotations().PrimaryKey(&Bench::WideRow::Id); }
};

namespace {

using namespace Lumivast::Common::Sqlite;
using Lumivast::Common::System::DateTime;
using Bench::WideRow;

// Makes row number i. Everything but the random Id follows from i, so the benchmarks insert the
// same values: 1234 gives Order 234, Status 2, Counter 8638 and Code "C-00001234". The random Ids
// reach the primary key in no order, so the runs pay for scattered key insertions rather than
// appends.
std::shared_ptr<WideRow> MakeRow(std::int64_t i)
{
    static const DateTime base(2024, 1, 1);
    auto row = std::make_shared<WideRow>();
    row->Id = QUuid::createUuid();
    row->Version = i;
    row->Order = static_cast<std::int32_t>(i % 1000);
    row->Name = QStringLiteral("Mould %1").arg(i);
    row->Description = QStringLiteral("Casting mould number %1 of the series").arg(i);
    // The products are computed in 64 bits because i is 64 bits wide; near row 200,000 they reach
    // about 2 and 4 million million, far past a 32-bit range. UpdatedAt moves twice as fast as
    // CreatedAt, so the two are equal only in row 0.
    row->CreatedAt = base.AddTicks(i * 10'000'000);
    row->UpdatedAt = base.AddTicks(i * 20'000'000);
    row->Status = static_cast<std::int32_t>(i % 4);
    row->Counter = i * 7;
    row->Code = QStringLiteral("C-%1").arg(i, 8, 10, QLatin1Char('0'));
    return row;
}

//! The resident set of the process in bytes.
std::int64_t ResidentBytes()
{
    // The first number in statm is the total program size and the second the resident pages; the
    // first is read only to get to the second. If the file can't be read, resident stays 0 and the
    // reported growth is 0 as well.
    std::ifstream statm("/proc/self/statm");
    std::int64_t pages = 0;
    std::int64_t resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

//! A fresh database with the table, in a temporary folder, opened with the engine's journal
//! settings.
struct BenchDatabase
{
    // Declared first so that it is destroyed last: the members below let go of the connection
    // before the folder and the database file in it are removed.
    QTemporaryDir Folder;
    std::shared_ptr<Database::SQLiteConnectionWithLock> Connection;
    std::shared_ptr<Database::SQLiteAsyncConnectionExt> Async;

    BenchDatabase()
    {
        Connection = std::make_shared<Database::SQLiteConnectionWithLock>(QDir(Folder.path()).filePath("bench.db"));
        (void)Connection->Lock()->ExecuteScalar<QString>(QStringLiteral("pragma journal_mode = WAL"));
        // The value 1 is SQLite's NORMAL: with a write-ahead log a commit does not wait for a disk
        // sync, which keeps the disk's sync time largely out of the measurements.
        Connection->Lock()->Execute(QStringLiteral("pragma synchronous = 1"));
        Connection->Lock()->CreateTable<WideRow>();
        // Wraps the connection opened above instead of opening another, so a transaction begun
        // through Async and a count read through Connection belong to the same SQLite session.
        Async = std::make_shared<Database::SQLiteAsyncConnectionExt>(Connection);
    }
};

// Inserts count rows in one transaction and returns how many bytes the resident set grew at its
// highest sample. The connection is taken by value, so the coroutine keeps it alive across its
// suspensions.
QCoro::Task<std::int64_t> StreamRows(std::shared_ptr<Database::SQLiteAsyncConnectionExt> async, std::int64_t count)
{
    QCoro::Task<int> begun = async->ExecuteAsync(QStringLiteral("begin"));
    co_await std::move(begun);
    Utils::Batch::SqlStreamedInsert<WideRow> writer(async, Utils::Batch::InsertType::Insert);
    // The baseline is taken once the transaction is open and the writer exists, so the result
    // covers only what pushing rows adds. Since peak starts from it, the growth is never negative.
    const std::int64_t before = ResidentBytes();
    std::int64_t peak = before;
    for (std::int64_t i = 0; i < count; ++i) {
        QCoro::Task<> pushed = writer.Push(MakeRow(i));
        co_await std::move(pushed);
        // Sampling every 4096th row keeps the cost of reading the file out of nearly all pushes.
        // With 50,000 rows it happens 13 times, at 0, 4096 and so on up to 49,152.
        if (i % 4096 == 0)
            peak = std::max(peak, ResidentBytes());
    }
    // The rows still waiting in the writer have to be written before the commit; otherwise the
    // last, partly filled batch would not be in the transaction and the row count checked by the
    // caller would fall short.
    QCoro::Task<> flushed = writer.Flush();
    co_await std::move(flushed);
    QCoro::Task<int> committed = async->ExecuteAsync(QStringLiteral("commit"));
    co_await std::move(committed);
    co_return peak - before;
}

// Times StreamRows on a fresh database in each iteration. Creating the database, counting its rows
// and deleting it happen while the timer is paused; making the rows is timed, because they are
// produced as they are pushed.
void BatchedInserter(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    std::int64_t growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto database = std::make_unique<BenchDatabase>();
        state.ResumeTiming();
        growth = std::max(growth, QCoro::waitFor(StreamRows(database->Async, rows)));
        state.PauseTiming();
        if (database->Connection->Lock()->ExecuteScalar<std::int64_t>(QStringLiteral("select count(*) from WideRow")) != rows)
            state.SkipWithError("rows missing");
        database.reset();
        state.ResumeTiming();
    }
    // The library multiplies this value by the iterations and divides by the measured time:
    // 200,000 rows in each of 5 iterations taking 2 seconds together show as 500,000 rows/s.
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
    // The largest growth of the iterations, not their average.
    state.counters["rss_growth_MiB"] = static_cast<double>(growth) / (1024.0 * 1024.0);
}

// Makes all rows before the timer runs and holds them in memory together, so only the insertion is
// timed. Add the RowGeneration time before comparing it with the other benchmarks.
void MapperInsertAll(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto database = std::make_unique<BenchDatabase>();
        std::vector<std::shared_ptr<WideRow>> all;
        all.reserve(static_cast<std::size_t>(rows));
        for (std::int64_t i = 0; i < rows; ++i)
            all.push_back(MakeRow(i));
        state.ResumeTiming();
        const int written = QCoro::waitFor(database->Async->InsertAllAsync(std::move(all)));
        state.PauseTiming();
        if (written != rows)
            state.SkipWithError("rows missing");
        database.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}

// Binds UTF-16 text, whose length SQLite wants in bytes: the 10 characters of "C-00001234" are
// passed as 20. SQLITE_TRANSIENT makes SQLite take its own copy at once, which the callers need
// because the text of an Id is a temporary, gone before the statement is stepped.
void BindText(sqlite3_stmt* statement, int index, const QString& text)
{
    sqlite3_bind_text16(statement, index, text.constData(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
}

void BarePreparedLoop(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto database = std::make_unique<BenchDatabase>();
        // The raw handle is borrowed from the connection, which goes on owning it; it is not
        // closed here and must not be used after database is reset.
        sqlite3* db = database->Connection->Lock()->Handle();
        state.ResumeTiming();
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        // Prepared once and reused for each row, so parsing is paid a single time. Order is quoted
        // because it is an SQL keyword. The parameters count from 1 in the order of the column
        // list, and the binds below rely on that.
        sqlite3_prepare_v2(db,
                           "insert into WideRow (Id, Version, \"Order\", Name, Description, CreatedAt, UpdatedAt, "
                           "Status, Counter, Code) values (?,?,?,?,?,?,?,?,?,?)",
                           -1, &statement, nullptr);
        for (std::int64_t i = 0; i < rows; ++i) {
            const auto row = MakeRow(i);
            BindText(statement, 1, row->Id.toString(QUuid::WithoutBraces));
            sqlite3_bind_int64(statement, 2, row->Version);
            sqlite3_bind_int(statement, 3, row->Order);
            BindText(statement, 4, row->Name);
            BindText(statement, 5, row->Description);
            sqlite3_bind_int64(statement, 6, row->CreatedAt.Ticks());
            sqlite3_bind_int64(statement, 7, row->UpdatedAt.Ticks());
            sqlite3_bind_int(statement, 8, row->Status);
            sqlite3_bind_int64(statement, 9, row->Counter);
            BindText(statement, 10, row->Code);
            if (sqlite3_step(statement) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            // A stepped statement has to be reset before new values can be bound to it. The old
            // bindings survive the reset, but the next pass overwrites all ten.
            sqlite3_reset(statement);
        }
        // Finalized before the database is released, because SQLite does not fully close a
        // connection that still has live statements.
        sqlite3_finalize(statement);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}

//! The same multi-row statements as the batched inserter, on the C API: what SQLite itself costs
//! for them, without the mapper and the executor.
void BareMultiRowLoop(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    // Gives 99 rows a statement, which use 990 parameters and so stay within 999, long SQLite's
    // default limit for one statement.
    constexpr int perStatement = 999 / 10;
    std::string sql = "insert into WideRow (Id, Version, \"Order\", Name, Description, CreatedAt, UpdatedAt, Status, "
                      "Counter, Code) values";
    // The text is put together once, outside the timed loop. Only the first group goes without a
    // leading comma.
    for (int i = 0; i < perStatement; ++i)
        sql += i == 0 ? "(?,?,?,?,?,?,?,?,?,?)" : ",(?,?,?,?,?,?,?,?,?,?)";
    for (auto _ : state) {
        state.PauseTiming();
        auto database = std::make_unique<BenchDatabase>();
        sqlite3* db = database->Connection->Lock()->Handle();
        state.ResumeTiming();
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        std::int64_t written = 0;
        std::vector<std::shared_ptr<WideRow>> batch;
        // base is the number of parameters that come before this row's: row 3 of a statement has
        // base 30 and fills parameters 31 to 40. The single-row statement uses base 0.
        const auto bindRow = [](sqlite3_stmt* s, int base, const WideRow& row) {
            BindText(s, base + 1, row.Id.toString(QUuid::WithoutBraces));
            sqlite3_bind_int64(s, base + 2, row.Version);
            sqlite3_bind_int(s, base + 3, row.Order);
            BindText(s, base + 4, row.Name);
            BindText(s, base + 5, row.Description);
            sqlite3_bind_int64(s, base + 6, row.CreatedAt.Ticks());
            sqlite3_bind_int64(s, base + 7, row.UpdatedAt.Ticks());
            sqlite3_bind_int(s, base + 8, row.Status);
            sqlite3_bind_int64(s, base + 9, row.Counter);
            BindText(s, base + 10, row.Code);
        };
        // Runs while a full statement's worth of rows is left. For 200,000 rows that is 2020
        // statements and 199,980 rows, leaving 20 for the loop below. written is both the count so
        // far and the number of the next row to make.
        while (written + perStatement <= rows) {
            for (int r = 0; r < perStatement; ++r)
                bindRow(statement, r * 10, *MakeRow(written + r));
            if (sqlite3_step(statement) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_reset(statement);
            written += perStatement;
        }
        sqlite3_finalize(statement);
        // The remainder needs a one-row statement, since the long one inserts 99 rows whatever is
        // bound to it.
        sqlite3_stmt* single = nullptr;
        sqlite3_prepare_v2(db,
                           "insert into WideRow (Id, Version, \"Order\", Name, Description, CreatedAt, UpdatedAt, "
                           "Status, Counter, Code) values (?,?,?,?,?,?,?,?,?,?)",
                           -1, &single, nullptr);
        for (; written < rows; ++written) {
            bindRow(single, 0, *MakeRow(written));
            sqlite3_step(single);
            sqlite3_reset(single);
        }
        sqlite3_finalize(single);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}

//! Making the rows alone, which the batched run and the bare loops include and insert-all does not.
void RowGeneration(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    for (auto _ : state) {
        // Passing each row to DoNotOptimize keeps the compiler from dropping the work. The time
        // includes freeing the row, as it does in the bare loops.
        for (std::int64_t i = 0; i < rows; ++i)
            benchmark::DoNotOptimize(MakeRow(i));
    }
}

} // namespace

// The two sizes show whether memory growth follows the row count. Real time is used here and below
// because the main thread's processor time would leave out waiting and work done on other threads.
BENCHMARK(BatchedInserter)->Arg(50'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MapperInsertAll)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BarePreparedLoop)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareMultiRowLoop)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RowGeneration)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return Bench::RunBenchmarks(argc, argv);
}

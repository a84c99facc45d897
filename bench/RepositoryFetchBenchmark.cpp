// Fetching 10,000 of 200,000 rows by an indexed range predicate: through the entity repository
// (expression tree translated to SQL, one job on the connection's executor, rows mapped to
// records) and through the same statement prepared by hand on the C API, its rows read into the
// same records on the calling thread (the floor).

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "Lumivast.EntityModel.Sqlite/SqliteEntityRepository.h"
#include "bench/support/BenchmarkMain.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <boost/describe.hpp>
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Bench {

// HandPrepared reads these fields by column position, 0 for Id to 5 for UpdatedAt, so adding or
// reordering a member means changing the indexes there too.
struct Mould
{
    QUuid Id;
    std::int64_t Version = 0;
    QString Name;
    std::int32_t Level = 0;
    QString Description;
    std::int64_t UpdatedAt = 0;
};
BOOST_DESCRIBE_STRUCT(Mould, (), (Id, Version, Name, Level, Description, UpdatedAt))

} // namespace Bench

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Bench::Mould>
{
    static TableAnnotations Annotations()
    {
        // The index on Version is what lets both benchmarks find their range without scanning the
        // whole table.
        return TableAnnotations().Table(QStringLiteral("Mould")).PrimaryKey(&Bench::Mould::Id).Indexed(&Bench::Mould::Version);
    }
};

namespace {

using namespace Lumivast::Common::Sqlite;
using namespace Lumivast::Common::Linq::Expressions;
using Bench::Mould;

constexpr std::int64_t TableRows = 200'000;
constexpr std::int64_t FetchedRows = 10'000;

//! One database of 200,000 rows for all runs.
struct BenchDatabase
{
    // Members are destroyed in reverse order, so the connections are released before the folder
    // removes itself and the database file in it.
    QTemporaryDir Folder;
    std::shared_ptr<Database::SQLiteConnectionWithLock> Connection;
    std::shared_ptr<Database::SQLiteAsyncConnectionExt> Async;

    BenchDatabase()
    {
        Connection = std::make_shared<Database::SQLiteConnectionWithLock>(QDir(Folder.path()).filePath("bench.db"));
        (void)Connection->Lock()->ExecuteScalar<QString>(QStringLiteral("pragma journal_mode = WAL"));
        Connection->Lock()->Execute(QStringLiteral("pragma synchronous = 1"));
        Connection->Lock()->CreateTable<Mould>();
        std::vector<std::shared_ptr<Mould>> rows;
        rows.reserve(TableRows);
        // 7919 shares no factor with 200,000, so the versions are a permutation of 0 to 199,999: i
        // = 1 gives 7919, i = 26 gives 205,894 % 200,000 = 5,894. Each version occurs once, so a
        // range of 10,000 versions inside the table matches exactly 10,000 rows, which both
        // benchmarks check.
        for (std::int64_t i = 0; i < TableRows; ++i) {
            auto row = std::make_shared<Mould>();
            row->Id = QUuid::createUuid();
            // Versions in a scattered order, so the index, not the row order, finds the range.
            row->Version = (i * 7919) % TableRows;
            row->Name = QStringLiteral("Mould %1").arg(i);
            row->Level = static_cast<std::int32_t>(i % 5);
            row->Description = QStringLiteral("Casting mould number %1 of the series").arg(i);
            row->UpdatedAt = i * 10'000'000;
            rows.push_back(std::move(row));
        }
        Connection->Lock()->InsertAll(rows);
        Async = std::make_shared<Database::SQLiteAsyncConnectionExt>(Connection);
    }
};

// Filled on the first call, which both benchmarks make before their timed loop.
BenchDatabase& Database()
{
    static BenchDatabase database;
    return database;
}

std::int64_t RangeStart(std::int64_t iteration)
{
    // The remainder stays below 190,000, so the range ends inside the table. Starts run 0, 37,000,
    // 74,000, 111,000, 148,000, 185,000, then 222,000 wraps to 32,000. Both benchmarks count from
    // 0 and so walk the same ranges.
    return (iteration * 37'000) % (TableRows - FetchedRows);
}

void Repository(benchmark::State& state)
{
    BenchDatabase& database = Database();
    const auto repository = std::make_shared<Lumivast::EntityModel::SQLite::SqliteEntityRepository<Mould>>(database.Async);
    std::int64_t iteration = 0;
    for (auto _ : state) {
        const std::int64_t from = RangeStart(iteration++);
        // The range is half-open, from inclusive to from + 10,000 exclusive. waitFor blocks until
        // the coroutine has finished, so the hand-over to the executor and back is part of the
        // measured time.
        auto fetched = QCoro::waitFor(repository->Fetch(Col(&Mould::Version) >= from && Col(&Mould::Version) < from + FetchedRows));
        if (static_cast<std::int64_t>(fetched.size()) != FetchedRows)
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(fetched);
    }
    // The rate multiplies the value by the iterations and divides by the elapsed time: 10,000 rows
    // in 20 ms each show as 500,000 rows/s.
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(FetchedRows), benchmark::Counter::kIsIterationInvariantRate);
}

QString ColumnText(sqlite3_stmt* statement, int index)
{
    // The text is requested first, so the byte count refers to its UTF-16 form. Halving gives code
    // units: "Mould 7" is 14 bytes, 7 units. An SQL NULL comes back as a null pointer and becomes
    // a null QString.
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, index));
    return text ? QString::fromUtf16(text, sqlite3_column_bytes16(statement, index) / 2) : QString();
}

void HandPrepared(benchmark::State& state)
{
    BenchDatabase& database = Database();
    sqlite3* db = database.Connection->Lock()->Handle();
    // The limit is the largest 32-bit signed integer, far above the rows in the table, so it cuts
    // nothing off.
    const char* sql = R"(select * from "Mould" where (("Version" >= ?) and ("Version" < ?)) limit 2147483647 offset 0)";
    std::int64_t iteration = 0;
    for (auto _ : state) {
        const std::int64_t from = RangeStart(iteration++);
        // Held to the end of the iteration, so the statement is prepared, stepped and finalized
        // under one lock.
        const auto lock = database.Connection->Lock();
        sqlite3_stmt* statement = nullptr;
        // Prepared anew in each iteration, so parsing and planning count towards the floor.
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        // Bind parameters count from 1, whereas the result columns below count from 0.
        sqlite3_bind_int64(statement, 1, from);
        sqlite3_bind_int64(statement, 2, from + FetchedRows);
        std::vector<std::shared_ptr<Mould>> fetched;
        // Any code other than SQLITE_ROW ends the loop, an error as well as the normal end; the
        // size check afterwards reports a result cut short.
        while (sqlite3_step(statement) == SQLITE_ROW) {
            auto row = std::make_shared<Mould>();
            row->Id = QUuid::fromString(ColumnText(statement, 0));
            row->Version = sqlite3_column_int64(statement, 1);
            row->Name = ColumnText(statement, 2);
            row->Level = sqlite3_column_int(statement, 3);
            row->Description = ColumnText(statement, 4);
            row->UpdatedAt = sqlite3_column_int64(statement, 5);
            fetched.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        if (static_cast<std::int64_t>(fetched.size()) != FetchedRows)
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(fetched);
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(FetchedRows), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// Wall-clock time is needed here because the query runs on the executor, whose work the calling
// thread's CPU time would miss.
BENCHMARK(Repository)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(HandPrepared)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return Bench::RunBenchmarks(argc, argv);
}

// The technician's saves during a large first download: the engine downloads a 15-column record
// type (1,000 rows a page) on the run's connection, as EntityDownloadBenchmark does, while the
// screens save a value every 20 ms on the application's connection to the same file (both with
// the engine's pragma table, so the one-second busy wait): each save reads the row and updates it
// through the sync-state repository, as the domain's create-or-update does. The saves run on the
// event loop the download's coroutines resume on, as the screens' do.
//
// The reference server runs as its own process (the reference-server program). Counters: saves
// (made during the download), failed_saves (goal 0), longest_save_ms (goal under 250),
// p99_save_ms (99 in 100 saves took at most this) and rows_per_s, the download's rate with the
// saves going on.

#include "bench/support/BenchmarkMain.h"
#include "bench/support/PartDownload.h"
#include "bench/support/PartRows.h"
#include "bench/support/ReferenceServerProcess.h"

#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "Lumivast.Common/Threading/Delay.h"
#include "Lumivast.EntityModel.Sqlite/SqliteEntityRepository.h"
#include "Lumivast.EntityModel.Synchronization/EntityManagement/SyncStateEntityRepository.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace Lumivast;
using namespace Lumivast::EntityModel::Synchronization;
using Bench::Part;
using Parts = std::shared_ptr<EntityManagement::SyncStateEntityRepository<Part>>;

constexpr int PageSize = 1000;
constexpr std::chrono::milliseconds SaveInterval{20};

//! What the saves met.
struct Saves
{
    int Made = 0;
    int Failed = 0;
    std::vector<double> Ms;
    bool Stop = false;

    [[nodiscard]] double LongestMs() const { return Ms.empty() ? 0 : *std::max_element(Ms.begin(), Ms.end()); }
    //! The time 99 in 100 saves took at most.
    [[nodiscard]] double Percentile99Ms() const
    {
        if (Ms.empty())
            return 0;
        std::vector<double> sorted = Ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    }
};

//! Saves the technician's row every 20 ms until told to stop: it is read and updated, as a pane's
//! change is saved.
QCoro::Task<> SaveEvery20Ms(Parts parts, QUuid id, Saves& saves)
{
    for (int n = 1; !saves.Stop; ++n) {
        QElapsedTimer timer;
        timer.start();
        try {
            QCoro::Task<std::shared_ptr<Part>> fetched = parts->FetchOne(Common::Linq::Expressions::Col(&Part::Id) == id);
            const std::shared_ptr<Part> row = co_await std::move(fetched);
            row->Name = QStringLiteral("Saved %1").arg(n);
            QCoro::Task<bool> updated = parts->Update(row);
            co_await std::move(updated);
        } catch (...) {
            ++saves.Failed;
        }
        ++saves.Made;
        saves.Ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        QCoro::Task<> pause = Common::Threading::Delay(SaveInterval);
        co_await std::move(pause);
    }
}

void SavesDuringFirstDownload(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const Bench::ReferenceServerProcess server = Bench::ServeParts(rows, PageSize);
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("user.db"));
        const Bench::PartConnection run = Bench::CreatePartDatabase(path);
        const Bench::PartConnection application = Bench::OpenUserDatabase(path);
        Bench::PartDownload download(run, server.BaseUrl());

        // The technician's own row, made on the device before the run.
        const auto parts = std::make_shared<EntityManagement::SyncStateEntityRepository<Part>>(
            std::make_shared<EntityModel::SQLite::SqliteEntityRepository<Part>>(application),
            Implementations::SimpleStatusConstraints::DefaultCollection());
        auto own = std::make_shared<Part>();
        own->Id = QUuid::createUuid();
        own->Name = QStringLiteral("Made here");
        QCoro::waitFor(parts->Insert(own));

        Saves saves;
        QCoro::Task<> technician = SaveEvery20Ms(parts, own->Id, saves);
        QElapsedTimer timer;
        timer.start();
        QCoro::waitFor(download.Run());
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        saves.Stop = true;
        QCoro::waitFor(std::move(technician));
        state.SetIterationTime(seconds);

        const auto stored = QCoro::waitFor(run->ExecuteScalarAsync<std::int64_t>(QStringLiteral("select count(*) from Part")));
        if (stored != rows + 1 || !download.Succeeded())
            state.SkipWithError("the download did not store every row");
        state.counters["rows_per_s"] = double(rows) / seconds;
        state.counters["saves"] = saves.Made;
        state.counters["failed_saves"] = saves.Failed;
        state.counters["longest_save_ms"] = saves.LongestMs();
        state.counters["p99_save_ms"] = saves.Percentile99Ms();
    }
}

} // namespace

BENCHMARK(SavesDuringFirstDownload)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return Bench::RunBenchmarks(argc, argv);
}

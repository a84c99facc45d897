// The end of a synchronisation run on a user database of realistic size (20,000 moulds with 40
// checklist results each, about 180 MB), made with the application's schema and the engine's
// pragma table, while the technician saves: a value save every 20 ms on a connection of its own
// with the application's one-second busy wait, as the screens' connection does. "FullVacuum" is
// the VACUUM that every run used to end with; "RunEnd" is the run's finishing step as it is now,
// on the same database after a tenth of its results were deleted (free pages to give back).
// Counters: the saves made meanwhile, those that failed with "busy", the longest wait of a save,
// and the database's pages and free pages before.

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/AppEntityDefinition.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Mould.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/OstrelAppSchemaManager.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"
#include "Lumivast.Common.Sqlite/Extensions/SqlitePragmaExtensions.h"
#include "Lumivast.Common/Net/Http/HttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DBPragmas.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/IExceptionLogService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/DatabaseFinalizerStep.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/LastSuccessfulSyncDate.h"
#include "tests/support/AsyncTest.h"
#include "bench/support/BenchmarkMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace Ostrel_ServiceApp::Core::Shared::Services::Sync;
using Lumivast::Testing::WaitFor;
using Connection = std::shared_ptr<Lumivast::Common::Sqlite::Database::SQLiteAsyncConnectionExt>;

constexpr int Moulds = 20000;
constexpr int ResultsPerMould = 40;

//! The log housekeeping of a run without logs to clean.
class NoLogs final : public Lumivast::EntityModel::Synchronization::Services::ExceptionLog::IExceptionLogService
{
public:
    QCoro::Task<> CleanLogsFromDatabase() override { co_return; }
    std::shared_ptr<Lumivast::EntityModel::Synchronization::Models::Database::User::UserLog>
    CreateLogEntry(const Lumivast::Common::Debugging::Log::LogEntry&) override
    {
        return nullptr;
    }
};

//! The user database, made once for every benchmark of the process.
struct UserDatabase
{
    QTemporaryDir Folder;
    QString Path = QDir(Folder.path()).filePath(QStringLiteral("user.db"));

    UserDatabase()
    {
        const Connection connection = Open();
        WaitFor(Lumivast::Common::Sqlite::Extensions::SqlitePragmaExtensions::SetPragmas(
            connection, Lumivast::EntityModel::Synchronization::Services::Database::DBPragmas::Pragmas()));
        auto definitions = std::make_shared<AppEntityDefinition>(std::make_shared<Lumivast::Common::Net::Http::HttpClientProvider>());
        definitions->SetupEntities();
        WaitFor(OstrelAppSchemaManager(definitions).UserManager()->Update(connection));
        std::vector<QUuid> entries(ResultsPerMould);
        std::generate(entries.begin(), entries.end(), [] { return QUuid::createUuid(); });
        for (int first = 0; first < Moulds; first += 1000) {
            std::vector<std::shared_ptr<Models::Mould>> moulds;
            std::vector<std::shared_ptr<Models::ChecklistResult>> results;
            for (int m = first; m < first + 1000; ++m) {
                auto mould = std::make_shared<Models::Mould>();
                mould->Id = QUuid::createUuid();
                mould->OstrelId = QStringLiteral("K-%1").arg(m);
                mould->Name = QStringLiteral("Kokille %1").arg(m);
                mould->Material = QStringLiteral("CuAg");
                mould->SyncStatus = QStringLiteral("ok");
                for (const QUuid& entry : entries) {
                    auto result = std::make_shared<Models::ChecklistResult>();
                    result->Id = QUuid::createUuid();
                    result->ChecklistEntryId = entry;
                    result->MouldId = mould->Id;
                    result->Status = QStringLiteral("finished");
                    result->LanguageCode = QStringLiteral("de-DE");
                    result->Text = m % 2 ? QStringLiteral("Kanten leicht verschlissen") : QString();
                    result->SyncStatus = QStringLiteral("ok");
                    results.push_back(std::move(result));
                }
                moulds.push_back(std::move(mould));
            }
            WaitFor(connection->RunInTransactionAsync([moulds, results](Lumivast::Common::Sqlite::Database::SQLiteConnection& locked) {
                locked.InsertAll(moulds, false);
                locked.InsertAll(results, false);
            }));
        }
        WaitFor(connection->GetConnection()->CloseAsync());
    }

    [[nodiscard]] Connection Open() const
    {
        return std::make_shared<Lumivast::Common::Sqlite::Database::SQLiteAsyncConnectionExt>(
            std::make_shared<Lumivast::Common::Sqlite::Database::SQLiteConnectionWithLock>(Path));
    }
};

UserDatabase& Database()
{
    static UserDatabase database;
    return database;
}

//! Saves a value every 20 ms on a connection of its own until stopped, as the screens do while a
//! run ends.
class Technician
{
public:
    explicit Technician(const QString& path)
    {
        sqlite3_open(path.toUtf8().constData(), &_db);
        sqlite3_busy_timeout(_db, 1000);
        _thread = std::thread([this] { Work(); });
    }
    ~Technician()
    {
        _stop = true;
        _thread.join();
        sqlite3_close(_db);
    }
    Technician(const Technician&) = delete;
    Technician& operator=(const Technician&) = delete;

    void Report(benchmark::State& state) const
    {
        state.counters["saves"] = _saves.load();
        state.counters["failed_saves"] = _failed.load();
        state.counters["longest_save_ms"] = _longest.load();
    }

private:
    void Work()
    {
        for (int n = 1; !_stop; ++n) {
            const auto begin = std::chrono::steady_clock::now();
            const QByteArray sql = QByteArrayLiteral("update ChecklistResult set Text = 'save ") + QByteArray::number(n)
                + QByteArrayLiteral("' where rowid = 799993");
            if (sqlite3_exec(_db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                ++_failed;
            ++_saves;
            const double waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            _longest = std::max(_longest.load(), waited);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    sqlite3* _db = nullptr;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<int> _saves{0};
    std::atomic<int> _failed{0};
    std::atomic<double> _longest{0};
};

void Pages(benchmark::State& state, const Connection& connection)
{
    state.counters["pages"] = WaitFor(connection->ExecuteScalarAsync<int>(QStringLiteral("pragma page_count")));
    state.counters["free_pages"] = WaitFor(connection->ExecuteScalarAsync<int>(QStringLiteral("pragma freelist_count")));
}

void FullVacuum(benchmark::State& state)
{
    const Connection connection = Database().Open();
    WaitFor(Lumivast::Common::Sqlite::Extensions::SqlitePragmaExtensions::SetPragmas(
        connection, Lumivast::EntityModel::Synchronization::Services::Database::DBPragmas::Pragmas()));
    Pages(state, connection);
    for (auto _ : state) {
        const Technician technician(Database().Path);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        WaitFor(connection->ExecuteAsync(QStringLiteral("vacuum")));
        technician.Report(state);
    }
}

void RunEnd(benchmark::State& state)
{
    const Connection connection = Database().Open();
    WaitFor(Lumivast::Common::Sqlite::Extensions::SqlitePragmaExtensions::SetPragmas(
        connection, Lumivast::EntityModel::Synchronization::Services::Database::DBPragmas::Pragmas()));
    for (auto _ : state) {
        state.PauseTiming();
        // A tenth of the results gone, as a repair or the removal of a customer's moulds leaves it.
        WaitFor(connection->ExecuteAsync(QStringLiteral("delete from ChecklistResult where rowid % 10 = 1 or rowid < ?"),
                                         {Lumivast::Common::Sqlite::Database::SqlValue::Integer(Moulds * ResultsPerMould / 10)}));
        (void)WaitFor(connection->ExecuteScalarAsync<int>(QStringLiteral("pragma wal_checkpoint(truncate)")));
        Pages(state, connection);
        state.ResumeTiming();
        const Technician technician(Database().Path);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Lumivast::EntityModel::Synchronization::Services::Synchronization::DatabaseFinalizerStep step(
            connection, std::make_shared<NoLogs>(), std::nullopt);
        auto parameter = std::make_shared<Lumivast::EntityModel::Synchronization::SynchronizationParameter>(
            Lumivast::EntityModel::Synchronization::SynchronizationDirection::Both,
            Lumivast::EntityModel::Synchronization::SynchronizationParameter::EntityBuilderList());
        WaitFor(step.Run(parameter));
        technician.Report(state);
        state.counters["free_pages_after"] =
            WaitFor(connection->ExecuteScalarAsync<int>(QStringLiteral("pragma freelist_count")));
    }
}

} // namespace

BENCHMARK(FullVacuum)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(RunEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    return Bench::RunBenchmarks(argc, argv);
}

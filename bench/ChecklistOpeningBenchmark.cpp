// Opening a mould whose service group has 10 checklists of 40 entries each, every entry with a
// stored result, through the checklist provider (domain services, entity repositories on the
// user's connection, mapping into view models), against the floor: the distinct statements that
// the opening sent, run again as bare prepared statements on the C API, every column of every row
// read on the calling thread: once each ("Distinct": every row read once) and as often as the
// opening sent them ("AsSent"). The counter "statements" is the number of statements sent.

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/MapperService.h"
#include "tests/Ostrel_ServiceApp.Core/Shared/Services/FakeChecklistImageService.h"
#include "tests/Ostrel_ServiceApp.Core/support/SeededChecklists.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResultBlob.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/UserRepositories.h"
#include "bench/support/BenchmarkMain.h"

#include <QCoreApplication>
#include <QSet>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace Ostrel_ServiceApp::Core;
using namespace Ostrel_ServiceApp::Core::Shared::Services;
using namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models;

constexpr int Checklists = 10;
constexpr int EntriesPerChecklist = 40;

//! Every statement SQLite starts, with its parameters written in.
class ExpandedStatements
{
public:
    explicit ExpandedStatements(sqlite3* db) : _db(db) { sqlite3_trace_v2(_db, SQLITE_TRACE_STMT, &OnTrace, this); }
    ~ExpandedStatements() { sqlite3_trace_v2(_db, 0, nullptr, nullptr); }
    ExpandedStatements(const ExpandedStatements&) = delete;
    ExpandedStatements& operator=(const ExpandedStatements&) = delete;

    std::vector<QByteArray> Statements() const
    {
        std::lock_guard lock(_mutex);
        return _statements;
    }

private:
    static int OnTrace(unsigned, void* context, void* statement, void*)
    {
        auto* self = static_cast<ExpandedStatements*>(context);
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        std::lock_guard lock(self->_mutex);
        self->_statements.emplace_back(sql ? sql : "");
        sqlite3_free(sql);
        return 0;
    }

    sqlite3* _db;
    mutable std::mutex _mutex;
    std::vector<QByteArray> _statements;
};

//! The photo service's read of a result's photos as far as the database goes: the statement
//! that fetches the result's photo links (none here, so no blob row or file follows).
class LinkReadingImages final : public IChecklistImageService
{
public:
    explicit LinkReadingImages(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> users)
        : _users(std::move(users))
    {
    }

    QCoro::Task<std::vector<BlobStream>> GetFileStreamsForChecklistResultId(QUuid checklistResultId) override
    {
        QCoro::Task<UserRepositories::RepositoryPtr<ChecklistResultBlob>> opened = UserRepositories::For<ChecklistResultBlob>(*_users);
        const auto links = co_await std::move(opened);
        QCoro::Task<std::vector<std::shared_ptr<ChecklistResultBlob>>> fetched =
            links->Fetch(Lumivast::Common::Linq::Expressions::Col(&ChecklistResultBlob::ChecklistResultId) == checklistResultId);
        if (!(co_await std::move(fetched)).empty())
            throw std::logic_error("the benchmark's results have no photos");
        co_return std::vector<BlobStream>();
    }
    QCoro::Task<> AddImageToChecklistResult(QString, QUuid) override { co_return; }
    QCoro::Task<BlobStream> GetFileStreamForBlobId(QUuid) override { co_return BlobStream(); }
    QCoro::Task<> RemoveImageFromChecklistResult(BlobPtr) override { co_return; }

private:
    std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> _users;
};

//! The seeded user database, the real services and the provider, for all runs; one provider
//! whose photo service answers from memory (the provider's own statements) and one whose photo
//! service reads the photo links of every result from the database, as the application's does.
struct OpeningData
{
    Tests::SeededChecklists Seed;
    std::shared_ptr<Mapping::MapperService> Mapper = std::make_shared<Mapping::MapperService>(Seed.Translations);
    std::shared_ptr<ChecklistProvider> Provider = std::make_shared<ChecklistProvider>(
        Seed.Checklists, Mapper, std::make_shared<Tests::FakeChecklistImageService>(), Seed.Spareparts, Seed.ErosionLabels,
        Seed.Measurements, Seed.Layers, Seed.Pressures);
    std::shared_ptr<ChecklistProvider> WithPhotoLinks = std::make_shared<ChecklistProvider>(
        Seed.Checklists, Mapper, std::make_shared<LinkReadingImages>(Seed.Db.Users), Seed.Spareparts, Seed.ErosionLabels,
        Seed.Measurements, Seed.Layers, Seed.Pressures);
    std::shared_ptr<Dashboard::Presentation::MouldViewModel> Mould;
    std::vector<QByteArray> Sent;
    std::vector<QByteArray> SentWithPhotoLinks;
    //! The distinct reads of the opening: every row once.
    std::vector<QByteArray> Distinct;
    //! The reads as the openings sent them, repeats included.
    std::vector<QByteArray> AsSent;
    std::vector<QByteArray> AsSentWithPhotoLinks;

    OpeningData()
    {
        // A mould of its own with a group of its own: 10 checklists of 40 normal entries, each
        // with its stored result.
        auto group = std::make_shared<ServiceGroup>();
        group->NameTranslationId = Seed.Text(QStringLiteral("Große Wartung"));
        Seed.Db.Seed(group);
        auto mould = std::make_shared<Sync::Models::Mould>();
        mould->OstrelId = QStringLiteral("K-900");
        mould->ServiceGroupId = group->Id;
        mould->CustomerId = Seed.Db.UserId;
        Seed.Db.Seed(mould);
        std::vector<std::shared_ptr<ChecklistEntry>> entries;
        std::vector<std::shared_ptr<ChecklistResult>> results;
        for (int c = 0; c < Checklists; ++c) {
            auto checklist = std::make_shared<Sync::Models::Checklist>();
            checklist->ServiceGroupId = group->Id;
            checklist->NameTranslationId = Seed.Text(QStringLiteral("Checkliste %1").arg(c));
            Seed.Db.Seed(checklist);
            for (int e = 0; e < EntriesPerChecklist; ++e) {
                auto entry = std::make_shared<ChecklistEntry>();
                entry->Id = QUuid::createUuid();
                entry->ListId = checklist->Id;
                entry->Type = QStringLiteral("normal");
                entry->Order = EntriesPerChecklist - e;
                entry->NameTranslationId = QUuid::createUuid();
                entry->TextTranslationId = QUuid::createUuid();
                entry->SyncStatus = QStringLiteral("ok");
                entries.push_back(entry);
                auto result = std::make_shared<ChecklistResult>();
                result->Id = QUuid::createUuid();
                result->ChecklistEntryId = entry->Id;
                result->MouldId = mould->Id;
                result->Status = QStringLiteral("finished");
                result->LanguageCode = QStringLiteral("de-DE");
                result->SyncStatus = QStringLiteral("ok");
                results.push_back(result);
            }
        }
        (void)Lumivast::Testing::WaitFor(Seed.Db.Database()->InsertAllAsync(entries));
        (void)Lumivast::Testing::WaitFor(Seed.Db.Database()->InsertAllAsync(results));
        Mould = Mapper->Map<Dashboard::Presentation::MouldViewModel>(*mould);

        // One opening, traced: what it sends, and the distinct reads of it as the floor.
        {
            ExpandedStatements trace(Handle());
            Lumivast::Testing::WaitFor(Provider->InitChecklistProviderForMould(Mould));
            Sent = trace.Statements();
        }
        {
            ExpandedStatements trace(Handle());
            Lumivast::Testing::WaitFor(WithPhotoLinks->InitChecklistProviderForMould(Mould));
            SentWithPhotoLinks = trace.Statements();
        }
        QSet<QByteArray> seen;
        for (const QByteArray& statement : Sent) {
            if (!IsRead(statement))
                continue;
            AsSent.push_back(statement);
            if (!seen.contains(statement)) {
                seen.insert(statement);
                Distinct.push_back(statement);
            }
        }
        std::copy_if(SentWithPhotoLinks.begin(), SentWithPhotoLinks.end(), std::back_inserter(AsSentWithPhotoLinks), &IsRead);
    }

    static bool IsRead(const QByteArray& statement) { return statement.trimmed().toLower().startsWith("select"); }

    sqlite3* Handle() const { return Seed.Db.Database()->GetConnection()->Lock()->Handle(); }
};

OpeningData& Data()
{
    static OpeningData bench;
    return bench;
}

void ProviderOpening(benchmark::State& state)
{
    OpeningData& bench = Data();
    for (auto _ : state) {
        Lumivast::Testing::WaitFor(bench.Provider->InitChecklistProviderForMould(bench.Mould));
        if (bench.Provider->Checklist().size() != Checklists)
            state.SkipWithError("checklists missing");
    }
    state.counters["statements"] = static_cast<double>(bench.Sent.size());
    state.counters["entries"] = Checklists * EntriesPerChecklist;
}

void ProviderOpeningWithPhotoLinks(benchmark::State& state)
{
    OpeningData& bench = Data();
    for (auto _ : state) {
        Lumivast::Testing::WaitFor(bench.WithPhotoLinks->InitChecklistProviderForMould(bench.Mould));
        if (bench.WithPhotoLinks->Checklist().size() != Checklists)
            state.SkipWithError("checklists missing");
    }
    state.counters["statements"] = static_cast<double>(bench.SentWithPhotoLinks.size());
    state.counters["entries"] = Checklists * EntriesPerChecklist;
}

void BarePreparedStatements(benchmark::State& state, std::vector<QByteArray> OpeningData::*reads)
{
    OpeningData& bench = Data();
    const std::vector<QByteArray>& floor = bench.*reads;
    sqlite3* db = bench.Handle();
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        const auto lock = bench.Seed.Db.Database()->GetConnection()->Lock();
        std::vector<std::vector<QString>> read;
        for (const QByteArray& sql : floor) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr);
            const int columns = sqlite3_column_count(statement);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                std::vector<QString> row;
                row.reserve(columns);
                for (int column = 0; column < columns; ++column) {
                    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, column));
                    row.push_back(text ? QString::fromUtf16(text, sqlite3_column_bytes16(statement, column) / 2) : QString());
                }
                read.push_back(std::move(row));
            }
            sqlite3_finalize(statement);
        }
        rows = read.size();
        benchmark::DoNotOptimize(read);
    }
    state.counters["statements"] = static_cast<double>(floor.size());
    state.counters["rows"] = static_cast<double>(rows);
}

} // namespace

BENCHMARK(ProviderOpening)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ProviderOpeningWithPhotoLinks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BarePreparedStatements, Distinct, &OpeningData::Distinct)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BarePreparedStatements, AsSent, &OpeningData::AsSent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BarePreparedStatements, AsSentWithPhotoLinks, &OpeningData::AsSentWithPhotoLinks)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    return Bench::RunBenchmarks(argc, argv);
}

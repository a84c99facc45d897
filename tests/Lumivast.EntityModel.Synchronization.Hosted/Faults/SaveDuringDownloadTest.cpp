#include "tests/Lumivast.EntityModel.Synchronization.Hosted/Faults/FaultRunFixture.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"
#include "Lumivast.Common.Sqlite/Database/detail/LockWaiters.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncTuning.h"
#include "tests/support/StatementHook.h"

#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

namespace Lumivast::EntityModel::Synchronization::Hosted::Testing {
namespace {

using Lumivast::Testing::StatementHook;
using Services::Synchronization::SyncTuning::UpsertRowsPerTransaction;

//! A technician saves while a run downloads more rows than one transaction of the run's
//! connection takes, in pages as large as a transaction, so the run's second transaction begins
//! right after its first.
class SaveDuringDownloadTest : public FaultRunFixture
{
protected:
    static inline const QString SavedName = QStringLiteral("Saved during the download");
    //! Rows the run downloads in two transactions: the first one full.
    static constexpr int NewServerRows = UpsertRowsPerTransaction + 3;

    SaveDuringDownloadTest() : FaultRunFixture(UpsertRowsPerTransaction) {}

    [[nodiscard]] sqlite3* Handle(const Services::Database::DbConnection::AsyncConnection& connection)
    {
        return connection->GetConnection()->Lock()->Handle();
    }

    //! From now on, each row the download inserts notes whether the technician's save of `id`
    //! had been committed when the download's transaction began: "after" once the saved name is
    //! there, "before" until then. Nothing is added to the technician's own write.
    void RecordWhetherEachDownloadedRowFollowsTheSave(const QUuid& id)
    {
        const QString trigger =
            QStringLiteral(R"(create trigger "SaveSeenByTheDownload" after insert on "Mould" begin )"
                           R"(insert into "DownloadOrder" (who) values (case when (select "Name" from "Mould" )"
                           R"(where "Id" = '%1') = '%2' then 'after' else 'before' end); end)")
                .arg(id.toString(QUuid::WithoutBraces), SavedName);
        for (const QString& statement :
             {QStringLiteral(R"(create table "DownloadOrder" (n integer primary key, who text))"), trigger})
            Lumivast::Testing::WaitFor(UserConnection()->Connection()->ExecuteAsync(statement));
    }

    //! How many downloaded rows were written before and after the save.
    [[nodiscard]] std::pair<int, int> DownloadedBeforeAndAfterTheSave()
    {
        const auto count = [this](const char* who) {
            return Lumivast::Testing::WaitFor(UserConnection()->Connection()->ExecuteScalarAsync<int>(
                QStringLiteral(R"(select count(*) from "DownloadOrder" where who = ?)"), {QString::fromLatin1(who)}));
        };
        return {count("before"), count("after")};
    }
};

// The save waits while the download writes its first transaction of rows. It used to sleep in
// SQLite's busy handler while the run let go of the lock between two transactions for a moment
// only, so it went in after the whole download, or failed with "database is locked" when the
// download was long. Now it goes in before the run's next transaction.
TEST_F(SaveDuringDownloadTest, ASaveWaitingDuringTheDownloadGoesInBeforeItsNextTransaction)
{
    for (int n = 1; n <= NewServerRows; ++n)
        PutServerMould(QUuid::createUuid(), QStringLiteral("N-%1").arg(n));
    const auto repository = Moulds();
    const auto row = LocalMould(ServerIds[0]);
    ASSERT_NE(row, nullptr);
    row->Name = SavedName;
    RecordWhetherEachDownloadedRowFollowsTheSave(row->Id);

    sqlite3* const run = Handle(UserConnection()->SynchronizationConnection());
    const auto waiters = Common::Sqlite::Database::detail::LockWaiters::ForFile(
        QFileInfo(QString::fromUtf8(sqlite3_db_filename(run, "main"))).canonicalFilePath());
    std::atomic<bool> transactionSeen = false;
    std::atomic<bool> saveWaited = false;
    std::optional<QCoro::Task<>> saving;
    std::optional<bool> saved;
    // Holds the run inside its first transaction of rows until the save waits for the lock.
    StatementHook runHook(run, [&](StatementHook::Moment moment, const QString& sql) {
        if (moment != StatementHook::Moment::End || !sql.startsWith(u"insert into \"Mould\"")
            || !StatementHook::HoldsWriteLock(run) || transactionSeen.exchange(true))
            return;
        StartOnTheTestThread([repository, row] { return repository->Update(row); }, saving, saved);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!waiters->AnyWaiting() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        saveWaited = waiters->AnyWaiting();
    });

    const auto info = RunToEnd();
    ASSERT_TRUE(transactionSeen) << "the run wrote no rows";
    ASSERT_TRUE(saveWaited) << "the save never waited for the run's lock";
    ASSERT_TRUE(saving.has_value());
    Lumivast::Testing::WaitFor(std::move(*saving));
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(*saved);
    EXPECT_TRUE(info->Success()) << Failures(info);
    // The save went in between the download's first transaction and its second.
    EXPECT_EQ(DownloadedBeforeAndAfterTheSave(), std::make_pair(UpsertRowsPerTransaction, 3));
    EXPECT_EQ(LocalMould(row->Id)->Name, SavedName);
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Hosted::Testing

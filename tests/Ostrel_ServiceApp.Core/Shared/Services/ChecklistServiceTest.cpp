#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Mould.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/TranslationService.h"

#include "tests/Ostrel_ServiceApp.Core/support/SignedInUserDatabase.h"

#include "Lumivast.Common.Sqlite/Extensions/SqlitePragmaExtensions.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DBPragmas.h"
#include "tests/support/InterleavedWrite.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>

using namespace Ostrel_ServiceApp::Core::Shared::Services;
using namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models;
using Lumivast::Common::Sqlite::Database::SQLiteConnection;
using Lumivast::Testing::WaitFor;

namespace {

//! The user database with the engine's pragma table on both of its connections, as the database
//! service opens them: the write-ahead log and the one-second busy wait.
class ChecklistServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto& connection : {Db.Database(), Bundle()->SynchronizationConnection()})
            WaitFor(Lumivast::Common::Sqlite::Extensions::SqlitePragmaExtensions::SetPragmas(
                connection, Lumivast::EntityModel::Synchronization::Services::Database::DBPragmas::Pragmas()));
    }

    [[nodiscard]] const std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::Database::DbConnection>& Bundle() const
    {
        return Db.Users->Current->UserConnection;
    }

    Ostrel_ServiceApp::Core::Tests::SignedInUserDatabase Db;
    ChecklistService Service{Db.Users, std::make_shared<TranslationService>(Db.Users)};
};

//! Makes the run's connection write a downloaded mould at the moment the application's
//! connection has read the results inside a transaction: the trace of the application's
//! connection sees the read end and goes on once the run's write has been committed or waits for
//! the lock.
class RunWritesAfterTheLookup
{
public:
    RunWritesAfterTheLookup(sqlite3* application, std::shared_ptr<Lumivast::Common::Sqlite::Database::SQLiteConnectionWithLock> run)
        : _application(application)
        , _write(std::move(run))
    {
        sqlite3_trace_v2(_application, SQLITE_TRACE_PROFILE, &RunWritesAfterTheLookup::OnStatementEnd, this);
    }
    ~RunWritesAfterTheLookup() { sqlite3_trace_v2(_application, 0, nullptr, nullptr); }
    RunWritesAfterTheLookup(const RunWritesAfterTheLookup&) = delete;
    RunWritesAfterTheLookup& operator=(const RunWritesAfterTheLookup&) = delete;

    [[nodiscard]] bool Acted() const { return _acted; }
    //! The downloaded mould, once the run's write has ended.
    [[nodiscard]] const std::shared_ptr<Mould>& Written()
    {
        _write.End();
        return _mould;
    }

private:
    static int OnStatementEnd(unsigned, void* context, void* statement, void*)
    {
        auto* self = static_cast<RunWritesAfterTheLookup*>(context);
        auto* stmt = static_cast<sqlite3_stmt*>(statement);
        const QString sql = QString::fromUtf8(sqlite3_sql(stmt));
        const bool lookupInATransaction = sql.startsWith(QLatin1String("select"), Qt::CaseInsensitive)
            && sql.contains(QLatin1String("\"ChecklistResult\"")) && !sqlite3_get_autocommit(sqlite3_db_handle(stmt));
        if (!lookupInATransaction || self->_acted.exchange(true))
            return 0;
        (void)self->_write.Start([mould = self->_mould](SQLiteConnection& connection) { connection.InsertOrReplace(mould); });
        return 0;
    }

    sqlite3* _application;
    Lumivast::Testing::InterleavedWrite _write;
    std::atomic<bool> _acted{false};
    std::shared_ptr<Mould> _mould = [] {
        auto mould = std::make_shared<Mould>();
        mould->Id = QUuid::createUuid();
        mould->Name = QStringLiteral("Heruntergeladen");
        mould->SyncStatus = QStringLiteral("ok");
        return mould;
    }();
};

} // namespace

TEST_F(ChecklistServiceTest, OpeningAMouldWhileTheRunCommitsBetweenTheLookupAndTheInsertCreatesTheResult)
{
    // The run commits after the opening looked for the entry's result and before it inserts the
    // new one: the insert waits for the run's write (or the run's for it) and is never refused.
    RunWritesAfterTheLookup interleaving(Db.Database()->SynchronousConnection()->Lock()->Handle(),
                                         Bundle()->SynchronizationConnection()->GetConnection());
    auto result = std::make_shared<ChecklistResult>();
    result->ChecklistEntryId = QUuid::createUuid();
    result->MouldId = QUuid::createUuid();

    const std::shared_ptr<ChecklistResult> created = WaitFor(Service.CreateChecklistResultIfAbsent(result));

    ASSERT_TRUE(interleaving.Acted());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(Db.Stored<ChecklistResult>(created->Id)->SyncStatus, QStringLiteral("insert"));
    const std::shared_ptr<Mould>& downloaded = interleaving.Written();
    EXPECT_EQ(Db.Stored<Mould>(downloaded->Id)->Name, QStringLiteral("Heruntergeladen"));
    // Asked again, the opening finds the result it made.
    auto again = std::make_shared<ChecklistResult>();
    again->ChecklistEntryId = result->ChecklistEntryId;
    again->MouldId = result->MouldId;
    EXPECT_EQ(WaitFor(Service.CreateChecklistResultIfAbsent(again))->Id, created->Id);
}

#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/DatabaseFinalizerStep.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/LastSuccessfulSyncDate.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/LastRepairSync.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DBPragmas.h"
#include "tests/Lumivast.EntityModel.Synchronization/Services/Synchronization/RecordingChainServices.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Extensions/SqlitePragmaExtensions.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {
namespace {

using Lumivast::Testing::WaitFor;

// The end of a run on a user database file as the database service opens it (its pragma table),
// with rows of about 1 KiB in a table of its own.
class DatabaseFinalizerStepTest : public ::testing::Test
{
protected:
    //! A database of `rows` rows, of which the first `deleted` are deleted again, with its
    //! write-ahead log emptied: what the end of the run writes is all that the log then holds.
    void Fill(int rows, int deleted, bool incremental = true)
    {
        if (incremental)
            WaitFor(Common::Sqlite::Extensions::SqlitePragmaExtensions::SetPragmas(Connection, Database::DBPragmas::Pragmas()));
        else
            WaitFor(Connection->ExecuteAsync(QStringLiteral("pragma journal_mode = wal")));
        WaitFor(Connection->CreateTableAsync<Models::Database::User::LastSuccessfulSyncDate>());
        WaitFor(Connection->CreateTableAsync<Models::Synchronization::LastRepairSync>());
        WaitFor(Connection->ExecuteAsync(QStringLiteral("create table Filler (Id integer primary key, Bytes blob)")));
        WaitFor(Connection->ExecuteAsync(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                                        "where i < ?) insert into Filler select i, randomblob(1000) from n"),
                                         {Common::Sqlite::Database::SqlValue::Integer(rows)}));
        WaitFor(Connection->ExecuteAsync(QStringLiteral("delete from Filler where Id <= ?"),
                                         {Common::Sqlite::Database::SqlValue::Integer(deleted)}));
        (void)WaitFor(Connection->ExecuteScalarAsync<int>(QStringLiteral("pragma wal_checkpoint(truncate)")));
    }

    //! Runs the end of a run, of a cancelled one with `cancelled`; its failures.
    std::vector<std::exception_ptr> Finish(bool cancelled)
    {
        std::stop_source stop;
        if (cancelled)
            stop.request_stop();
        DatabaseFinalizerStep step(Connection, std::make_shared<Testing::RecordingLogs>(Recorded, Faults), std::nullopt);
        auto parameter = std::make_shared<SynchronizationParameter>(SynchronizationDirection::Both,
                                                                    SynchronizationParameter::EntityBuilderList());
        WaitFor(step.Run(parameter, stop.get_token()));
        return parameter->Exceptions();
    }

    [[nodiscard]] int Pragma(const char* name)
    {
        return WaitFor(Connection->ExecuteScalarAsync<int>(QStringLiteral("pragma %1").arg(QLatin1String(name))));
    }
    //! Pages the write-ahead log holds (each with its frame header).
    [[nodiscard]] qint64 LoggedPages() const
    {
        return QFileInfo(Folder.FilePath(FileName) + QStringLiteral("-wal")).size() / (PageSize + 24);
    }

    static constexpr int PageSize = 4096;
    Lumivast::Testing::TemporaryDatabaseFolder Folder;
    QString FileName;
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> Connection;
    Testing::Calls Recorded;
    Testing::FaultSwitches Faults;
};

// The end of a run never copies the whole file (a full VACUUM holds the write lock for as long as
// that takes, and the technician's saves made meanwhile fail): it writes its own rows and gives
// free pages back where the file allows it and the run goes on, leaving the pages in use where
// they are.
TEST_F(DatabaseFinalizerStepTest, TheEndOfARunGivesFreePagesBackWithoutRewritingTheFile)
{
    struct Case
    {
        const char* name;
        int deleted;
        bool incremental;
        bool shrinks;
        bool cancelled = false;
    };
    const Case cases[] = {
        {"nothing to give back", 0, true, false},
        {"free pages of a new file", 2000, true, true},
        {"a file made without incremental vacuuming keeps its free pages for reuse", 2000, false, false},
        {"a cancelled run leaves the free pages to the next one", 2000, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileName = QString::fromLatin1(c.name).replace(u' ', u'-') + QStringLiteral(".db");
        Connection = Folder.Open(FileName);
        Fill(3000, c.deleted, c.incremental);
        ASSERT_EQ(Pragma("auto_vacuum"), c.incremental ? 2 : 0);
        ASSERT_EQ(Pragma("page_size"), PageSize);
        const int pages = Pragma("page_count");
        const int free = Pragma("freelist_count");
        ASSERT_GT(pages, 700);
        ASSERT_EQ(free > 0, c.deleted > 0);

        EXPECT_TRUE(Finish(c.cancelled).empty());
        EXPECT_EQ(WaitFor(Connection->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from LastSuccessfulSyncDate"))), 1);
        if (c.shrinks) {
            EXPECT_EQ(Pragma("freelist_count"), 0);
            EXPECT_EQ(Pragma("page_count"), pages - free);
        } else {
            EXPECT_EQ(Pragma("freelist_count"), free);
            EXPECT_EQ(Pragma("page_count"), pages);
        }
        // What was logged: the rows of the run's end and the pages moved into freed places, never
        // a copy of every page in use.
        EXPECT_LT(LoggedPages(), 16 + 2 * (c.shrinks ? free : 0)) << "of " << pages << " pages";
        EXPECT_EQ(WaitFor(Connection->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from Filler"))),
                  3000 - c.deleted);
    }
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common.Sqlite/Database/detail/LockWaiters.h"

#include "../TestRecords.h"

#include "tests/support/AsyncTest.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace Lumivast::Common::Sqlite::Tests {

using namespace Database;
using Lumivast::Testing::WaitFor;

namespace {

//! Two connections to one file, as the application and a synchronisation run hold them: the
//! fixture's (the one that holds the lock in these tests, used from the test's thread) and
//! Other, whose statements run on its own executor thread.
class SQLiteConnectionLockWaitTest : public SqliteTest
{
protected:
    void SetUp() override
    {
        SqliteTest::SetUp();
        Connection->Lock()->Execute(QStringLiteral("pragma journal_mode = wal"));
        Connection->Lock()->Execute(QStringLiteral("create table log (n integer primary key, who text)"));
        Other = std::make_shared<SQLiteConnectionWithLock>(DatabasePath());
        Waiters = detail::LockWaiters::ForFile(QFileInfo(DatabasePath()).canonicalFilePath());
    }

    //! Other's insert of `who`, on its executor.
    [[nodiscard]] QCoro::Task<int> OtherWrites(const QString& who) const
    {
        return Other->RunLockedAsync([who](SQLiteConnection& connection) {
            return connection.Execute(QStringLiteral("insert into log (who) values (?)"), {who});
        });
    }

    //! Waits until a statement of another connection waits for the lock.
    void UntilSomeoneWaits() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Waiters->AnyWaiting()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no statement waited for the lock";
            std::this_thread::yield();
        }
    }

    //! Who wrote, in the order of the writes.
    [[nodiscard]] std::string Log() const
    {
        return Connection->Lock()
            ->ExecuteScalar<QString>(QStringLiteral("select group_concat(who, ',') from (select who from log order by n)"))
            .toStdString();
    }

    std::shared_ptr<SQLiteConnectionWithLock> Other;
    std::shared_ptr<detail::LockWaiters> Waiters;
};

//! A way to write one statement inside a transaction of its own.
struct Beginning
{
    const char* Name;
    std::function<void(SQLiteConnection&, const QString&)> WriteInTransaction;
};

} // namespace

// A connection that writes transaction after transaction (a large download) lets go of the lock
// for microseconds only between two of them; a write of another connection that waits for the
// lock must get it in that gap instead of sleeping through it until its busy timeout runs out.
TEST_F(SQLiteConnectionLockWaitTest, AWaitingWriteHasTheLockBeforeTheHoldersNextTransaction)
{
    // Set through the pragma, as the pragma tables do: it must keep the connection's own wait.
    Connection->Lock()->Execute(QStringLiteral("pragma busy_timeout = 20000"));
    Other->Lock()->Execute(QStringLiteral("pragma busy_timeout = 20000"));

    const std::vector<Beginning> beginnings = {
        {"BeginTransaction",
         [](SQLiteConnection& connection, const QString& statement) {
             connection.BeginTransaction();
             connection.Execute(statement);
             connection.Commit();
         }},
        {"Savepoint",
         [](SQLiteConnection& connection, const QString& statement) {
             const QString savepoint = connection.SaveTransactionPoint();
             connection.Execute(statement);
             connection.Release(savepoint);
         }},
    };
    for (const Beginning& beginning : beginnings) {
        SCOPED_TRACE(beginning.Name);
        Connection->Lock()->Execute(QStringLiteral("delete from log"));
        std::optional<QCoro::Task<int>> waiting;
        {
            const auto holder = Connection->Lock();
            holder->BeginTransaction();
            holder->Execute(QStringLiteral("insert into log (who) values ('first')"));
            waiting.emplace(OtherWrites(QStringLiteral("waiting")));
            UntilSomeoneWaits();
            holder->Commit();
            // The next transaction, begun at once, as a download's next page is.
            beginning.WriteInTransaction(*holder, QStringLiteral("insert into log (who) values ('next')"));
        }
        EXPECT_EQ(WaitFor(std::move(*waiting)), 1);
        EXPECT_EQ(Log(), "first,waiting,next");
        EXPECT_FALSE(Waiters->AnyWaiting());
    }
}

// A write that gives up waiting fails with "busy" and no longer counts as waiting, so the
// holder's next transaction does not wait for it.
TEST_F(SQLiteConnectionLockWaitTest, AWriteThatGivesUpFailsBusyAndNoLongerWaits)
{
    Other->Lock()->SetBusyTimeout(std::chrono::milliseconds(30));
    {
        const auto holder = Connection->Lock();
        holder->BeginTransaction();
        holder->Execute(QStringLiteral("insert into log (who) values ('holder')"));
        try {
            (void)WaitFor(OtherWrites(QStringLiteral("gave up")));
            ADD_FAILURE() << "the write did not wait for the lock";
        } catch (const SQLiteException& error) {
            EXPECT_EQ(error.Result(), SQLiteException::Busy);
        }
        EXPECT_FALSE(Waiters->AnyWaiting());
        holder->Commit();
    }
    EXPECT_EQ(Log(), "holder");

    // No wait at all: the write fails at once.
    Other->Lock()->SetBusyTimeout(std::chrono::milliseconds(0));
    const auto holder = Connection->Lock();
    holder->BeginTransaction();
    EXPECT_THROW((void)WaitFor(OtherWrites(QStringLiteral("at once"))), SQLiteException);
    EXPECT_FALSE(Waiters->AnyWaiting());
    holder->Rollback();
}

// The connection answers SQLite's busy_timeout pragma itself, reading and setting the wait that
// BusyTimeout() reports; any spelling SQLite accepts.
TEST_F(SQLiteConnectionLockWaitTest, TheBusyTimeoutPragmaReadsAndSetsTheConnectionsWait)
{
    struct Case
    {
        const char* Statement;
        int Answer;
    };
    const Case cases[] = {
        {"pragma busy_timeout = 250", 250},
        {"pragma busy_timeout", 250},
        {"  PRAGMA main.BUSY_TIMEOUT(40);", 40},
        {"Pragma Busy_Timeout = -5", 0},
        {"pragma busy_timeout=1000", 1000},
    };
    const auto locked = Connection->Lock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Statement);
        EXPECT_EQ(locked->ExecuteScalar<int>(QString::fromLatin1(c.Statement)), c.Answer);
        EXPECT_EQ(locked->BusyTimeout(), std::chrono::milliseconds(c.Answer));
    }
    // Other pragmas are SQLite's own.
    EXPECT_EQ(locked->ExecuteScalar<QString>(QStringLiteral("pragma journal_mode")), QStringLiteral("wal"));
}

} // namespace Lumivast::Common::Sqlite::Tests

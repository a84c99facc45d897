#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"

#include "../TestRecords.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <type_traits>
#include <vector>

namespace Lumivast::Common::Sqlite::Tests {

using namespace Database;
using Lumivast::Testing::WaitFor;

// The mapper of a shared connection is reachable only under its lock.
template <typename C>
concept RunsStatementsItself = requires(C& c) { c.Execute(QString()); };
template <typename C>
concept HandsOutItsHandle = requires(C& c) { c.Handle(); };
template <typename C>
concept RunsStatementsUnderItsLock = requires(C& c) { c.Lock()->Execute(QString()); };
static_assert(!std::is_convertible_v<SQLiteConnectionWithLock*, SQLiteConnection*>);
static_assert(!RunsStatementsItself<SQLiteConnectionWithLock> && RunsStatementsItself<SQLiteConnection>);
static_assert(!HandsOutItsHandle<SQLiteConnectionWithLock>);
static_assert(RunsStatementsUnderItsLock<SQLiteConnectionWithLock>);

using SQLiteConnectionWithLockTest = SqliteTest;

// A synchronous close waits for the jobs queued before it, and runs on the executor, never on
// the caller's thread: the caller stays a stranger to the executor afterwards.
TEST_F(SQLiteConnectionWithLockTest, CloseRunsBehindTheQueuedJobsOnTheExecutor)
{
    WaitFor(Async->CreateTableAsync<Mould>());
    std::vector<QCoro::Task<int>> writes;
    for (int i = 0; i < 20; ++i)
        writes.push_back(Async->InsertAsync(MakeMould(QString::number(i), i)));
    Connection->Close();
    EXPECT_FALSE(Connection->IsOpen());
    EXPECT_FALSE(Connection->IsExecutorThread());
    for (QCoro::Task<int>& write : writes)
        EXPECT_EQ(WaitFor(std::move(write)), 1);
}

TEST_F(SQLiteConnectionWithLockTest, CloseWhileHoldingTheLockIsRefused)
{
    {
        const SQLiteConnectionWithLock::LockHandle lock = Connection->Lock();
        EXPECT_THROW(Connection->Close(), System::InvalidOperationException);
        EXPECT_TRUE(lock->IsOpen());
    }
    Connection->Close();
    EXPECT_FALSE(Connection->IsOpen());
}

TEST_F(SQLiteConnectionWithLockTest, AReleasedHandleGivesNoAccess)
{
    SQLiteConnectionWithLock::LockHandle lock = Connection->Lock();
    EXPECT_TRUE(lock.IsHeld());
    lock.Dispose();
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_THROW((void)lock->IsOpen(), System::InvalidOperationException);
    // The lock is free again for another thread.
    std::async(std::launch::async, [this]() { (void)Connection->Lock(); }).get();
}

TEST_F(SQLiteConnectionWithLockTest, TheExecutorIsKnownBeforeAnyJobRan)
{
    EXPECT_FALSE(Connection->IsExecutorThread());
    EXPECT_TRUE(WaitFor(Connection->RunLockedAsync([this](SQLiteConnection&) { return Connection->IsExecutorThread(); })));
}

// When one of its own jobs drops the last reference, the jobs queued behind it still run against
// a live database, which is closed after the last of them.
TEST_F(SQLiteConnectionWithLockTest, JobsQueuedBehindTheLastReferenceStillRun)
{
    Async.reset();
    std::promise<void> released;
    std::shared_future<void> gate = released.get_future().share();
    auto result = std::make_shared<std::promise<int>>();
    std::future<int> answer = result->get_future();
    Connection->PostLocked([keep = Connection, gate](SQLiteConnection&) { gate.wait(); });
    Connection->PostLocked([result](SQLiteConnection& connection) {
        result->set_value(connection.ExecuteScalar<int>(QStringLiteral("select 41 + 1")));
    });
    std::weak_ptr<SQLiteConnectionWithLock> watch = Connection;
    Connection.reset();
    released.set_value();
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(answer.get(), 42);
    EXPECT_TRUE(watch.expired());
}

// IsOpen may be asked from any thread while the executor closes the database.
TEST_F(SQLiteConnectionWithLockTest, IsOpenIsSafeWhileClosing)
{
    std::atomic<bool> stop{false};
    std::thread reader([&]() {
        while (!stop.load())
            (void)Connection->IsOpen();
    });
    WaitFor(Connection->CloseAsync());
    stop.store(true);
    reader.join();
    EXPECT_FALSE(Connection->IsOpen());
}

} // namespace Lumivast::Common::Sqlite::Tests

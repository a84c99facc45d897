/*
 * Exercises the coroutine interface of the SQLite connection against a real database file. The
 * fixture's Async and Connection work on the same underlying connection, so rows and transactions
 * made through one are visible through the other; Wait runs a task to its end and passes its
 * result or failure to the test. The tests go from single record operations and error translation
 * through table creation, transactions and queries to closing. Several of them build on counts
 * left by their earlier steps, so the order of statements within a test matters.
 */
#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common.Sqlite/Exceptions/DiskFullException.h"
#include "Lumivast.Common.Sqlite/Exceptions/UniqueConstraintViolationException.h"

#include "../TestRecords.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/InterleavedWrite.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace Lumivast::Common::Sqlite::Tests {

using namespace Database;
using Lumivast::Testing::EventLoopTicker;
using Lumivast::Testing::WaitFor;

class SQLiteAsyncConnectionTest : public SqliteTest
{
protected:
    // Takes the task by value because QCoro tasks can only be moved; a task kept in a variable
    // needs std::move. A failure inside the task is thrown here, which is what lets EXPECT_THROW
    // wrap a Wait.
    template <typename T>
    T Wait(QCoro::Task<T> task)
    {
        return WaitFor(std::move(task));
    }
};

TEST_F(SQLiteAsyncConnectionTest, RecordOperations)
{
    Wait(Async->CreateTableAsync<Mould>());
    auto mould = MakeMould(QStringLiteral("A"), 1);
    EXPECT_EQ(Wait(Async->InsertAsync(mould)), 1);
    EXPECT_EQ(Wait(Async->FindAsync<Mould>(mould->Id))->Name, QStringLiteral("A"));
    // For an unknown key Find answers null, while Get below throws.
    EXPECT_EQ(Wait(Async->FindAsync<Mould>(QUuid::createUuid())), nullptr);
    EXPECT_THROW((void)Wait(Async->GetAsync<Mould>(QUuid::createUuid())), System::InvalidOperationException);

    mould->Name = QStringLiteral("B");
    EXPECT_EQ(Wait(Async->UpdateAsync(mould)), 1);
    mould->Name = QStringLiteral("C");
    // The Id is unchanged, so this replaces the row instead of adding one: the name goes from A to
    // B to C and the count below stays 1.
    EXPECT_EQ(Wait(Async->InsertOrReplaceAsync(mould)), 1);
    EXPECT_EQ(Wait(Async->GetAsync<Mould>(SqlCondition{QStringLiteral("\"Name\" = ?"), {QStringLiteral("C")}}))->Id,
              mould->Id);
    EXPECT_EQ(Wait(Async->FindAsync<Mould>(SqlCondition{QStringLiteral("\"Name\" = ?"), {QStringLiteral("A")}})),
              nullptr);
    EXPECT_EQ(Wait(Async->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from moulds"))), 1);
    // With no row to read, a scalar is the type's default value: 0 for int, a null string for
    // QString.
    EXPECT_EQ(Wait(Async->ExecuteScalarAsync<int>(QStringLiteral("select Version from moulds where 0"))), 0);
    EXPECT_TRUE(Wait(Async->ExecuteScalarAsync<QString>(QStringLiteral("select Name from moulds where 0"))).isNull());
    EXPECT_EQ(Wait(Async->QueryAsync<Mould>(QStringLiteral("select * from moulds where \"Order\" = ?"), {1})).size(), 1u);
    EXPECT_EQ(Wait(Async->DeleteAsync(mould)), 1);
    // The only row went with the delete above, so the statement succeeds with 0 rows changed.
    EXPECT_EQ(Wait(Async->ExecuteAsync(QStringLiteral("delete from moulds"))), 0);

    // The type-erased forms, for callers that know the type only at run time.
    const auto map = Async->GetMapping<Mould>();
    // A void pointer carries no type, so the mapping passed along must be that of the record it
    // points to.
    EXPECT_EQ(Wait(Async->InsertAsync(std::static_pointer_cast<void>(MakeMould(QStringLiteral("D"), 4)), map)), 1);
    EXPECT_EQ(Wait(Async->ExecuteScalarAsync<QString>(QStringLiteral("select Name from moulds"))), QStringLiteral("D"));
}

// Record writes report constraint failures and a full disk as the repositories do; other
// statements pass SQLite's error on.
TEST_F(SQLiteAsyncConnectionTest, WriteFailuresAreTranslated)
{
    Wait(Async->CreateTableAsync<Mould>());
    auto mould = MakeMould(QStringLiteral("A"), 1);
    Wait(Async->InsertAsync(mould));
    // Expects the translated exception and, inside it, SQLite's own constraint error. FAIL() only
    // returns from this lambda, so the test goes on with its next check.
    const auto expectConstraint = [](auto&& run) {
        try {
            run();
            FAIL() << "no failure";
        } catch (const Exceptions::UniqueConstraintViolationException& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Unable to insert an entity, constraints failed!"));
            try {
                std::rethrow_exception(error.InnerException());
            } catch (const SQLiteException& inner) {
                EXPECT_EQ(inner.Result(), SQLiteException::Constraint);
            }
        }
    };
    expectConstraint([&] { (void)Wait(Async->InsertAsync(mould)); });
    // The first record is new and the second repeats a stored Id. The count of 1 afterwards shows
    // that the new record was rolled back with the failing one.
    expectConstraint([&] { (void)Wait(Async->InsertAllAsync(std::vector{MakeMould(QStringLiteral("B"), 2), mould})); });
    EXPECT_EQ(Wait(Async->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from moulds"))), 1);
    EXPECT_THROW((void)Wait(Async->ExecuteAsync(QStringLiteral("insert into moulds (Id) values (?)"), {mould->Id})),
                 SQLiteException);

    // A full disk: the file may not grow past its current size.
    Wait(Async->CreateTableAsync<AllTypes>());
    // Read after the table is created, since creating it may itself need pages that the limit set
    // next would refuse.
    const int pages = Wait(Async->ExecuteScalarAsync<int>(QStringLiteral("pragma page_count")));
    Wait(Async->ExecuteScalarAsync<int>(QStringLiteral("pragma max_page_count = %1").arg(pages)));
    auto big = std::make_shared<AllTypes>();
    // A fresh Id keeps a constraint failure from being met instead of the full disk.
    big->Id = QUuid::createUuid();
    big->Text = QStringLiteral("t");
    // 262144 bytes are more than even SQLite's largest page of 65536 holds, so the row needs
    // further pages and runs into the limit.
    big->Bytes = QByteArray(256 * 1024, 'x');
    try {
        (void)Wait(Async->InsertAsync(big));
        FAIL() << "the insert did not fill the disk";
    } catch (const Exceptions::DiskFullException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("A sqlite operation failed because the disk is full!"));
    }
    EXPECT_EQ(Wait(Async->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from AllTypes"))), 0);
}

TEST_F(SQLiteAsyncConnectionTest, CreateTables)
{
    // Records from here on, to show that an empty list of types sends no statement at all.
    StatementRecorder recorder(Connection->Lock()->Handle());
    EXPECT_TRUE(Wait(Async->CreateTablesAsync(CreateFlag::None, {})).Results.empty());
    EXPECT_TRUE(recorder.Statements().empty());

    EXPECT_FALSE(Async->TableExists<Mould>());
    // A type listed twice keeps its later result: created, then migrated.
    const CreateTablesResult result =
        Wait(Async->CreateTablesAsync(CreateFlag::None, {RecordType::Of<Mould>(), RecordType::Of<LogRow>(),
                                                         RecordType::Of<Mould>()}));
    // Three types were passed but the results are keyed by type, so the repeated one takes a
    // single entry.
    ASSERT_EQ(result.Results.size(), 2u);
    EXPECT_EQ(result.Results.at(RecordType::Of<Mould>()), CreateTableResult::Migrated);
    EXPECT_EQ(result.Results.at(RecordType::Of<LogRow>()), CreateTableResult::Created);
    // Looked up by the annotated table name, not the class name.
    EXPECT_TRUE(Async->TableExists<Mould>());
    EXPECT_TRUE(Async->TableExists(RecordType::Of<LogRow>()));
    EXPECT_FALSE(Async->TableExists<Loose>());

    EXPECT_EQ(Wait(Async->CreateTablesAsync<Loose, Triple>()).Results.size(), 2u);
    EXPECT_TRUE(Async->TableExists<Triple>());
    Wait(Async->DropTableAsync<Triple>());
    EXPECT_FALSE(Async->TableExists<Triple>());
    // The table is already gone; dropping it again is not a failure.
    EXPECT_NO_THROW((void)Wait(Async->DropTableAsync<Triple>()));
}

TEST_F(SQLiteAsyncConnectionTest, RunInTransaction)
{
    Wait(Async->CreateTableAsync<Mould>());
    // Counts on the connection the transactions use, so it also sees rows that are not committed
    // yet.
    const auto count = [&] { return Wait(Async->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from moulds"))); };

    Wait(Async->RunInTransactionAsync([](SQLiteConnection& connection) {
        EXPECT_TRUE(connection.IsInTransaction());
        connection.Insert(MakeMould(QStringLiteral("a"), 1));
    }));
    EXPECT_EQ(count(), 1);

    // A failing action rolls back and fails with its own failure.
    EXPECT_THROW(Wait(Async->RunInTransactionAsync([](SQLiteConnection& connection) {
                     // Inserted before the throw so that there is something to roll back; the
                     // count must stay 1.
                     connection.Insert(MakeMould(QStringLiteral("b"), 2));
                     throw System::FormatException(QStringLiteral("bad"));
                 })),
                 System::FormatException);
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(Connection->Lock()->IsInTransaction());

    // A begin that fails (a transaction is already open) rolls nothing back.
    {
        // Held across both calls so that no queued statement gets between the begin and the
        // insert; locking again on the same thread is allowed. The block ends before the next Wait
        // because that work runs on another thread and needs the lock.
        auto lock = Connection->Lock();
        Connection->Lock()->BeginTransaction();
        Connection->Lock()->Insert(MakeMould(QStringLiteral("c"), 3));
    }
    bool ran = false;
    EXPECT_THROW(Wait(Async->RunInTransactionAsync([&ran](SQLiteConnection&) { ran = true; })),
                 System::InvalidOperationException);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(Connection->Lock()->IsInTransaction());
    // Row "a" and the still uncommitted "c": the refused begin left the open transaction and its
    // insert alone.
    EXPECT_EQ(count(), 2);
    // Ends the transaction opened by hand above, so that the next one can begin.
    Wait(Async->ExecuteAsync(QStringLiteral("commit")));
    EXPECT_EQ(count(), 2);

    // The older form hands the action this connection; it may only use it synchronously.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Wait(Async->RunInTransactionAsync([](SQLiteAsyncConnection& async) {
        async.GetConnection()->Lock()->Insert(MakeMould(QStringLiteral("d"), 4));
    }));
#pragma GCC diagnostic pop
    EXPECT_EQ(count(), 3);
}

// Begun deferred, a transaction read a snapshot in the write-ahead log, and its first write after
// another connection's commit was refused at once (busy, the snapshot stale), with no wait. It
// takes the write lock when it begins: the other connection's write waits for it instead.
TEST_F(SQLiteAsyncConnectionTest, ATransactionThatReadsThenWritesMakesAnotherConnectionsWriteWait)
{
    Wait(Async->CreateTableAsync<Mould>());
    // In write-ahead mode a reader does not keep a writer out, so only a write lock taken at the
    // begin can make the other connection wait.
    Connection->Lock()->Execute(QStringLiteral("pragma journal_mode = wal"));
    auto other = std::make_shared<SQLiteConnectionWithLock>(DatabasePath());
    Lumivast::Testing::InterleavedWrite write(other);
    Wait(Async->RunInTransactionAsync([&write](SQLiteConnection& connection) {
        // The read comes before the other connection's write on purpose: it is the read that would
        // fix a snapshot in a deferred transaction.
        EXPECT_EQ(connection.ExecuteScalar<int>(QStringLiteral("select count(*) from moulds")), 0);
        EXPECT_TRUE(write.Start([](SQLiteConnection& theirs) { theirs.Insert(MakeMould(QStringLiteral("theirs"), 2)); }))
            << "the other connection wrote while the transaction was open";
        connection.Insert(MakeMould(QStringLiteral("mine"), 1));
    }));
    // Called only after the transaction has committed, since the other write cannot finish before
    // that.
    write.End();
    // The rowid order is the order of insertion, so "mine" first means that the other write came
    // after the commit.
    EXPECT_EQ(Wait(Async->ExecuteScalarAsync<QString>(QStringLiteral("select group_concat(Name) from (select Name from moulds order by rowid)"))),
              QStringLiteral("mine,theirs"));
}

// Statements from several coroutines and from a synchronous user on another thread run one at
// a time, never on the caller's thread, and the caller's event loop keeps turning meanwhile.
TEST_F(SQLiteAsyncConnectionTest, StatementsNeverInterleave)
{
    // Shared between the threads that run statements and the test's thread, hence the atomic
    // counters. CallerThread is set where the probe is built, on the test's thread. SQLite keeps
    // only a pointer to it, so no statement may call probe() once the test body has ended.
    struct Probe
    {
        std::atomic<int> Inside{0};
        std::atomic<int> Overlaps{0};
        std::atomic<int> Calls{0};
        std::atomic<int> CallerThreadCalls{0};
        Qt::HANDLE CallerThread = QThread::currentThreadId();
    } probe;
    // probe() sleeps inside the statement; a second statement entering meanwhile is an overlap.
    sqlite3_create_function(
        Connection->Lock()->Handle(), "probe", 0, SQLITE_UTF8, &probe,
        [](sqlite3_context* context, int, sqlite3_value**) {
            auto* p = static_cast<Probe*>(sqlite3_user_data(context));
            // fetch_add returns the value before the addition, so anything but 0 means that
            // another call is still inside.
            if (p->Inside.fetch_add(1) != 0)
                ++p->Overlaps;
            if (QThread::currentThreadId() == p->CallerThread)
                ++p->CallerThreadCalls;
            // Staying inside for a while gives a second statement a real chance to overlap.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++p->Calls;
            p->Inside.fetch_sub(1);
            sqlite3_result_int(context, 1);
        },
        nullptr, nullptr);

    // Three rows call probe() three times, and each call returns 1, so one statement yields 3.
    const QString statement = QStringLiteral("select sum(probe()) from (select 1 union all select 2 union all select 3)");
    EventLoopTicker ticker;
    // Kept in a variable because a coroutine lambda's captures live in the lambda object, not in
    // the coroutine; it must outlive the tasks it starts.
    const auto many = [&]() -> QCoro::Task<int> {
        int total = 0;
        for (int i = 0; i < 5; ++i)
            total += co_await Async->ExecuteScalarAsync<int>(statement);
        co_return total;
    };
    std::thread synchronousUser([&] {
        for (int i = 0; i < 5; ++i) {
            // The lock is taken a second time by the next line, on the same thread, which it
            // allows.
            auto lock = Connection->Lock();
            (void)Connection->Lock()->ExecuteScalar<int>(statement);
        }
    });
    // QCoro tasks start when they are called, so both loops are under way before either is
    // awaited.
    auto first = many();
    auto second = many();
    const auto both = [&]() -> QCoro::Task<int> { co_return co_await first + co_await second; };
    // Two coroutines of 5 statements at 3 each: 2 * 15 = 30.
    EXPECT_EQ(Wait(both()), 30);
    // Joined before the counters are read; otherwise the thread's calls might still be missing.
    synchronousUser.join();

    // 15 statements, 10 from the coroutines and 5 from the thread, with 3 calls each.
    EXPECT_EQ(probe.Calls.load(), 45);
    EXPECT_EQ(probe.Overlaps.load(), 0);
    EXPECT_EQ(probe.CallerThreadCalls.load(), 0);
    EXPECT_GT(ticker.Ticks(), 0);
}

TEST_F(SQLiteAsyncConnectionTest, TableQuery)
{
    Wait(Async->CreateTableAsync<Mould>());
    // Order rises from 1 to 5 while Version falls from 9 to 5, so sorting by Version descending
    // gives m1 to m5.
    for (int i = 1; i <= 5; ++i)
        Wait(Async->InsertAsync(MakeMould(QStringLiteral("m%1").arg(i), i, 10 - i)));

    const auto table = Async->Table<Mould>();
    // The conditions leave m2, m3 and m4, with versions 8, 7 and 6. SQL applies the offset before
    // the limit whatever the order of the calls here, so one row is skipped and two are taken: m3
    // and m4, not m3 alone.
    const auto query = table.Where(SqlCondition{QStringLiteral("\"Order\" > ?"), {1}})
                           .Where(SqlCondition{QStringLiteral("\"Name\" != ?"), {QStringLiteral("m5")}})
                           .OrderByDescending(&Mould::Version)
                           .ThenBy(QStringLiteral("Name"))
                           .Take(2)
                           .Skip(1);
    const SQLiteCommand command = query.InnerQuery().GenerateCommand(QStringLiteral("*"));
    EXPECT_EQ(command.CommandText(),
              QStringLiteral("select * from \"moulds\" where (\"Order\" > ?) and (\"Name\" != ?) order by \"Version\" "
                             "desc, \"Name\" limit 2 offset 1"));
    // The values stand in the order of their conditions, as the unnamed placeholders are bound by
    // position.
    EXPECT_EQ(command.Arguments(), (std::vector<SqlValue>{1, QStringLiteral("m5")}));
    const auto rows = Wait(query.ToListAsync());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Name, QStringLiteral("m3"));
    EXPECT_EQ(rows[1]->Name, QStringLiteral("m4"));

    // SQLite accepts an offset only after a limit, and a negative limit means none. The query is
    // built from the plain table, which the calls above left unchanged.
    EXPECT_EQ(table.Skip(20).InnerQuery().GenerateCommand(QStringLiteral("*")).CommandText(),
              QStringLiteral("select * from \"moulds\" limit -1  offset 20"));
    // The single count row is not cut by a limit; an offset skips it.
    EXPECT_EQ(Wait(table.Take(2).CountAsync()), 5);
    EXPECT_EQ(Wait(table.Skip(1).CountAsync()), 0);
    EXPECT_EQ(Wait(table.CountAsync(SqlCondition{QStringLiteral("\"Order\" <= ?"), {2}})), 2);
    EXPECT_EQ(Wait(table.OrderBy(&Mould::Order).FirstAsync())->Name, QStringLiteral("m1"));
    EXPECT_EQ(Wait(table.OrderBy(&Mould::Order).ElementAtAsync(3))->Name, QStringLiteral("m4"));
    // The index counts from 0, so with five rows 4 is the last valid one.
    EXPECT_THROW((void)Wait(table.ElementAtAsync(5)), System::InvalidOperationException);
    EXPECT_EQ(Wait(table.FirstOrDefaultAsync(SqlCondition{QStringLiteral("0"), {}})), nullptr);
    // Thrown while the query is put together, with no task to wait for.
    EXPECT_THROW((void)table.OrderBy(QStringLiteral("NoSuchColumn")), System::ArgumentException);

    // A late condition reads its value when the statement is built, not when it is added.
    int minimum = 1;
    // Holds a reference to minimum, which must therefore live as long as the query is used. With 4
    // the rows m4 and m5 match; the earlier value 1 would have matched five.
    const auto late = table.Where([&minimum]() { return SqlCondition{QStringLiteral("\"Order\" >= ?"), {minimum}}; });
    minimum = 4;
    EXPECT_EQ(Wait(late.CountAsync()), 2);

    // Deleting needs a condition; one that always holds deletes every row.
    EXPECT_THROW((void)Wait(table.DeleteAsync()), System::InvalidOperationException);
    // A limited delete is refused even with a condition, and removes nothing: the two deletes
    // below still find 1 + 4 rows.
    EXPECT_THROW((void)Wait(table.Take(1).DeleteAsync(SqlCondition{QStringLiteral("1"), {}})),
                 System::NotSupportedException);
    EXPECT_EQ(Wait(table.DeleteAsync(SqlCondition{QStringLiteral("\"Order\" = ?"), {3}})), 1);
    EXPECT_EQ(Wait(table.DeleteAsync(SqlCondition{QStringLiteral("?"), {1}})), 4);
    EXPECT_EQ(Wait(table.CountAsync()), 0);
}

TEST_F(SQLiteAsyncConnectionTest, ClosesAfterQueuedJobs)
{
    Wait(Async->CreateTableAsync<Mould>());
    // Only defined here; it starts when it is called, after the close.
    auto inserts = [&]() -> QCoro::Task<int> {
        int total = 0;
        for (int i = 0; i < 20; ++i)
            total += co_await Async->InsertAsync(MakeMould(QStringLiteral("m"), i));
        co_return total;
    };
    // Not awaited yet: the insert is queued first and the close behind it, and the insert must
    // still complete with both rows.
    auto queued = Async->InsertAllAsync(std::vector{MakeMould(QStringLiteral("x"), 1), MakeMould(QStringLiteral("y"), 2)});
    auto closing = Connection->CloseAsync();
    EXPECT_EQ(Wait(std::move(queued)), 2);
    Wait(std::move(closing));
    EXPECT_FALSE(Connection->IsOpen());
    // The first insert already throws, so none of the 20 rows is written and the reopened file
    // holds just the two queued ones.
    EXPECT_THROW((void)Wait(inserts()), System::ObjectDisposedException);

    // Reopened, the file holds what was written before the close.
    auto reopened = std::make_shared<SQLiteAsyncConnectionExt>(std::make_shared<SQLiteConnectionWithLock>(DatabasePath()));
    EXPECT_EQ(Wait(reopened->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from moulds"))), 2);
    reopened->SynchronousConnection()->Close();
    EXPECT_FALSE(reopened->SynchronousConnection()->IsOpen());

    EXPECT_THROW(SQLiteAsyncConnectionExt(nullptr), System::ArgumentNullException);
}

} // namespace Lumivast::Common::Sqlite::Tests

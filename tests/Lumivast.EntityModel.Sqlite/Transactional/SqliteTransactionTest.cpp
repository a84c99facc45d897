/*
 * Tests the life of a transaction from SqliteTransactionable: begin takes the transactionable's
 * lock and sends "begin immediate", and the end sends "commit" or "rollback" and frees the lock
 * for the next begin. The tests drive this path through normal endings, destruction, cancellation,
 * failed begins and failed commits, and compare the recorded statements with the committed rows.
 * Many finish with one more begin under a five-second limit, since a lock that was not given back
 * would show itself as an endless wait.
 */
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteTransaction.h"
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteTransactionable.h"

#include "Lumivast.Common.Sqlite/Configurations/DatabaseConfiguration.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common.Sqlite/Services/DatabaseConnectionService.h"
#include "Lumivast.EntityModel/Transactional/TransactionCompletedException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include "TransactionTestSupport.h"

#include <functional>
#include <stop_token>

namespace Lumivast::EntityModel::Sqlite::Transactional::Tests {

using Common::Sqlite::Database::SQLiteException;
using Common::System::InvalidOperationException;
using Common::System::OperationCanceledException;

// Runs each way of ending against the same single insert. The row must be committed or gone as the
// ending says, and one begin must be matched by one ending statement.
TEST_F(TransactionTest, EachEndingSendsItsStatementOnce)
{
    struct Case
    {
        const char* name;
        std::function<void(std::unique_ptr<ITransaction>&)> end;
        QStringList statements;
        QStringList committed;
    };
    const QStringList committed = {QStringLiteral("begin immediate"), QStringLiteral("commit")};
    const QStringList rolledBack = {QStringLiteral("begin immediate"), QStringLiteral("rollback")};
    const std::vector<Case> cases = {
        {"commit, then dispose",
         [](auto& t) {
             WaitFor(t->Commit());
             // Disposing after a commit sends nothing more, which is why this case expects the
             // same two statements as a single commit.
             WaitFor(t->Dispose());
         },
         committed, {QStringLiteral("row")}},
        {"rollback", [](auto& t) { WaitFor(t->Rollback()); }, rolledBack, {}},
        {"dispose rolls back by default", [](auto& t) { WaitFor(t->Dispose()); }, rolledBack, {}},
        {"dispose with behaviour commit",
         [](auto& t) {
             // The behaviour is read when the transaction ends, so it can be changed at any time
             // while it is open.
             t->SetBehaviour(TransactionDisposeBehaviour::Commit);
             WaitFor(t->Dispose());
         },
         committed, {QStringLiteral("row")}},
        {"destroyed while open rolls back", [](auto& t) { t.reset(); }, rolledBack, {}},
        {"destroyed while open with behaviour commit",
         [](auto& t) {
             t->SetBehaviour(TransactionDisposeBehaviour::Commit);
             t.reset();
         },
         committed, {QStringLiteral("row")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)WaitFor(Connection->ExecuteAsync(QStringLiteral("delete from items")));
        // Starts the record afresh, so that the lists compared below hold the statements of this
        // case alone.
        Recorder->Clear();
        auto transaction = WaitFor(Transactionable->BeginTransactionAsync());
        EXPECT_EQ(transaction->Behaviour(), TransactionDisposeBehaviour::Rollback);
        Insert(QStringLiteral("row"));
        c.end(transaction);
        WaitForQueuedJobs(); // a destroyed transaction ends in a job of its own
        EXPECT_EQ(TransactionStatements(), c.statements);
        EXPECT_EQ(CommittedNames(), c.committed);
        EXPECT_FALSE(InTransaction());
        // The transactionable's lock is free again.
        auto next = WaitFor(Transactionable->BeginTransactionAsync(), std::chrono::seconds(5));
        // Waited for here, so that its rollback is recorded before the next case clears the
        // recorder and not after.
        WaitFor(next->Rollback());
    }
}

// A write queued inside the transaction but not yet run when the transaction is destroyed lands
// inside it and is rolled back with it, never run afterwards in autocommit. The transactionable
// stays locked until the end has run.
TEST_F(TransactionTest, AWriteQueuedBeforeTheDestroyedTransactionEndsInsideIt)
{
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        Recorder->Clear();
        auto transaction = WaitFor(Transactionable->BeginTransactionAsync());
        HoldTheExecutor();
        QCoro::Task<int> write = Connection->ExecuteAsync(QStringLiteral("insert into items (Name) values ('late')"));
        // Queues the rollback behind the held insert. The begin on the next line finds the lock
        // still taken and has to wait for that rollback.
        transaction.reset();
        QCoro::Task<std::unique_ptr<ITransaction>> next = Transactionable->BeginTransactionAsync();
        // The insert itself succeeds and reports one row; only the rollback after it takes the row
        // away.
        EXPECT_EQ(WaitFor(std::move(write)), 1);
        WaitFor(WaitFor(std::move(next))->Rollback());
        EXPECT_TRUE(CommittedNames().isEmpty());
        // The second begin comes after the first rollback. Had the lock been freed at the reset,
        // it could have been sent while the first transaction was still open.
        EXPECT_EQ(TransactionStatements(), (QStringList{QStringLiteral("begin immediate"), QStringLiteral("rollback"),
                                                        QStringLiteral("begin immediate"), QStringLiteral("rollback")}));
    }
}

TEST_F(TransactionTest, ASecondCompletionIsRefused)
{
    auto transaction = WaitFor(Transactionable->BeginTransactionAsync());
    WaitFor(transaction->Commit());
    // Goes through pointers to members so that both endings meet the same check: each must throw
    // once the transaction is committed.
    for (auto end : {&ITransaction::Commit, &ITransaction::Rollback}) {
        try {
            WaitFor(((*transaction).*end)());
            // FAIL returns from the test and throws nothing, so the handler below cannot mistake
            // it for the expected exception.
            FAIL();
        } catch (const EntityModel::Transactional::TransactionCompletedException& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("This SqliteTransaction has already been completed"));
        }
    }
    // The refused calls have added no statement; they are turned away before anything reaches
    // SQLite.
    EXPECT_EQ(TransactionStatements(), (QStringList{QStringLiteral("begin immediate"), QStringLiteral("commit")}));
}

TEST_F(TransactionTest, TransactionsOfOneTransactionableRunOneAfterAnother)
{
    QStringList log;
    // Captures nothing and takes all it needs as parameters, which live in the coroutine's frame
    // across its suspensions. The name is held by value, while the transactionable and the log are
    // references and must outlive both tasks.
    auto work = [](SqliteTransactionable& transactionable, QStringList& log, QString name) -> QCoro::Task<> {
        QCoro::Task<std::unique_ptr<ITransaction>> begin = transactionable.BeginTransactionAsync();
        std::unique_ptr<ITransaction> transaction = co_await std::move(begin);
        log.append(name + QStringLiteral(" begun"));
        // Gives the other task time to run while this transaction is open. Without the lock,
        // "second begun" could then appear before "first committing".
        QCoro::Task<> pause = Common::Threading::Delay(std::chrono::milliseconds(20));
        co_await std::move(pause);
        log.append(name + QStringLiteral(" committing"));
        QCoro::Task<> commit = transaction->Commit();
        co_await std::move(commit);
    };
    // A QCoro task runs at once up to its first suspension, so both begins are asked for before
    // either is waited for, and the first gets the lock.
    QCoro::Task<> first = work(*Transactionable, log, QStringLiteral("first"));
    QCoro::Task<> second = work(*Transactionable, log, QStringLiteral("second"));
    WaitFor(std::move(first));
    WaitFor(std::move(second));
    EXPECT_EQ(log, (QStringList{QStringLiteral("first begun"), QStringLiteral("first committing"),
                                QStringLiteral("second begun"), QStringLiteral("second committing")}));

    // The waiting begin is released by the end of the transaction it waits for, not before.
    auto holder = WaitFor(Transactionable->BeginTransactionAsync());
    QCoro::Task<std::unique_ptr<ITransaction>> waiting = Transactionable->BeginTransactionAsync();
    LetTheLoopRun();
    // The loop has run, so a begin that did not wait for the lock would have had its chance to
    // finish.
    EXPECT_FALSE(waiting.isReady());
    WaitFor(holder->Rollback());
    auto next = WaitFor(std::move(waiting));
    WaitFor(next->Commit());
}

// Stops a begin at three moments: before the call, while it waits for the lock, and after the lock
// has been granted to it. None may send a statement or keep the lock.
TEST_F(TransactionTest, CancellationLeavesTheLockFree)
{
    // Stopped before the call: refused at once, nothing sent.
    std::stop_source early;
    early.request_stop();
    EXPECT_THROW((void)WaitFor(Transactionable->BeginTransactionAsync(early.get_token())), OperationCanceledException);

    // Stopped while waiting.
    auto holder = WaitFor(Transactionable->BeginTransactionAsync());
    std::stop_source waiting;
    QCoro::Task<std::unique_ptr<ITransaction>> cancelled = Transactionable->BeginTransactionAsync(waiting.get_token());
    LetTheLoopRun();
    // The holder still has the lock here, so the begin can finish only through the stop.
    waiting.request_stop();
    EXPECT_THROW((void)WaitFor(std::move(cancelled)), OperationCanceledException);

    // Stopped after the lock was handed over but before the waiter ran: it gives the lock back.
    std::stop_source late;
    QCoro::Task<std::unique_ptr<ITransaction>> granted = Transactionable->BeginTransactionAsync(late.get_token());
    LetTheLoopRun();
    holder.reset(); // queues the end of the transaction, which hands the lock to the waiter
    // Once the queued end has run the lock belongs to the waiter, whose coroutine has not yet gone
    // on. The stop on the next line therefore comes after the grant.
    WaitForQueuedJobs();
    late.request_stop();
    EXPECT_THROW((void)WaitFor(std::move(granted)), OperationCanceledException);

    // This one pair belongs to the holder. The three stopped begins have left no trace.
    EXPECT_EQ(TransactionStatements(), (QStringList{QStringLiteral("begin immediate"), QStringLiteral("rollback")}));
    auto next = WaitFor(Transactionable->BeginTransactionAsync(), std::chrono::seconds(5));
    WaitFor(next->Commit());
}

// A begin can fail after its lock is taken. The lock must then be free again, or one failure would
// block the transactionable for good.
TEST_F(TransactionTest, AFailedBeginGivesTheLockBack)
{
    // SQLite refuses "begin" while a transaction of another transactionable is open.
    SqliteTransactionable other(Connection);
    auto open = WaitFor(other.BeginTransactionAsync());
    // The second attempt is the real check: if the first had kept the lock, this one would run
    // into the time limit and not into SQLite's refusal.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THROW((void)WaitFor(Transactionable->BeginTransactionAsync(), std::chrono::seconds(5)), SQLiteException);
    WaitFor(open->Commit());
    WaitFor(WaitFor(Transactionable->BeginTransactionAsync(), std::chrono::seconds(5))->Commit());

    // No connection under the label.
    auto service = std::make_shared<Common::Sqlite::Services::DatabaseConnectionService>(
        std::make_shared<Common::Sqlite::Configurations::DatabaseConfiguration>(Folder.FolderPath()));
    // Building it under an unknown label is no error. The connection is looked up at each begin,
    // so the same object works below once the label has been set up.
    SqliteTransactionable byLabel(service, QStringLiteral("later"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            (void)WaitFor(byLabel.BeginTransactionAsync(), std::chrono::seconds(5));
            FAIL();
        } catch (const InvalidOperationException& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("There is no connection with label later"));
        }
    }
    (void)service->SetupConnection(QStringLiteral("later"));
    WaitFor(WaitFor(byLabel.BeginTransactionAsync(), std::chrono::seconds(5))->Commit());

    try {
        (void)Transactionable->BeginTransaction();
        // The synchronous begin is refused in every state, even with the lock free as it is here.
        FAIL();
    } catch (const InvalidOperationException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Use BeginTransactionAsync. Synchronous Method is no longer supported "
                                                  "and will be removed in future releases."));
    }
}

// Needs two connections to one file, as the write lock in question is SQLite's own and not the
// transactionable's.
TEST_F(TransactionTest, ATransactionThatReadsThenWritesMakesAnotherConnectionsWriteWait)
{
    // Begun deferred, the transaction's first write after another connection's commit was
    // refused at once in the write-ahead log (busy, its snapshot stale). Begun immediate, it holds
    // the write lock, and the other connection's write waits for it.
    Connection->SynchronousConnection()->Lock()->Execute(QStringLiteral("pragma journal_mode = wal"));
    auto other = Folder.Open();
    Lumivast::Testing::InterleavedWrite write(other->SynchronousConnection());
    auto transaction = WaitFor(Transactionable->BeginTransactionAsync());
    // The read comes before the first write on purpose: in a deferred transaction it would fix a
    // snapshot that another connection's commit could make stale.
    EXPECT_EQ(WaitFor(Connection->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from items"))), 0);
    EXPECT_TRUE(write.Start([](Common::Sqlite::Database::SQLiteConnection& theirs) {
        theirs.Execute(QStringLiteral("insert into items (Name) values ('theirs')"));
    })) << "the other connection wrote while the transaction was open";
    Insert(QStringLiteral("mine"));
    WaitFor(transaction->Commit());
    // Ends the other connection's write, which can go through now that the commit has released the
    // write lock, before the rows are read.
    write.End();
    // "mine" stands first although the other insert was started earlier, because that one had to
    // wait for the commit.
    EXPECT_EQ(CommittedNames(), (QStringList{QStringLiteral("mine"), QStringLiteral("theirs")}));
}

TEST_F(TransactionTest, ABusyCommitIsRolledBackAndRaised)
{
    // A reader holding its shared lock keeps the writer from committing in the rollback journal.
    Connection->SynchronousConnection()->Lock()->Execute(QStringLiteral("pragma journal_mode = delete"));
    auto reader = Folder.Open();
    auto transaction = WaitFor(Transactionable->BeginTransactionAsync());
    Insert(QStringLiteral("lost"));
    // A plain begin takes no lock yet. The select on the next line takes the shared lock, and the
    // open transaction keeps it after the select is done.
    reader->SynchronousConnection()->Lock()->Execute(QStringLiteral("begin"));
    (void)reader->SynchronousConnection()->Lock()->ExecuteScalar<int>(QStringLiteral("select count(*) from items"));

    try {
        WaitFor(transaction->Commit());
        FAIL() << "the commit did not wait for the reader";
    } catch (const SQLiteException& error) {
        EXPECT_EQ(error.Result(), SQLiteException::Busy);
    }
    // Ends the reader's transaction and with it the shared lock, which would also block the commit
    // of the next transaction below.
    reader->SynchronousConnection()->Lock()->Execute(QStringLiteral("commit"));
    // SQLite leaves the transaction open after a busy commit, so the rollback has to be sent as a
    // statement of its own. The reader's begin and commit are not in this list.
    EXPECT_EQ(TransactionStatements(),
              (QStringList{QStringLiteral("begin immediate"), QStringLiteral("commit"), QStringLiteral("rollback")}));
    EXPECT_FALSE(InTransaction());
    EXPECT_TRUE(CommittedNames().isEmpty());

    auto next = WaitFor(Transactionable->BeginTransactionAsync(), std::chrono::seconds(5));
    Insert(QStringLiteral("kept"));
    WaitFor(next->Commit());
    EXPECT_EQ(CommittedNames(), QStringList{QStringLiteral("kept")});
}

// Covers a commit that fails for a reason other than a busy database; it too must end in a
// rollback and still raise the original error.
TEST_F(TransactionTest, AnyFailedCommitLeavesNoTransactionOpen)
{
    // A deferred foreign key fails the commit itself, and SQLite keeps the transaction open.
    {
        // The braces give the connection's lock back before the transaction below needs the
        // connection.
        const auto locked = Connection->SynchronousConnection()->Lock();
        locked->Execute(QStringLiteral("pragma foreign_keys = on"));
        locked->Execute(QStringLiteral("create table parents (Id integer primary key)"));
        locked->Execute(QStringLiteral("create table children (Id integer primary key, ParentId integer "
                                       "references parents(Id) deferrable initially deferred)"));
    }
    // The insert that follows names parent 99, which does not exist. Being deferred, the key is
    // checked at the commit, so the insert succeeds and the commit fails.
    auto transaction = WaitFor(Transactionable->BeginTransactionAsync());
    (void)WaitFor(Connection->ExecuteAsync(QStringLiteral("insert into children (ParentId) values (99)")));
    try {
        WaitFor(transaction->Commit());
        FAIL() << "the orphan was committed";
    } catch (const SQLiteException& error) {
        EXPECT_EQ(error.Result(), SQLiteException::Constraint);
    }
    // Rolled back: later writes outside a transaction are committed as they happen.
    EXPECT_FALSE(InTransaction());
    Insert(QStringLiteral("after"));
    EXPECT_EQ(CommittedNames(), QStringList{QStringLiteral("after")});
    // The orphan is gone as well, so "after" was not committed together with what the failed
    // transaction had written.
    EXPECT_EQ(Connection->SynchronousConnection()->Lock()->ExecuteScalar<int>(QStringLiteral("select count(*) from children")), 0);
    WaitFor(WaitFor(Transactionable->BeginTransactionAsync(), std::chrono::seconds(5))->Commit());
}

// A transaction needs both a connection and a lock it really holds; an empty releaser is refused
// just like a null connection.
TEST_F(TransactionTest, ArgumentsOfTheTransaction)
{
    using Common::Threading::AsyncLock;
    AsyncLock lock;
    EXPECT_THROW(SqliteTransaction(nullptr, *lock.TryLock()), Common::System::ArgumentNullException);
    EXPECT_THROW(SqliteTransaction(Connection->SynchronousConnection(), AsyncLock::Releaser()),
                 Common::System::ArgumentNullException);
    // The lock taken for the first call was handed to the constructor, and it is free again
    // although the constructor threw.
    EXPECT_FALSE(lock.IsLocked());
}

} // namespace Lumivast::EntityModel::Sqlite::Transactional::Tests

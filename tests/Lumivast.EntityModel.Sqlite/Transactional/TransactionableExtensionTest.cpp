/*
 * Runs units of work through RunInTransaction on a temporary SQLite database and checks what the
 * caller gets back, which transaction statements were recorded and which rows a second connection
 * can read. A unit that succeeds ends in a commit; one that throws ends in a rollback and its own
 * exception is passed on. The other tests cover calls that must not begin, calls that overlap and
 * a commit that SQLite refuses.
 */
#include "Lumivast.EntityModel.Sqlite/Transactional/TransactionableExtension.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include "TransactionTestSupport.h"

#include <stdexcept>

namespace Lumivast::EntityModel::Sqlite::Transactional::Tests {

class TransactionableExtensionTest : public TransactionTest
{
protected:
    //! Inserts a row and answers a value, or fails after the insert.
    QCoro::Task<int> Work(QString name, bool fail)
    {
        QCoro::Task<int> insert = Connection->ExecuteAsync(QStringLiteral("insert into items (Name) values (?)"), {name});
        (void)co_await std::move(insert);
        // The insert has already completed here, so a failing unit leaves a row in the open
        // transaction for the rollback to remove.
        if (fail)
            throw std::invalid_argument("work failed");
        co_return 42;
    }
};

TEST_F(TransactionableExtensionTest, CommitsWorkThatSucceedsAndRollsBackWorkThatFails)
{
    const int value = WaitFor(TransactionableExtension::RunInTransaction<int>(
        *Transactionable, [this] { return Work(QStringLiteral("kept"), false); }));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(TransactionStatements(), (QStringList{QStringLiteral("begin immediate"), QStringLiteral("commit")}));

    // Emptied so that the next comparison holds the failing unit's statements alone, without the
    // begin and commit of the first.
    Recorder->Clear();
    try {
        WaitFor(TransactionableExtension::RunInTransaction(*Transactionable, [this]() -> QCoro::Task<> {
            QCoro::Task<int> work = Work(QStringLiteral("lost"), true);
            (void)co_await std::move(work);
        }));
        FAIL();
    } catch (const std::invalid_argument& error) {
        // The work's own failure, not a transaction error.
        EXPECT_STREQ(error.what(), "work failed");
    }
    EXPECT_EQ(TransactionStatements(), (QStringList{QStringLiteral("begin immediate"), QStringLiteral("rollback")}));
    EXPECT_EQ(CommittedNames(), QStringList{QStringLiteral("kept")});
}

TEST_F(TransactionableExtensionTest, NothingRunsWithoutWorkOrWithoutABegin)
{
    try {
        WaitFor(TransactionableExtension::RunInTransaction(*Transactionable, std::function<QCoro::Task<>()>()));
        FAIL();
    } catch (const Common::System::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), QStringLiteral("No Action to Executed!"));
    }

    bool ran = false;
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_THROW(WaitFor(TransactionableExtension::RunInTransaction(
                     *Transactionable,
                     [&ran]() -> QCoro::Task<> {
                         ran = true;
                         co_return;
                     },
                     stopped.get_token())),
                 Common::System::OperationCanceledException);
    EXPECT_FALSE(ran);
    // The record was not cleared in this test, so the empty list covers the missing function as
    // well as the stopped token.
    EXPECT_TRUE(TransactionStatements().isEmpty());
}

TEST_F(TransactionableExtensionTest, ConcurrentCallsRunOneAfterAnother)
{
    QStringList log;
    auto unit = [&log](QString name) -> std::function<QCoro::Task<>()> {
        // The name is copied because the unit can run after the outer call has returned. The
        // coroutine reads its captures through the closure, so the function object has to live
        // until the unit ends.
        return [&log, name]() -> QCoro::Task<> {
            log.append(name + QStringLiteral(" starts"));
            QCoro::Task<> pause = Common::Threading::Delay(std::chrono::milliseconds(20));
            co_await std::move(pause);
            log.append(name + QStringLiteral(" ends"));
        };
    };
    // Both calls are made before either is awaited, and the 20 ms pause keeps a unit open while
    // the event loop runs. Overlapping units would log "first starts", "second starts" before any
    // end.
    QCoro::Task<> first = TransactionableExtension::RunInTransaction(*Transactionable, unit(QStringLiteral("first")));
    QCoro::Task<> second = TransactionableExtension::RunInTransaction(*Transactionable, unit(QStringLiteral("second")));
    WaitFor(std::move(first));
    WaitFor(std::move(second));
    EXPECT_EQ(log, (QStringList{QStringLiteral("first starts"), QStringLiteral("first ends"),
                                QStringLiteral("second starts"), QStringLiteral("second ends")}));
}

TEST_F(TransactionableExtensionTest, AFailingCommitReachesTheCaller)
{
    {
        const auto locked = Connection->SynchronousConnection()->Lock();
        locked->Execute(QStringLiteral("pragma foreign_keys = on"));
        locked->Execute(QStringLiteral("create table parents (Id integer primary key)"));
        // A deferred key is checked at commit: inserting a child of parent 7, which does not
        // exist, succeeds and the commit fails instead.
        locked->Execute(QStringLiteral("create table children (Id integer primary key, ParentId integer "
                                       "references parents(Id) deferrable initially deferred)"));
    }
    try {
        WaitFor(TransactionableExtension::RunInTransaction(*Transactionable, [this]() -> QCoro::Task<> {
            QCoro::Task<int> orphan = Connection->ExecuteAsync(QStringLiteral("insert into children (ParentId) values (7)"));
            (void)co_await std::move(orphan);
        }));
        FAIL();
    } catch (const Common::Sqlite::Database::SQLiteException& error) {
        EXPECT_EQ(error.Result(), Common::Sqlite::Database::SQLiteException::Constraint);
    }
    // SQLite leaves the transaction open when a deferred key stops the commit, so false here needs
    // a rollback after the failure.
    EXPECT_FALSE(InTransaction());
    // The lock is free for the next unit of work.
    EXPECT_EQ(WaitFor(TransactionableExtension::RunInTransaction<int>(
                          *Transactionable, [this] { return Work(QStringLiteral("next"), false); }),
                      std::chrono::seconds(5)),
              42);
}

} // namespace Lumivast::EntityModel::Sqlite::Transactional::Tests

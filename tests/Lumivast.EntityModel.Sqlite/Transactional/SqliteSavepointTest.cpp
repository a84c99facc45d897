/*
 * Tests savepoints opened through SqliteSavepointOpener, both nested in a transaction and standing
 * alone. Each one is an ITransaction that is committed, rolled back, disposed or just destroyed,
 * and the tests then compare the committed names, the open-transaction state and, for nesting, the
 * statements sent. A destroyed savepoint ends in a queued job, so those tests wait for the queue
 * before they look.
 */
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteSavepoint.h"
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteSavepointOpener.h"

#include "Lumivast.Common/System/Exceptions.h"

#include "TransactionTestSupport.h"

#include <functional>

namespace Lumivast::EntityModel::Sqlite::Transactional::Tests {

// Adds an opener on the fixture's own connection, so savepoints and the inserts of the tests share
// one SQLite transaction state.
class SavepointTest : public TransactionTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the opener is built from the Connection it provides.
        TransactionTest::SetUp();
        Opener = std::make_shared<SqliteSavepointOpener>(Connection);
    }

    std::unique_ptr<ITransaction> Open() { return WaitFor(Opener->BeginTransactionAsync()); }

    std::shared_ptr<SqliteSavepointOpener> Opener;
};

// A write queued for the savepoint but not yet run when it is destroyed is undone with it.
TEST_F(SavepointTest, AWriteQueuedBeforeTheDestroyedSavepointEndsInsideIt)
{
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        auto savepoint = Open();
        HoldTheExecutor();
        QCoro::Task<int> write = Connection->ExecuteAsync(QStringLiteral("insert into items (Name) values ('late')"));
        // The end is queued behind the held insert. The insert therefore still reports one changed
        // row, and the rollback that follows removes it.
        savepoint.reset();
        EXPECT_EQ(WaitFor(std::move(write)), 1);
        WaitForQueuedJobs();
        EXPECT_FALSE(InTransaction());
        EXPECT_TRUE(CommittedNames().isEmpty());
    }
}

TEST_F(SavepointTest, SavepointsNestAndRollBackAlone)
{
    auto transaction = WaitFor(Transactionable->BeginTransactionAsync());
    Insert(QStringLiteral("outer"));
    auto first = Open();
    Insert(QStringLiteral("first"));
    auto second = Open();
    Insert(QStringLiteral("second"));
    auto* firstSavepoint = dynamic_cast<SqliteSavepoint*>(first.get());
    auto* secondSavepoint = dynamic_cast<SqliteSavepoint*>(second.get());
    ASSERT_TRUE(firstSavepoint && secondSavepoint);
    EXPECT_FALSE(firstSavepoint->SavepointName().isEmpty());
    // SQLite resolves a savepoint name to the most recent match, so two nested savepoints under
    // one name could not be addressed apart.
    EXPECT_NE(firstSavepoint->SavepointName(), secondSavepoint->SavepointName());
    const QString firstName = firstSavepoint->SavepointName();
    const QString secondName = secondSavepoint->SavepointName();

    WaitFor(second->Rollback());
    // Lands in the first savepoint, which is open again as the innermost one, and so survives the
    // rollback of the second.
    Insert(QStringLiteral("after"));
    WaitFor(first->Commit());
    EXPECT_TRUE(CommittedNames().isEmpty()); // still inside the transaction
    WaitFor(transaction->Commit());

    EXPECT_EQ(CommittedNames(), (QStringList{QStringLiteral("outer"), QStringLiteral("first"), QStringLiteral("after")}));
    auto quoted = [](const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); };
    // Rolling back takes two statements, because "rollback to" undoes the work but leaves the
    // savepoint on the stack until "release" removes it. Committing needs the release alone.
    EXPECT_EQ(TransactionStatements(),
              (QStringList{QStringLiteral("begin immediate"), QStringLiteral("savepoint ") + quoted(firstName),
                           QStringLiteral("savepoint ") + quoted(secondName),
                           QStringLiteral("rollback to ") + quoted(secondName),
                           QStringLiteral("release ") + quoted(secondName),
                           QStringLiteral("release ") + quoted(firstName), QStringLiteral("commit")}));
}

// Outside a transaction a savepoint starts one, and releasing this outermost savepoint commits it.
// A rollback without the release would leave the transaction open and catch all later writes.
TEST_F(SavepointTest, OnItsOwnASavepointNeverLeavesATransactionOpen)
{
    struct Case
    {
        const char* name;
        // Takes the owning pointer by reference so that a case can also destroy the savepoint with
        // reset().
        std::function<void(std::unique_ptr<ITransaction>&)> end;
        QStringList committed;
    };
    const std::vector<Case> cases = {
        {"commit", [](auto& s) { WaitFor(s->Commit()); }, {QStringLiteral("inside")}},
        {"rollback", [](auto& s) { WaitFor(s->Rollback()); }, {}},
        {"dispose rolls back", [](auto& s) { WaitFor(s->Dispose()); }, {}},
        {"destroyed while open rolls back", [](auto& s) { s.reset(); }, {}},
        {"destroyed with behaviour commit",
         [](auto& s) {
             s->SetBehaviour(TransactionDisposeBehaviour::Commit);
             s.reset();
         },
         {QStringLiteral("inside")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)WaitFor(Connection->ExecuteAsync(QStringLiteral("delete from items")));
        auto savepoint = Open();
        EXPECT_TRUE(InTransaction());
        Insert(QStringLiteral("inside"));
        c.end(savepoint);
        WaitForQueuedJobs(); // a destroyed savepoint ends in a job of its own
        EXPECT_FALSE(InTransaction());
        EXPECT_EQ(CommittedNames(), c.committed);
        // Later writes are committed as they happen.
        Insert(QStringLiteral("later"));
        // The row shows up without a further commit, which it would not do if the savepoint had
        // left its transaction open.
        EXPECT_EQ(CommittedNames().last(), QStringLiteral("later"));
    }
}

TEST_F(SavepointTest, OpenersAndArguments)
{
    // The synchronous form opens at once on the calling thread.
    auto savepoint = Opener->BeginTransaction();
    EXPECT_TRUE(InTransaction());
    WaitFor(savepoint->Commit());
    EXPECT_FALSE(InTransaction());

    std::stop_source stopped;
    stopped.request_stop();
    // A token stopped beforehand makes the opener throw, and the check below shows that no
    // savepoint was begun.
    EXPECT_THROW((void)WaitFor(Opener->BeginTransactionAsync(stopped.get_token())),
                 Common::System::OperationCanceledException);
    EXPECT_FALSE(InTransaction());
    EXPECT_THROW(SqliteSavepoint(nullptr), Common::System::ArgumentNullException);
    EXPECT_THROW((void)WaitFor(SqliteSavepoint::OpenAsync(nullptr)), Common::System::ArgumentNullException);
}

} // namespace Lumivast::EntityModel::Sqlite::Transactional::Tests

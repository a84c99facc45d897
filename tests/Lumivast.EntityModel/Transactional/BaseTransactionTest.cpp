#include "Lumivast.EntityModel/Transactional/BaseTransaction.h"
#include "Lumivast.EntityModel/Transactional/NoOpTransactionable.h"
#include "Lumivast.EntityModel/Transactional/TransactionCompletedException.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Lumivast::EntityModel::Transactional::Tests {

using Lumivast::Testing::WaitFor;

namespace {

//! Records what it was asked to do; its commit can be made to fail.
class RecordingTransaction : public BaseTransaction
{
public:
    explicit RecordingTransaction(std::shared_ptr<QStringList> log) : _log(std::move(log)) {}
    ~RecordingTransaction() override
    {
        if (const auto behaviour = CompleteForDestruction())
            _log->append(*behaviour == TransactionDisposeBehaviour::Commit ? QStringLiteral("destroyed: commit")
                                                                           : QStringLiteral("destroyed: rollback"));
    }

    bool FailCommit = false;
    std::atomic<int> Calls{0};

protected:
    [[nodiscard]] QCoro::Task<> DoCommit() override
    {
        ++Calls;
        _log->append(QStringLiteral("commit"));
        if (FailCommit)
            throw std::runtime_error("commit failed");
        co_return;
    }
    [[nodiscard]] QCoro::Task<> DoRollback() override
    {
        ++Calls;
        _log->append(QStringLiteral("rollback"));
        co_return;
    }

private:
    std::shared_ptr<QStringList> _log;
};

enum class Step
{
    Commit,
    Rollback,
    Dispose,
    BehaviourCommit,
    BehaviourRollback,
};

} // namespace

TEST(BaseTransactionTest, EndsExactlyOnce)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        QStringList log;
        int completedFailures; // steps that raised TransactionCompletedException
    };
    const std::vector<Case> cases = {
        {"commit, then dispose", {Step::Commit, Step::Dispose}, {QStringLiteral("commit")}, 0},
        {"dispose alone rolls back", {Step::Dispose}, {QStringLiteral("rollback")}, 0},
        {"dispose with behaviour commit", {Step::BehaviourCommit, Step::Dispose}, {QStringLiteral("commit")}, 0},
        {"behaviour changed back", {Step::BehaviourCommit, Step::BehaviourRollback, Step::Dispose},
         {QStringLiteral("rollback")}, 0},
        {"rollback, then dispose twice", {Step::Rollback, Step::Dispose, Step::Dispose}, {QStringLiteral("rollback")}, 0},
        {"commit twice", {Step::Commit, Step::Commit}, {QStringLiteral("commit")}, 1},
        {"rollback after commit", {Step::Commit, Step::Rollback}, {QStringLiteral("commit")}, 1},
        {"commit after dispose", {Step::Dispose, Step::Commit}, {QStringLiteral("rollback")}, 1},
        {"behaviour after completion has no effect", {Step::Rollback, Step::BehaviourCommit, Step::Dispose},
         {QStringLiteral("rollback")}, 0},
        {"never ended: the destructor follows the behaviour", {Step::BehaviourCommit},
         {QStringLiteral("destroyed: commit")}, 0},
        {"never ended, default behaviour", {}, {QStringLiteral("destroyed: rollback")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<QStringList>();
        int completedFailures = 0;
        {
            RecordingTransaction transaction(log);
            EXPECT_EQ(transaction.Behaviour(), TransactionDisposeBehaviour::Rollback);
            for (Step step : c.steps) {
                try {
                    switch (step) {
                    case Step::Commit:
                        WaitFor(transaction.Commit());
                        break;
                    case Step::Rollback:
                        WaitFor(transaction.Rollback());
                        break;
                    case Step::Dispose:
                        WaitFor(transaction.Dispose());
                        break;
                    case Step::BehaviourCommit:
                        transaction.SetBehaviour(TransactionDisposeBehaviour::Commit);
                        break;
                    case Step::BehaviourRollback:
                        transaction.SetBehaviour(TransactionDisposeBehaviour::Rollback);
                        break;
                    }
                } catch (const TransactionCompletedException& error) {
                    ++completedFailures;
                    EXPECT_EQ(error.Message(), QStringLiteral("This RecordingTransaction has already been completed"));
                }
            }
        }
        EXPECT_EQ(*log, c.log);
        EXPECT_EQ(completedFailures, c.completedFailures);
    }
}

TEST(BaseTransactionTest, AFailedCommitStillCompletes)
{
    auto log = std::make_shared<QStringList>();
    RecordingTransaction transaction(log);
    transaction.FailCommit = true;
    EXPECT_THROW(WaitFor(transaction.Commit()), std::runtime_error);
    EXPECT_TRUE(transaction.IsCompleted());
    EXPECT_THROW(WaitFor(transaction.Rollback()), TransactionCompletedException);
    WaitFor(transaction.Dispose());
    EXPECT_EQ(*log, QStringList{QStringLiteral("commit")});
}

TEST(BaseTransactionTest, RacingEndingsLetOneThrough)
{
    for (int round = 0; round < 50; ++round) {
        auto log = std::make_shared<QStringList>();
        RecordingTransaction transaction(log);
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < 6; ++i) {
            threads.emplace_back([&, i] {
                while (!go.load())
                    std::this_thread::yield();
                // The tasks finish without suspending, so they run to their end right here.
                if (i % 3 == 0)
                    (void)transaction.Commit();
                else if (i % 3 == 1)
                    (void)transaction.Rollback();
                else
                    (void)transaction.Dispose();
            });
        }
        go = true;
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(transaction.Calls.load(), 1);
        EXPECT_TRUE(transaction.IsCompleted());
    }
}

TEST(NoOpTransactionTest, NeverFails)
{
    NoOpTransactionable transactionable;
    auto transaction = WaitFor(transactionable.BeginTransactionAsync());
    EXPECT_EQ(transaction->Behaviour(), TransactionDisposeBehaviour::Commit);
    WaitFor(transaction->Commit());
    WaitFor(transaction->Commit());
    WaitFor(transaction->Rollback());
    WaitFor(transaction->Dispose());
    transaction->SetBehaviour(TransactionDisposeBehaviour::Rollback);
    EXPECT_EQ(transaction->Behaviour(), TransactionDisposeBehaviour::Rollback);
    EXPECT_NE(transactionable.BeginTransaction(), nullptr);

    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_THROW((void)WaitFor(transactionable.BeginTransactionAsync(stopped.get_token())),
                 Common::System::OperationCanceledException);
}

} // namespace Lumivast::EntityModel::Transactional::Tests

#pragma once

// A database with one table, a transactionable over it and a record of the transaction
// statements it receives, shared by the transaction tests.

#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteTransactionable.h"

#include "Lumivast.Common/Threading/Delay.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/InterleavedWrite.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/StatementRecorder.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <memory>

namespace Lumivast::EntityModel::Sqlite::Transactional::Tests {

using Lumivast::Testing::WaitFor;
using ITransaction = EntityModel::Transactional::ITransaction;
using TransactionDisposeBehaviour = EntityModel::Transactional::TransactionDisposeBehaviour;

class TransactionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Connection = Folder.Open();
        Connection->SynchronousConnection()->Lock()->Execute(QStringLiteral("create table items (Name text not null)"));
        Recorder = std::make_unique<Lumivast::Testing::StatementRecorder>(Connection->SynchronousConnection()->Lock()->Handle());
        Transactionable = std::make_shared<SqliteTransactionable>(Connection);
    }

    //! The transaction statements sent so far (begin, commit, rollback, savepoints), in order.
    [[nodiscard]] QStringList TransactionStatements() const
    {
        QStringList statements;
        for (const QString& statement : Recorder->Statements()) {
            const QString lower = statement.toLower();
            for (const char* keyword : {"begin", "commit", "rollback", "savepoint", "release"}) {
                if (lower.startsWith(QLatin1String(keyword))) {
                    statements.append(statement);
                    break;
                }
            }
        }
        return statements;
    }

    void Insert(const QString& name)
    {
        (void)WaitFor(Connection->ExecuteAsync(QStringLiteral("insert into items (Name) values (?)"), {name}));
    }
    //! The names in the table as a fresh connection sees them: committed rows only.
    [[nodiscard]] QStringList CommittedNames() const
    {
        auto reader = Folder.Open();
        const QString joined = reader->SynchronousConnection()->Lock()->ExecuteScalar<QString>(
            QStringLiteral("select group_concat(Name, ',') from (select Name from items order by rowid)"));
        return joined.split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    [[nodiscard]] bool InTransaction() const { return Connection->SynchronousConnection()->Lock()->IsInTransaction(); }

    //! Blocks until the jobs queued on the connection so far have run, without letting the event
    //! loop run (so nothing they woke has resumed yet).
    void WaitForQueuedJobs() const
    {
        auto reached = std::make_shared<std::promise<void>>();
        std::future<void> done = reached->get_future();
        Connection->SynchronousConnection()->PostLocked(
            [reached](Common::Sqlite::Database::SQLiteConnection&) { reached->set_value(); });
        done.wait();
    }

    //! Keeps the executor busy for a while, so that jobs queued meanwhile wait their turn.
    void HoldTheExecutor(std::chrono::milliseconds duration = std::chrono::milliseconds(100)) const
    {
        Connection->SynchronousConnection()->PostLocked(
            [duration](Common::Sqlite::Database::SQLiteConnection&) { std::this_thread::sleep_for(duration); });
    }

    //! Lets the event loop run for a while, so anything that could proceed would.
    static void LetTheLoopRun() { WaitFor(Common::Threading::Delay(std::chrono::milliseconds(30))); }

    Lumivast::Testing::TemporaryDatabaseFolder Folder;
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> Connection;
    std::unique_ptr<Lumivast::Testing::StatementRecorder> Recorder;
    std::shared_ptr<SqliteTransactionable> Transactionable;
};

} // namespace Lumivast::EntityModel::Sqlite::Transactional::Tests

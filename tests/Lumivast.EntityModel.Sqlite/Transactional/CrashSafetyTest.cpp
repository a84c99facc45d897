/*
 * Kills a process in the middle of a large write transaction and checks that the reopened database
 * holds just the rows committed before it. The test binary plays both parts: the parent starts it
 * again with two environment variables set, and the child, finding them, commits 200 rows, leaves
 * 3000 more in an open transaction and prints a marker. The parent kills only after reading that
 * marker, so the kill falls after the writes and before a commit.
 */
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteTransactionable.h"
#include "Lumivast.EntityModel.Sqlite/Transactional/TransactionableExtension.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"

#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace Lumivast::EntityModel::Sqlite::Transactional::Tests {

using Common::Sqlite::Database::SQLiteAsyncConnectionExt;
using Common::Sqlite::Database::SQLiteConnectionWithLock;
using Common::Sqlite::Database::SQLiteConnection;
using Lumivast::Testing::WaitFor;

namespace {

// The child's part is chosen by these variables; the parent sets them.
constexpr const char* DatabaseVariable = "LUMIVAST_CRASH_CHILD_DATABASE";
constexpr const char* JournalVariable = "LUMIVAST_CRASH_CHILD_JOURNAL";
constexpr const char* ReadyMarker = "CHILD-READY-TO-BE-KILLED";
constexpr int CommittedRows = 200;
// At 200 characters each these rows carry about 600 KB, while eight cached pages of 4096 bytes
// hold 32 KB.
constexpr int UncommittedRows = 3000;

// Uses the Ids from first to first + count - 1. The child's two calls cover 1 to 200 and 201 to
// 3200, so the primary key meets no duplicate.
void InsertRows(SQLiteConnection& connection, int first, int count)
{
    const QString payload(200, QLatin1Char('x'));
    for (int id = first; id < first + count; ++id)
        connection.Execute(QStringLiteral("insert into rows (Id, Payload) values (?, ?)"), {id, payload});
}

//! The child: commits some rows, then writes many more in a transaction it never ends, so the
//! pages reach the file, tells the parent, and waits to be killed.
[[noreturn]] void RunChild(const QString& path, const QString& journal)
{
    auto locked = std::make_shared<SQLiteConnectionWithLock>(path);
    // Set while no transaction is open, since SQLite does not switch to or from the write-ahead
    // log inside one.
    locked->Lock()->Execute(QStringLiteral("pragma journal_mode = %1").arg(journal));
    // A tiny page cache spills the open transaction's pages to the file long before a commit.
    locked->Lock()->Execute(QStringLiteral("pragma cache_size = 8"));
    locked->Lock()->Execute(QStringLiteral("create table rows (Id integer primary key, Payload text not null)"));
    auto connection = std::make_shared<SQLiteAsyncConnectionExt>(locked);
    SqliteTransactionable transactionable(connection);

    WaitFor(TransactionableExtension::RunInTransaction(transactionable, [&]() -> QCoro::Task<> {
        QCoro::Task<> insert = locked->RunLockedAsync([](SQLiteConnection& c) { InsertRows(c, 1, CommittedRows); });
        co_await std::move(insert);
    }));

    // Kept in a variable for the rest of the process: destroying the transaction would end it, and
    // the kill would find nothing open.
    auto open = WaitFor(transactionable.BeginTransactionAsync());
    WaitFor(locked->RunLockedAsync(
        [](SQLiteConnection& c) { InsertRows(c, CommittedRows + 1, UncommittedRows); }));
    std::printf("\n%s\n", ReadyMarker);
    // Output to a pipe is buffered and this process never exits normally, so without the flush the
    // marker could stay here until the parent's deadline.
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

} // namespace

class CrashSafetyTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(CrashSafetyTest, AKilledWriterLeavesOnlyCommittedRows)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Comes first, or the child would start a child of its own. RunChild does not return, so the
    // rest is the parent's part.
    if (environment.contains(QString::fromLatin1(DatabaseVariable)))
        RunChild(environment.value(QString::fromLatin1(DatabaseVariable)),
                 environment.value(QString::fromLatin1(JournalVariable)));

    const QString journal = QString::fromLatin1(GetParam());
    Lumivast::Testing::TemporaryDatabaseFolder folder;
    const QString path = folder.FilePath(QStringLiteral("crash.db"));

    // The child is this test, run again in a process of its own.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment childEnvironment = environment;
    childEnvironment.insert(QString::fromLatin1(DatabaseVariable), path);
    childEnvironment.insert(QString::fromLatin1(JournalVariable), journal);
    QProcess child;
    child.setProcessEnvironment(childEnvironment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Both names carry the instantiation, as in
    // Journals/CrashSafetyTest.AKilledWriterLeavesOnlyCommittedRows/wal, so the child runs this
    // one case.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                             QString::fromUtf8(test->name()))});
    ASSERT_TRUE(child.waitForStarted(30000)) << child.errorString().toStdString();

    QByteArray output;
    const QDeadlineTimer deadline(std::chrono::seconds(120));
    // An early exit of the child also ends the loop, and the assertion below then shows what it
    // printed.
    while (!output.contains(ReadyMarker) && child.state() == QProcess::Running && !deadline.hasExpired()) {
        child.waitForReadyRead(1000);
        output += child.readAll();
    }
    ASSERT_TRUE(output.contains(ReadyMarker)) << output.toStdString();

    // The open transaction has reached the disk: its journal (or its log) is there.
    const QString sideFile = path + (journal == QLatin1String("wal") ? QStringLiteral("-wal") : QStringLiteral("-journal"));
    EXPECT_TRUE(QFileInfo::exists(sideFile));

    child.kill(); // SIGKILL: no destructor, no rollback, no close
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    // Reading through a new connection makes SQLite recover first: it plays back the rollback
    // journal or ignores log frames without a commit.
    auto reopened = std::make_shared<SQLiteConnectionWithLock>(path);
    EXPECT_EQ(reopened->Lock()->ExecuteScalar<QString>(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    // With Ids counted from 1, a count of 200 and a greatest Id of 200 together mean that no
    // committed row is lost and no later one has slipped in.
    EXPECT_EQ(reopened->Lock()->ExecuteScalar<int>(QStringLiteral("select count(*) from rows")), CommittedRows);
    EXPECT_EQ(reopened->Lock()->ExecuteScalar<int>(QStringLiteral("select max(Id) from rows")), CommittedRows);
    EXPECT_EQ(reopened->Lock()->ExecuteScalar<int>(QStringLiteral("select count(*) from rows where length(Payload) = 200")),
              CommittedRows);
}

INSTANTIATE_TEST_SUITE_P(Journals, CrashSafetyTest, ::testing::Values("wal", "delete"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace Lumivast::EntityModel::Sqlite::Transactional::Tests

/*
 * Drives a log target that writes entries as rows through a SQLite connection, and checks what is
 * stored, buffered or dropped. The fixture gives the target a function that looks at the flag
 * `connected`, so a test can take the connection away and bring it back between two calls. Rows
 * are read back through the same connection, while messages the target logs about itself are read
 * from the capture. Tests that call LogAsync wait for one call before making the next, so rows
 * follow call order. The test that goes through the global logger has to run the event loop
 * instead.
 */
#include "Lumivast.Common.Sqlite/Utils/SqlLogger/SqlLogTarget.h"

#include "Lumivast.Common.Sqlite/Utils/SqlLogger/SqlLogEntry.h"

#include "../../TestRecords.h"

#include "Lumivast.Common/Debugging/Log/MultiLogTarget.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "tests/Lumivast.Common/Debugging/LogCapture.h"
#include "tests/support/AsyncTest.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace Lumivast::Common::Sqlite::Tests {

using Debugging::Severity;
using Debugging::Log::LogEntry;
using Lumivast::Testing::WaitFor;
using Utils::SqlLogger::SqlLogEntry;
using Utils::SqlLogger::SqlLogRow;
using Utils::SqlLogger::SqlLogTarget;

namespace {

// Wraps a connection that is already at hand in a task, as the target expects to await it. The
// pointer is taken by value, so it lives in the coroutine frame; a reference could dangle once the
// calling lambda has returned.
QCoro::Task<std::shared_ptr<Database::SQLiteAsyncConnection>> Ready(std::shared_ptr<Database::SQLiteAsyncConnection> connection)
{
    co_return connection;
}

// Builds an entry whose default caller and path do not match the target's own methods, so it is
// not filtered out as one of the target's own messages. The line number is fixed at 7, which the
// first test reads back from the row.
LogEntry Entry(const QString& message, Severity severity = Severity::Info, const QString& caller = QStringLiteral("Run"),
               const QString& path = QStringLiteral("/src/Worker.cpp"))
{
    LogEntry entry(message, severity);
    entry.Caller = caller;
    entry.LineNumber = 7;
    entry.Path = path;
    return entry;
}

} // namespace

class SqlLogTargetTest : public SqliteTest
{
protected:
    // The base set-up comes first because the next line already uses Async. The table has to exist
    // before the first entry is logged, or the insert fails as it does in the test that drops it.
    void SetUp() override
    {
        SqliteTest::SetUp();
        WaitFor(Async->CreateTableAsync<SqlLogEntry>());
    }

    // A target whose connection is there only while `connected` is true.
    std::shared_ptr<SqlLogTarget> MakeTarget(SqlLogTarget::LogEntryCreationFunction create = {})
    {
        // The lambda reads `connected` when the target asks for a connection, not when the target
        // is made, so flipping the flag affects a target that already exists. It holds a plain
        // `this`, so the target must not ask for a connection after the fixture is gone.
        return std::make_shared<SqlLogTarget>(
            [this]() { return Ready(connected ? std::shared_ptr<Database::SQLiteAsyncConnection>(Async) : nullptr); },
            std::move(create));
    }

    // Ordering by Id gives the rows in the order they were inserted, which the checks by index
    // depend on.
    std::vector<std::shared_ptr<SqlLogEntry>> Rows()
    {
        return WaitFor(Async->QueryAsync<SqlLogEntry>(QStringLiteral("select * from SqlLogEntry order by Id")));
    }

    // Picks captured messages by severity, so that an informational message passing through the
    // same capture does not disturb a count of warnings or errors.
    [[nodiscard]] std::vector<LogEntry> Logged(Severity severity) const
    {
        std::vector<LogEntry> found;
        for (const auto& entry : log.Entries()) {
            if (entry.Severity == severity)
                found.push_back(entry);
        }
        return found;
    }

    // Runs the event loop until `done` holds (or a generous limit passes).
    static void ProcessEventsUntil(const std::function<bool()>& done)
    {
        // Reaching the limit ends the loop without a failure, so callers repeat their expectation
        // afterwards. The condition is tested before events are processed, and returns at once if
        // it already holds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    Debugging::Testing::LogCapture log;
    bool connected = true;
};

TEST_F(SqlLogTargetTest, StoresEntriesAtOrAboveTheMinimum)
{
    auto target = MakeTarget();
    // Kept in a variable because its timestamp is compared with the stored one below.
    const LogEntry info = Entry(QStringLiteral("started"), Severity::Info);
    WaitFor(target->LogAsync(info));
    // Trace is left out and Debug is kept, so of three calls two rows remain and the default
    // minimum lies between these severities.
    WaitFor(target->LogAsync(Entry(QStringLiteral("too fine"), Severity::Trace)));
    WaitFor(target->LogAsync(Entry(QStringLiteral("debug"), Severity::Debug)));

    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0]->Id, 1);
    EXPECT_EQ(rows[0]->Message, QStringLiteral("started"));
    EXPECT_EQ(rows[0]->Severity, Severity::Info);
    EXPECT_EQ(rows[0]->Timestamp, info.Timestamp);
    EXPECT_EQ(rows[0]->Caller, QStringLiteral("Run"));
    EXPECT_EQ(rows[0]->LineNumber, 7);
    EXPECT_EQ(rows[0]->Path, QStringLiteral("/src/Worker.cpp"));
    EXPECT_EQ(rows[1]->Message, QStringLiteral("debug"));
}

TEST_F(SqlLogTargetTest, BuffersWithoutAConnectionAndWritesTheBufferFirst)
{
    auto target = MakeTarget();
    connected = false;
    // Logs 101 entries, numbered 0 to 100, which is one more than the buffer holds. The last one
    // pushes out "entry 0" and causes the single warning expected below.
    for (int i = 0; i <= 100; ++i)
        WaitFor(target->LogAsync(Entry(QStringLiteral("entry %1").arg(i))));
    // An entry below the minimum must not reach the buffer. If it did, it would push out "entry 1"
    // and the first row checked below would be a different one.
    WaitFor(target->LogAsync(Entry(QStringLiteral("ignored"), Severity::Trace)));
    EXPECT_TRUE(Rows().empty());
    const auto warnings = Logged(Severity::Warning);
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_EQ(warnings[0].Message, QStringLiteral("Keine Connection zum Loggen vorhanden und Nachrichtenpuffer "
                                                  "übergelaufen! Datenbankkonnektivität überprüfen oder die "
                                                  "Puffergröße erhöhen."));

    connected = true;
    WaitFor(target->LogAsync(Entry(QStringLiteral("connected"))));
    const auto rows = Rows();
    // The 100 buffered entries fill the indexes 0 to 99 and the new one follows at 100, so the
    // buffer is written before the entry that found the connection.
    ASSERT_EQ(rows.size(), 101U);
    EXPECT_EQ(rows.front()->Message, QStringLiteral("entry 1")); // the oldest was dropped
    EXPECT_EQ(rows[99]->Message, QStringLiteral("entry 100"));
    EXPECT_EQ(rows.back()->Message, QStringLiteral("connected"));
}

TEST_F(SqlLogTargetTest, RecognisesItsOwnMessages)
{
    struct Case
    {
        const char* caller;
        const char* path;
        bool own;
    };
    // Caller and file name must both match. The folder and the kind of path separator do not
    // matter, but another method in the same file, or the header instead of the source file, is
    // not recognised.
    const Case cases[] = {
        {"LogAsync", "/work/Lumivast.Common.Sqlite/Utils/SqlLogger/SqlLogTarget.cpp", true},
        {"LimitQueueSize", "C:\\src\\SqlLogTarget.cpp", true},
        {"LogAsync", "/work/Other/Worker.cpp", false},
        {"DoLog", "/work/SqlLogTarget.cpp", false},
        {"LogAsync", "/work/SqlLogTarget.h", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caller);
        EXPECT_EQ(SqlLogTarget::IsLogMethod(Entry(QStringLiteral("m"), Severity::Error, QString::fromUtf8(c.caller),
                                                  QString::fromUtf8(c.path))),
                  c.own);
    }

    auto target = MakeTarget();
    // Error is well above the minimum, so it is the origin alone that keeps this entry out. The
    // next one has the same caller but another file, and is stored.
    WaitFor(target->LogAsync(Entry(QStringLiteral("own"), Severity::Error, QStringLiteral("LogAsync"),
                                   QStringLiteral("/x/SqlLogTarget.cpp"))));
    WaitFor(target->LogAsync(Entry(QStringLiteral("foreign"), Severity::Error, QStringLiteral("LogAsync"),
                                   QStringLiteral("/x/Worker.cpp"))));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0]->Message, QStringLiteral("foreign"));
}

TEST_F(SqlLogTargetTest, AFailedInsertIsLoggedAndTheRestOfTheBufferStays)
{
    auto target = MakeTarget();
    connected = false;
    for (int i = 0; i < 3; ++i)
        WaitFor(target->LogAsync(Entry(QStringLiteral("buffered %1").arg(i))));

    // With the table gone the connection still works but inserts fail, which is a different path
    // from having no connection.
    WaitFor(Async->DropTableAsync<SqlLogEntry>());
    connected = true;
    // A failed insert must not reach the code that logs; it shows up as one logged error instead.
    EXPECT_NO_THROW(WaitFor(target->LogAsync(Entry(QStringLiteral("lost")))));
    const auto errors = Logged(Severity::Error);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_TRUE(errors[0].Message.startsWith(QStringLiteral("Could not save log entry in Database! ")));
    // The error has to be recognisable as the target's own message. Otherwise a target that is
    // also the logger's destination would try to store it and fail again.
    EXPECT_TRUE(SqlLogTarget::IsLogMethod(errors[0])) << errors[0].Caller.toStdString();

    WaitFor(Async->CreateTableAsync<SqlLogEntry>());
    WaitFor(target->LogAsync(Entry(QStringLiteral("after"))));
    std::vector<QString> messages;
    for (const auto& row : Rows())
        messages.push_back(row->Message);
    // "buffered 0" had left the buffer for the insert that failed, and "lost" was not kept either.
    // The two entries still waiting are written ahead of "after".
    EXPECT_EQ(messages, (std::vector<QString>{QStringLiteral("buffered 1"), QStringLiteral("buffered 2"),
                                              QStringLiteral("after")}));
}

TEST_F(SqlLogTargetTest, ACustomRowGoesToItsOwnTable)
{
    WaitFor(Async->CreateTableAsync<LogRow>());
    // This function replaces the default conversion, so the row type decides which table is
    // written. The check on Rows() at the end shows that no default row is stored as well.
    auto target = MakeTarget([](const LogEntry& entry) {
        auto row = std::make_shared<LogRow>();
        row->Message = entry.Message.toUpper();
        row->Level = static_cast<std::int32_t>(entry.Severity);
        return SqlLogRow::Of(row);
    });
    WaitFor(target->LogAsync(Entry(QStringLiteral("custom"), Severity::Warning)));
    const auto rows = WaitFor(Async->QueryAsync<LogRow>(QStringLiteral("select * from LogRow")));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0]->Message, QStringLiteral("CUSTOM"));
    EXPECT_EQ(rows[0]->Level, 300);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(SqlLogTargetTest, AsTheLoggersTargetItStoresFromAnyThreadAndNeverFeedsOnItself)
{
    auto target = MakeTarget();
    // The capture is placed beside the target under test, so that errors the target logs through
    // the global logger can still be counted.
    Debugging::Logger::SetTarget(std::make_shared<Debugging::Log::MultiLogTarget>(target, log.Target()));

    Debugging::Logger::Info(QStringLiteral("from the main thread"));
    // Joining guarantees that the worker's call has returned, not that its row is stored; that is
    // why the event loop runs afterwards until two rows are there.
    std::thread([] { Debugging::Logger::Info(QStringLiteral("from a worker")); }).join();
    ProcessEventsUntil([this] { return Rows().size() >= 2; });
    EXPECT_EQ(Rows().size(), 2U);

    // A failing insert logs an error through the same target, which does not store it.
    WaitFor(Async->DropTableAsync<SqlLogEntry>());
    Debugging::Logger::Warning(QStringLiteral("cannot be stored"));
    ProcessEventsUntil([this] { return !Logged(Severity::Error).empty(); });
    // These further rounds give a repeated error time to appear. If the target tried to store its
    // own error, that insert would fail too and log another, and the count would go beyond one.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(Logged(Severity::Error).size(), 1U);
}

TEST_F(SqlLogTargetTest, RequiresAConnectionFunction)
{
    // An empty function is refused on construction, not at the first entry.
    EXPECT_THROW(SqlLogTarget(SqlLogTarget::ConnectionFunction()), System::ArgumentNullException);
}

} // namespace Lumivast::Common::Sqlite::Tests

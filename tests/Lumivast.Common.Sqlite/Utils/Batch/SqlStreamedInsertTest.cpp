#include "Lumivast.Common.Sqlite/Utils/Batch/SqlStreamedInsert.h"

#include "../../TestRecords.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common/Streaming/StreamedSqlOperationExtension.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

namespace Lumivast::Common::Sqlite::Tests {

using namespace Database;
using namespace Utils::Batch;
using Lumivast::Testing::WaitFor;

namespace {

std::vector<std::shared_ptr<Triple>> Triples(int from, int count)
{
    std::vector<std::shared_ptr<Triple>> rows;
    for (int i = from; i < from + count; ++i) {
        auto row = std::make_shared<Triple>();
        row->A = i;
        row->B = i * 10;
        row->C = -i;
        rows.push_back(row);
    }
    return rows;
}

QCoro::Task<> PushEach(SqlStreamedInsert<Triple>& writer, std::vector<std::shared_ptr<Triple>> rows)
{
    for (auto& row : rows) {
        QCoro::Task<> pushed = writer.Push(row);
        co_await std::move(pushed);
    }
}

} // namespace

class SqlStreamedInsertTest : public SqliteTest
{
protected:
    void SetUp() override
    {
        SqliteTest::SetUp();
        // Triple's table gets a unique A, so a repeated row fails a plain insert.
        WaitFor(Async->ExecuteAsync(QStringLiteral("create table Triple (A integer primary key, B integer, C integer)")));
    }
    int Count(const QString& table = QStringLiteral("Triple"))
    {
        return WaitFor(Async->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from \"%1\"").arg(table)));
    }
};

TEST_F(SqlStreamedInsertTest, BatchSizeFollowsTheParameterBudget)
{
    const struct
    {
        const char* Name;
        int Columns;
        int Batch;
        std::function<std::pair<int, int>()> Make;
    } cases[] = {
        {"3 columns, budget 999", 3, 333,
         [&] {
             SqlStreamedInsert<Triple> w(Async, InsertType::Insert);
             return std::pair(w.ParameterPerItem(), w.ItemsPerBatch());
         }},
        {"budget below one row", 3, 1,
         [&] {
             SqlStreamedInsert<Triple> w(Async, InsertType::Insert, 2);
             return std::pair(w.ParameterPerItem(), w.ItemsPerBatch());
         }},
        {"auto-increment key left out of an insert", 2, 499,
         [&] {
             SqlStreamedInsert<LogRow> w(Async, InsertType::Insert);
             return std::pair(w.ParameterPerItem(), w.ItemsPerBatch());
         }},
        {"and written by insert-or-replace", 3, 333,
         [&] {
             SqlStreamedInsert<LogRow> w(Async, InsertType::InsertOrReplace);
             return std::pair(w.ParameterPerItem(), w.ItemsPerBatch());
         }},
        {"15 mapped columns", 15, 66,
         [&] {
             SqlStreamedInsert<AllTypes> w(Async, InsertType::InsertOrReplace);
             return std::pair(w.ParameterPerItem(), w.ItemsPerBatch());
         }},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.Name);
        const auto [columns, batch] = testCase.Make();
        EXPECT_EQ(columns, testCase.Columns);
        EXPECT_EQ(batch, testCase.Batch);
    }
    try {
        SqlStreamedInsert<OnlyKey> writer(Async, InsertType::Insert);
        FAIL() << "a writer without columns was built";
    } catch (const System::Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Type OnlyKey has no colums to insert!"));
    }
    EXPECT_THROW(SqlStreamedInsert<Triple>(nullptr, InsertType::Insert), System::ArgumentNullException);
}

// A full batch is written by the push that fills it; Flush writes the rest and nothing when
// nothing is pending.
TEST_F(SqlStreamedInsertTest, FlushesWhenFullAndAtTheEnd)
{
    StatementRecorder recorder(Connection->Lock()->Handle());
    SqlStreamedInsert<Triple> writer(Async, InsertType::Insert);
    WaitFor(writer.Flush());
    EXPECT_TRUE(recorder.Statements().empty());

    WaitFor(PushEach(writer, Triples(1, 332)));
    EXPECT_TRUE(recorder.Statements().empty());
    EXPECT_EQ(writer.PendingCount(), 332u);
    WaitFor(PushEach(writer, Triples(333, 1)));
    ASSERT_EQ(recorder.Statements().size(), 1u);
    EXPECT_EQ(writer.PendingCount(), 0u);
    EXPECT_EQ(Count(), 333);
    const QString head = QStringLiteral("insert into \"Triple\"(\"A\",\"B\",\"C\") values");
    EXPECT_TRUE(recorder.Statements()[0].startsWith(head + QStringLiteral("(?,?,?),(?,?,?),")));
    EXPECT_EQ(recorder.Statements()[0].count(QStringLiteral("(?,?,?)")), 333);

    recorder.Clear();
    WaitFor(PushEach(writer, Triples(334, 1)));
    WaitFor(writer.Flush());
    WaitFor(writer.Flush());
    EXPECT_EQ(recorder.Statements(), (std::vector<QString>{head + QStringLiteral("(?,?,?)")}));
    EXPECT_EQ(WaitFor(Async->ExecuteScalarAsync<int>(QStringLiteral("select B + C from Triple where A = 334"))), 334 * 9);
}

// The records of the system have a column named Order, an SQL keyword: every identifier is
// quoted, and insert-or-replace replaces rows with the same key.
TEST_F(SqlStreamedInsertTest, WritesTablesWithKeywordColumns)
{
    WaitFor(Async->CreateTableAsync<Mould>());
    auto first = MakeMould(QStringLiteral("a"), 1);
    auto second = MakeMould(QStringLiteral("b"), 2);
    SqlStreamedInsert<Mould> writer(Async, InsertType::InsertOrReplace);
    WaitFor(Streaming::StreamedSqlOperationExtension::PushAll(writer, std::vector{first, second}));
    second->Order = 20;
    WaitFor(Streaming::StreamedSqlOperationExtension::PushAll(writer, std::vector{second}));
    EXPECT_EQ(Count(QStringLiteral("moulds")), 2);
    EXPECT_EQ(WaitFor(Async->FindAsync<Mould>(second->Id))->Order, 20);

    // A derived record is written through the table of its base.
    auto detailed = std::make_shared<DetailedMould>();
    detailed->Id = QUuid::createUuid();
    detailed->Name = QStringLiteral("derived");
    SqlStreamedInsert<DetailedMould> derivedWriter(Async, InsertType::InsertOrReplace, std::type_identity<Mould>());
    WaitFor(Streaming::StreamedSqlOperationExtension::PushAll(derivedWriter, std::vector{detailed}));
    EXPECT_EQ(WaitFor(Async->FindAsync<Mould>(detailed->Id))->Name, QStringLiteral("derived"));
}

TEST_F(SqlStreamedInsertTest, AutoIncrementKeysAreLeftToTheDatabase)
{
    WaitFor(Async->CreateTableAsync<LogRow>());
    std::vector<std::shared_ptr<LogRow>> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(std::make_shared<LogRow>());
        rows.back()->Id = 77; // ignored: the insert leaves the key out
        rows.back()->Message = QStringLiteral("row %1").arg(i);
    }
    SqlStreamedInsert<LogRow> writer(Async, InsertType::Insert);
    WaitFor(Streaming::StreamedSqlOperationExtension::PushAll(writer, rows));
    EXPECT_EQ(WaitFor(Async->ExecuteScalarAsync<QString>(QStringLiteral("select group_concat(Id) from LogRow"))),
              QStringLiteral("1,2,3"));
    EXPECT_EQ(rows[0]->Id, 77);
}

// With an error handler, a failing statement hands the handler exactly its rows, in push order,
// and the flush succeeds; the next push starts an empty batch. A failing handler keeps the rows.
TEST_F(SqlStreamedInsertTest, ErrorHandlerReceivesTheFailedBatch)
{
    WaitFor(Async->ExecuteAsync(QStringLiteral("insert into Triple values (2, 0, 0)")));

    std::vector<std::vector<int>> received;
    std::exception_ptr failure;
    bool failHandler = false;
    SqlStreamedInsert<Triple> writer(
        Async, InsertType::Insert, 6,
        [&](std::exception_ptr error, std::vector<std::shared_ptr<Triple>>& rows) -> QCoro::Task<> {
            failure = error;
            std::vector<int> keys;
            for (const auto& row : rows)
                keys.push_back(row->A);
            received.push_back(keys);
            if (failHandler)
                throw System::InvalidOperationException(QStringLiteral("handler failed"));
            co_return;
        });
    ASSERT_EQ(writer.ItemsPerBatch(), 2);

    WaitFor(PushEach(writer, Triples(1, 2))); // (1, 2): 2 exists, the statement fails
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (std::vector<int>{1, 2}));
    EXPECT_THROW(std::rethrow_exception(failure), SQLiteException);
    EXPECT_EQ(writer.PendingCount(), 0u);
    WaitFor(PushEach(writer, Triples(3, 2)));
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(Count(), 3); // 2, 3, 4

    failHandler = true;
    EXPECT_THROW(WaitFor(PushEach(writer, Triples(3, 2))), System::InvalidOperationException);
    EXPECT_EQ(writer.PendingCount(), 2u);
}

// Without a handler the failure reaches the caller and the rows stay pending, to be sent again
// with the rows pushed since.
TEST_F(SqlStreamedInsertTest, FailedRowsAreResentWithoutHandler)
{
    WaitFor(Async->ExecuteAsync(QStringLiteral("insert into Triple values (2, 0, 0)")));
    SqlStreamedInsert<Triple> writer(Async, InsertType::Insert, 9);
    WaitFor(PushEach(writer, Triples(1, 2)));
    EXPECT_THROW(WaitFor(writer.Flush()), SQLiteException);
    EXPECT_EQ(writer.PendingCount(), 2u);
    EXPECT_EQ(Count(), 1);

    WaitFor(Async->ExecuteAsync(QStringLiteral("delete from Triple")));
    WaitFor(PushEach(writer, Triples(5, 1)));
    WaitFor(writer.Flush());
    EXPECT_EQ(WaitFor(Async->ExecuteScalarAsync<QString>(QStringLiteral("select group_concat(A) from Triple"))),
              QStringLiteral("1,2,5"));
}

// A task that pushes while another task's batch is being written: its rows go with the next
// batch, none is dropped when the first write completes.
TEST_F(SqlStreamedInsertTest, RowsPushedWhileABatchIsWrittenAreKept)
{
    SqlStreamedInsert<Triple> writer(Async, InsertType::Insert, 6);
    ASSERT_EQ(writer.ItemsPerBatch(), 2);
    WaitFor(PushEach(writer, Triples(1, 1)));
    // The push that fills the batch starts its write and waits for the connection.
    QCoro::Task<> filling = writer.Push(Triples(2, 1).front());
    WaitFor(PushEach(writer, Triples(3, 1)));
    WaitFor(std::move(filling));
    EXPECT_EQ(writer.PendingCount(), 1u);
    WaitFor(writer.Flush());
    EXPECT_EQ(WaitFor(Async->ExecuteScalarAsync<QString>(QStringLiteral("select group_concat(A) from Triple"))),
              QStringLiteral("1,2,3"));
}

} // namespace Lumivast::Common::Sqlite::Tests

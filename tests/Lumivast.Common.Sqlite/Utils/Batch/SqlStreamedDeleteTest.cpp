/*
 * Checks the batched delete writers against a real temporary database: what they leave in the
 * table, and the exact SQL they send as seen by a StatementRecorder. Keys gather in a writer until
 * a push fills the batch or Flush sends the rest, so most tests alternate pushes with looks at the
 * recorded statements or the pending count. The fixture seeds six Mould rows whose Order runs from
 * 0 to 5, and the expected strings name the rows by that number. The composite-key test builds its
 * own Pair table.
 */
#include "Lumivast.Common.Sqlite/Utils/Batch/SqlStreamedDelete.h"
#include "Lumivast.Common.Sqlite/Utils/Batch/SqlStreamedDeleteCompositePrimaryKey.h"

#include "../../TestRecords.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

namespace Lumivast::Common::Sqlite::Tests {

using namespace Database;
using namespace Utils::Batch;
using Lumivast::Testing::WaitFor;

class SqlStreamedDeleteTest : public SqliteTest
{
protected:
    void SetUp() override
    {
        // The base must run first: it opens the connection that Async uses below.
        SqliteTest::SetUp();
        WaitFor(Async->CreateTableAsync<Mould>());
        for (int i = 0; i < 6; ++i) {
            Moulds.push_back(MakeMould(QStringLiteral("m%1").arg(i), i));
            WaitFor(Async->InsertAsync(Moulds.back()));
        }
    }
    // The inner select sorts before the values are joined, so expectations can list the surviving
    // orders in ascending sequence.
    QString RemainingOrders()
    {
        return WaitFor(Async->ExecuteScalarAsync<QString>(
            QStringLiteral("select group_concat(\"Order\") from (select \"Order\" from moulds order by \"Order\")")));
    }
    // Picks the writer's method by the static type: a bare QUuid goes to PushKey, a record to
    // Push. Waiting here means a batch filled by this push is already written when the helper
    // returns.
    template <typename Sink, typename Value>
    void Push(Sink& sink, Value value)
    {
        if constexpr (std::is_same_v<Value, QUuid>)
            WaitFor(sink.PushKey(value));
        else
            WaitFor(sink.Push(value));
    }

    std::vector<std::shared_ptr<Mould>> Moulds;
};

TEST_F(SqlStreamedDeleteTest, DeletesByKeyInBatches)
{
    StatementRecorder recorder(Connection->Lock()->Handle());
    SqlStreamedDelete<Mould, QUuid> deleter(Async, 3);
    Push(deleter, Moulds[0]);
    Push(deleter, Moulds[1]->Id);
    EXPECT_TRUE(recorder.Statements().empty());
    // This third key fills the batch of three, so the push itself sends the statement.
    Push(deleter, QUuid::createUuid()); // a key without a row deletes nothing
    EXPECT_EQ(recorder.Statements(),
              (std::vector<QString>{QStringLiteral("delete from \"moulds\" where \"Id\" in (?,?,?)")}));
    Push(deleter, Moulds[4]);
    WaitFor(deleter.Flush());
    WaitFor(deleter.Flush());
    // The first flush sent the single leftover key; the second found nothing pending and sent no
    // statement.
    EXPECT_EQ(recorder.Statements().size(), 2u);
    EXPECT_EQ(recorder.Statements()[1], QStringLiteral("delete from \"moulds\" where \"Id\" in (?)"));
    EXPECT_EQ(RemainingOrders(), QStringLiteral("2,3,5"));
}

TEST_F(SqlStreamedDeleteTest, BatchSizeBelowOneDeletesEachKeyAtOnce)
{
    // Each round deletes the last remaining row, so three rounds leave orders 0 to 2.
    for (const int batchSize : {0, -5, 1}) {
        SCOPED_TRACE(batchSize);
        SqlStreamedDelete<Mould, QUuid> deleter(Async, batchSize);
        Push(deleter, Moulds.back()->Id);
        EXPECT_EQ(deleter.PendingCount(), 0u);
        Moulds.pop_back();
    }
    EXPECT_EQ(RemainingOrders(), QStringLiteral("0,1,2"));
}

// A failing statement keeps its keys; the next flush sends them again with the keys since.
TEST_F(SqlStreamedDeleteTest, FailedKeysAreResent)
{
    // raise(abort) undoes the whole statement, so row 0 also survives although only row 1 is
    // refused.
    WaitFor(Async->ExecuteAsync(QStringLiteral(
        "create trigger refuse before delete on moulds when old.\"Order\" = 1 begin select raise(abort, 'refused'); end")));
    // The default batch size must exceed three here, or a push would write before the explicit
    // flushes.
    SqlStreamedDelete<Mould, QUuid> deleter(Async);
    Push(deleter, Moulds[0]);
    Push(deleter, Moulds[1]);
    EXPECT_THROW(WaitFor(deleter.Flush()), SQLiteException);
    EXPECT_EQ(deleter.PendingCount(), 2u);
    EXPECT_EQ(RemainingOrders(), QStringLiteral("0,1,2,3,4,5"));

    WaitFor(Async->ExecuteAsync(QStringLiteral("drop trigger refuse")));
    // Created after the failed attempt, so it records only the resend.
    StatementRecorder recorder(Connection->Lock()->Handle());
    Push(deleter, Moulds[2]);
    WaitFor(deleter.Flush());
    EXPECT_EQ(recorder.Statements(),
              (std::vector<QString>{QStringLiteral("delete from \"moulds\" where \"Id\" in (?,?,?)")}));
    EXPECT_EQ(RemainingOrders(), QStringLiteral("3,4,5"));
}

TEST_F(SqlStreamedDeleteTest, RefusesTypesWithoutTheirKeys)
{
    try {
        SqlStreamedDelete<Loose, QString> deleter(Async);
        FAIL() << "a delete writer without primary key was built";
    } catch (const System::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), QStringLiteral("Primary Key"));
    }
    try {
        SqlStreamedDeleteCompositePrimaryKey<Mould> deleter(Async);
        FAIL() << "a composite delete writer over one key was built";
    } catch (const System::Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Need multiple Primary Keys!"));
    }
}

TEST_F(SqlStreamedDeleteTest, CompositeKeys)
{
    WaitFor(Async->ExecuteAsync(QStringLiteral("create table Pair (Left integer, Right integer, Label varchar, "
                                               "primary key (Left, Right))")));
    // The rows cover every combination of 1 and 2; matching on one column alone would delete too
    // much.
    WaitFor(Async->ExecuteAsync(QStringLiteral("insert into Pair values (1, 1, 'a'), (1, 2, 'b'), (2, 1, 'c'), (2, 2, 'd')")));
    const auto pair = [](int left, int right) {
        auto p = std::make_shared<Pair>();
        p->Left = left;
        p->Right = right;
        return p;
    };

    // Each row binds two keys, so the parameter limit is halved: 499 rows bind 998 parameters. A
    // limit of 1 cannot hold a row, yet the size stays at 1.
    EXPECT_EQ(SqlStreamedDeleteCompositePrimaryKey<Pair>(Async).BatchSize(), 499);
    EXPECT_EQ(SqlStreamedDeleteCompositePrimaryKey<Pair>(Async, 1).BatchSize(), 1);

    StatementRecorder recorder(Connection->Lock()->Handle());
    SqlStreamedDeleteCompositePrimaryKey<Pair> deleter(Async, 4);
    ASSERT_EQ(deleter.BatchSize(), 2);
    WaitFor(deleter.Push(pair(1, 2)));
    // Fills the batch of two and writes it; the third pair waits for Flush and gets a one-row
    // statement.
    WaitFor(deleter.Push(pair(2, 1)));
    WaitFor(deleter.Push(pair(2, 2)));
    WaitFor(deleter.Flush());
    EXPECT_EQ(recorder.Statements(),
              (std::vector<QString>{
                  QStringLiteral("delete from \"Pair\" where (\"Left\"=? and \"Right\"=?)or(\"Left\"=? and \"Right\"=?)"),
                  QStringLiteral("delete from \"Pair\" where (\"Left\"=? and \"Right\"=?)")}));
    EXPECT_EQ(WaitFor(Async->ExecuteScalarAsync<QString>(QStringLiteral("select group_concat(Label) from Pair"))),
              QStringLiteral("a"));
}

} // namespace Lumivast::Common::Sqlite::Tests

/*
 * Checks how predicate trees over a record's members become SQL conditions, and what the queries
 * built on them return. Some tests compile a predicate directly and compare the SQL text and its
 * arguments; others run it through the asynchronous connection on a small table. The fixture fills
 * that table with three records, A, B and C, and the expected counts and names rest on them.
 */
#include "Lumivast.Common.Sqlite/Database/SqlExpressionCompiler.h"

#include "../TestRecords.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

namespace Lumivast::Common::Sqlite::Tests {

using namespace Database;
using namespace Linq::Expressions;
using Lumivast::Testing::WaitFor;

// The mapper's own table query and its reads by predicate take predicate trees.
class SqlExpressionCompilerTest : public SqliteTest
{
protected:
    // The base set-up must run first, since the connection used here comes from it. Each Lock()
    // result is a temporary that lasts for one statement, so the lock is free again before the
    // asynchronous calls of the tests.
    void SetUp() override
    {
        SqliteTest::SetUp();
        Connection->Lock()->CreateTable<Mould>();
        Connection->Lock()->InsertAll(std::vector{MakeMould(QStringLiteral("A"), 1, 10), MakeMould(QStringLiteral("B"), 2, 20),
                                          MakeMould(QStringLiteral("C"), 3, 30)});
    }
};

TEST_F(SqlExpressionCompilerTest, ConditionOfAPredicate)
{
    const SqlExpressionCompiler compiler(*TableMapping::Get<Mould>());
    const SqlCondition condition = compiler.CompilePredicate(AsLambda<Mould>(Col(&Mould::Order) >= 2 && Col(&Mould::Remark) == nullptr));
    // Constants become placeholders and travel as arguments. The comparison with null uses "is",
    // because "=" with NULL is not true for any row in SQL; the null itself is bound as an empty
    // SqlValue.
    EXPECT_EQ(condition.Text, QStringLiteral(R"((("Order" >= ?) and ("Remark" is ?)))"));
    EXPECT_EQ(condition.Args, (std::vector<SqlValue>{2, SqlValue()}));
    EXPECT_EQ(compiler.CompileOrdering(AsLambda<Mould>(Col(&Mould::Version)), false).ColumnName, QStringLiteral("Version"));
    // A bare expression node, not wrapped in a lambda over the record type, is refused.
    EXPECT_THROW((void)compiler.CompilePredicate((Col(&Mould::Order) > 1).Node()), System::NotSupportedException);
}

TEST_F(SqlExpressionCompilerTest, TableQueryAndReadsByPredicate)
{
    std::int32_t minimum = 1;
    // Late defers reading the variable until the query runs. The count below is therefore taken
    // with 2 and finds B and C; with the 1 that was current when the query was built, it would be
    // 3.
    const auto table = Async->Table<Mould>().Where(Col(&Mould::Order) >= Late([&minimum] { return minimum; }));
    minimum = 2;
    EXPECT_EQ(WaitFor(table.CountAsync()), 2);
    EXPECT_EQ(WaitFor(table.OrderByDescending(Col(&Mould::Version)).FirstAsync())->Name, QStringLiteral("C"));
    EXPECT_EQ(WaitFor(Async->Table<Mould>().CountAsync(Col(&Mould::Name).StartsWith("B"))), 1);

    EXPECT_EQ(WaitFor(Async->FindAsync<Mould>(Col(&Mould::Name) == "B"))->Order, 2);
    // As with lookups by key, Find answers null when nothing matches, while Get throws.
    EXPECT_EQ(WaitFor(Async->FindAsync<Mould>(Col(&Mould::Name) == "Z")), nullptr);
    EXPECT_EQ(WaitFor(Async->GetAsync<Mould>(Col(&Mould::Version) == 30))->Name, QStringLiteral("C"));
    EXPECT_THROW((void)WaitFor(Async->GetAsync<Mould>(Col(&Mould::Version) == 99)), System::InvalidOperationException);

    // Orders 1 and 2 fall below 3, so A and B are deleted and C remains.
    EXPECT_EQ(WaitFor(Async->Table<Mould>().DeleteAsync(Col(&Mould::Order) < 3)), 2);
    EXPECT_EQ(Connection->Table<Mould>().Count(), 1);
}

// Substring tests read the same on every text column, optional or not.
TEST_F(SqlExpressionCompilerTest, SubstringTestsOnOptionalTextColumns)
{
    auto remarked = MakeMould(QStringLiteral("D"), 4);
    // Contains both of LIKE's wildcards, the percent sign and the underscore, as ordinary
    // characters.
    remarked->Remark = QStringLiteral("50%_off");
    Connection->Lock()->Insert(remarked);
    const SqlExpressionCompiler compiler(*TableMapping::Get<Mould>());
    const SqlCondition contains = compiler.CompilePredicate(AsLambda<Mould>(Col(&Mould::Remark).Contains("%_")));
    // The searched text is bound, and the wildcards around it are added in SQL. The escape clause
    // lets a percent sign or underscore in the argument stand for itself.
    EXPECT_EQ(contains.Text, QStringLiteral(R"(("Remark" like ('%' || ? || '%') escape '\'))"));
    // Without escaping, this pattern would match any remark of at least one character instead of
    // the literal "%_".
    EXPECT_EQ(WaitFor(Async->Table<Mould>().CountAsync(Col(&Mould::Remark).Contains("%_"))), 1);
    EXPECT_EQ(WaitFor(Async->Table<Mould>().CountAsync(Col(&Mould::Remark).Contains("x"))), 0);
    EXPECT_EQ(WaitFor(Async->Table<Mould>().CountAsync(Col(&Mould::Remark).StartsWith("50%"))), 1);
    EXPECT_EQ(WaitFor(Async->Table<Mould>().CountAsync(Col(&Mould::Remark).EndsWith("_off"))), 1);
}

} // namespace Lumivast::Common::Sqlite::Tests

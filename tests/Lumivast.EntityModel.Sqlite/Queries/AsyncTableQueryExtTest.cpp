/*
 * Runs asynchronous table queries against real SQLite rows and checks which rows, counts and
 * errors come back. The fixture creates the table and inserts rows whose versions count up from 1,
 * so a test can select by name or by version. Queries are built from column expressions first and
 * reach the database when an executing method such as ToListAsync or CountAsync is called, which
 * WaitFor then completes.
 */
#include "Lumivast.EntityModel.Sqlite/Queries/AsyncTableQueryExt.h"

#include "../TestRecords.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Lumivast::EntityModel::Sqlite::Tests {

using namespace Common::Linq::Expressions;
using Lumivast::Testing::WaitFor;
using SQLite::Queries::AsyncTableQueryExt;
using Queries::TableQueryExt;

class AsyncTableQueryExtTest : public SqliteTest
{
protected:
    // The base set-up has to run first, because the table is created through its Connection.
    void SetUp() override
    {
        SqliteTest::SetUp();
        Connection->Lock()->CreateTable<Mould>();
    }

    // Versions follow the order of the names, so A, B, C get 1, 2, 3. A second call in the same
    // test would start at 1 again.
    void Insert(const std::vector<QString>& names)
    {
        std::int64_t version = 0;
        for (const QString& name : names)
            Connection->Lock()->Insert(MakeMould(name, ++version));
    }

    [[nodiscard]] AsyncTableQueryExt<Mould> Table() const { return AsyncTableQueryExt<Mould>(TableQueryExt<Mould>(Connection)); }

    [[nodiscard]] static std::vector<QString> Names(const std::vector<std::shared_ptr<Mould>>& moulds)
    {
        std::vector<QString> names;
        for (const auto& mould : moulds)
            names.push_back(mould->Name);
        // SQL promises no row order without an order clause, so the names are sorted before they
        // are compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AsyncTableQueryExtTest, ExecutingOperations)
{
    Insert({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    // The table query is const and every Where or OrderBy gives a new query, so later uses of it
    // still start from all rows.
    const auto table = Table();
    const auto sorted = table.OrderBy(Col(&Mould::Name));
    EXPECT_EQ(Names(WaitFor(table.Where(Col(&Mould::Version) > 2).ToListAsync())),
              (std::vector<QString>{QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_EQ(WaitFor(sorted.FirstAsync())->Name, QStringLiteral("A"));
    // The index counts from 0: in A, B, C, D, index 2 is C, and index 4, tried below, is just past
    // the end.
    EXPECT_EQ(WaitFor(sorted.ElementAtAsync(2))->Name, QStringLiteral("C"));
    EXPECT_EQ(WaitFor(table.OrderByDescending(Col(&Mould::Version)).FirstOrDefaultAsync())->Name, QStringLiteral("D"));

    // On an empty result FirstOrDefaultAsync gives null, whereas FirstAsync throws.
    const auto nothing = table.Where(Col(&Mould::Name) == "Z");
    EXPECT_EQ(WaitFor(nothing.FirstOrDefaultAsync()), nullptr);
    EXPECT_THROW((void)WaitFor(nothing.FirstAsync()), Common::System::InvalidOperationException);
    EXPECT_THROW((void)WaitFor(sorted.ElementAtAsync(4)), Common::System::InvalidOperationException);
}

// A count is of every row the conditions select: neither a limit nor an offset cuts it.
TEST_F(AsyncTableQueryExtTest, CountIgnoresLimitAndOffset)
{
    Insert({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    const auto table = Table();
    EXPECT_EQ(WaitFor(table.CountAsync()), 3);
    EXPECT_EQ(WaitFor(table.Take(1).CountAsync()), 3);
    EXPECT_EQ(WaitFor(table.Skip(1).CountAsync()), 3);
    // Versions 2 and 3 meet the condition. Skipping five of those two rows would leave none, yet
    // the count stays 2.
    EXPECT_EQ(WaitFor(table.Where(Col(&Mould::Version) >= 2).Skip(5).Take(1).CountAsync()), 2);
}

TEST_F(AsyncTableQueryExtTest, DeleteUsesOnlyItsPredicate)
{
    Insert({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    const auto table = Table();
    // The two conditions exclude each other, so combining them would delete nothing. The result 2
    // shows that only the predicate given to Delete counts: B and C go and A stays.
    EXPECT_EQ(WaitFor(table.Where(Col(&Mould::Name) == "A").Delete(Col(&Mould::Name) != "A")), 2);
    EXPECT_EQ(Names(WaitFor(table.ToListAsync())), std::vector<QString>{QStringLiteral("A")});
    // A bare expression node is refused by the call itself, before there is a task to wait for.
    EXPECT_THROW((void)table.Delete((Col(&Mould::Name) == "A").Node()), Common::System::NotSupportedException);
}

// The substring, prefix and suffix tests match their text literally; Like keeps the caller's
// wildcards.
TEST_F(AsyncTableQueryExtTest, LikeFormsOnRealRows)
{
    // Each text with a special character has a partner that only a wildcard would match: 500 for
    // 50%, axb for a_b, and cxd for c\d. A test that let a wildcard through would return the
    // partner too.
    Insert({QStringLiteral("50%"), QStringLiteral("500"), QStringLiteral("a_b"), QStringLiteral("axb"),
            QStringLiteral("c\\d"), QStringLiteral("cxd")});
    const auto table = Table();
    struct Case
    {
        const char* Name;
        AsyncTableQueryExt<Mould> Query;
        std::vector<QString> Expected;
    };
    // In the reversed search the row 50% is found because it occurs in xx50%yy, while 500 does
    // not. In the last case the underscore stands for any one character, so both a_b and axb
    // match.
    const Case cases[] = {
        {"a percent sign is a character", table.Where(Col(&Mould::Name).Contains("50%")), {QStringLiteral("50%")}},
        {"an underscore is a character", table.Where(Col(&Mould::Name).Contains("a_b")), {QStringLiteral("a_b")}},
        {"a backslash is a character", table.Where(Col(&Mould::Name).EndsWith("\\d")), {QStringLiteral("c\\d")}},
        {"a prefix", table.Where(Col(&Mould::Name).StartsWith("a_")), {QStringLiteral("a_b")}},
        {"a suffix", table.Where(Col(&Mould::Name).EndsWith("0%")), {QStringLiteral("50%")}},
        {"a column searched in a text", table.Where(Value(QStringLiteral("xx50%yy")).Contains(Col(&Mould::Name))),
         {QStringLiteral("50%")}},
        {"like keeps its wildcards", table.Where(Like(Col(&Mould::Name), "a_b")), {QStringLiteral("a_b"), QStringLiteral("axb")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Names(WaitFor(c.Query.ToListAsync())), c.Expected);
    }
}

// A method the translator writes as a function SQLite does not know fails when the statement
// is prepared, inside the task.
TEST_F(AsyncTableQueryExtTest, UnknownFunctionFailsInTheTask)
{
    // The function name is written in lower case in the SQL. Generating the text does not fail,
    // since SQLite has not seen the statement yet.
    const auto query = Table().Where(Fn<bool>("IsNullOrEmpty", Col(&Mould::Name)));
    EXPECT_EQ(query.InnerQuery().GenerateCommand(QStringLiteral("*")).CommandText(),
              QStringLiteral(R"(select * from "Mould" where isnullorempty("Name"))"));
    EXPECT_THROW((void)WaitFor(query.ToListAsync()), Common::Sqlite::Database::SQLiteException);
}

TEST_F(AsyncTableQueryExtTest, LateValuesAreReadWhenTheTaskRuns)
{
    Insert({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    std::int64_t minimum = 1;
    // The lambda reads minimum by reference at execution, so the variable must still exist then.
    // The value 1 from building time would count three rows; the later 3 leaves only C.
    const auto query = Table().Where(Col(&Mould::Version) >= Late([&minimum] { return minimum; }));
    minimum = 3;
    EXPECT_EQ(WaitFor(query.CountAsync()), 1);
}

} // namespace Lumivast::EntityModel::Sqlite::Tests

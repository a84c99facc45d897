/*
 * Composes typed entity queries and runs them on a small table, comparing the versions of the
 * entities fetched. Where, order, take and skip each give a new query, so several queries built on
 * the same one can be run in any order. Counting, sorting by direction value, the handling of the
 * token and the required constructor argument are checked too.
 */
#include "Lumivast.EntityModel.Sqlite/SqliteEntityQuery.h"

#include "TestRecords.h"

#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "Lumivast.EntityModel/Extensions/EntityQueryExtensions.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Sqlite::Tests {

using namespace Common::Linq::Expressions;
using ContentModel::Querying::SortDirection;
using Lumivast::Testing::WaitFor;

class SqliteEntityQueryTest : public SqliteTest
{
protected:
    void SetUp() override
    {
        SqliteTest::SetUp();
        Connection->Lock()->CreateTable<Mould>();
        // Versions 1 to 4 with levels 1, 0, 1, 0, so level 1 selects versions 1 and 3.
        for (int i = 1; i <= 4; ++i)
            Connection->Lock()->Insert(MakeMould(QStringLiteral("M%1").arg(i), i, i % 2));
    }

    [[nodiscard]] std::shared_ptr<Generics::IEntityQuery<Mould>> NewQuery() const
    {
        return std::make_shared<SQLite::SqliteEntityQuery<Mould>>(
            std::make_shared<const SQLite::Queries::AsyncTableQueryExt<Mould>>(Queries::TableQueryExt<Mould>(Connection)));
    }

    // Reduces entities to their versions, keeping the fetched order so that sorting can be
    // compared.
    [[nodiscard]] static std::vector<std::int64_t> Versions(const std::vector<std::shared_ptr<Mould>>& moulds)
    {
        std::vector<std::int64_t> versions;
        for (const auto& mould : moulds)
            versions.push_back(mould->Version);
        return versions;
    }
};

TEST_F(SqliteEntityQueryTest, ComposingLeavesTheQueryUnchanged)
{
    const auto all = NewQuery();
    const auto odd = all->Where(Col(&Mould::Level) == 1);
    // Of versions 3 and 1 in descending order, one is taken, which leaves 3. The two queries it
    // was built from must still give 2 and 4 rows.
    const auto page = odd->OrderByDescending(Col(&Mould::Version))->Take(1);
    EXPECT_EQ(Versions(WaitFor(page->Fetch())), std::vector<std::int64_t>{3});
    EXPECT_EQ(WaitFor(odd->Fetch()).size(), 2u);
    EXPECT_EQ(WaitFor(all->Fetch()).size(), 4u);
    EXPECT_EQ(Versions(WaitFor(all->OrderBy(Col(&Mould::Version))->Skip(2)->Fetch())), (std::vector<std::int64_t>{3, 4}));
}

TEST_F(SqliteEntityQueryTest, CountIsOfTheSelectedEntities)
{
    const auto all = NewQuery();
    EXPECT_EQ(WaitFor(all->Count()), 4);
    EXPECT_EQ(WaitFor(all->Where(Col(&Mould::Level) == 1)->Count()), 2);
    // Take and Skip do not narrow a count: it covers the rows matching the conditions, here all 4.
    EXPECT_EQ(WaitFor(all->Take(1)->Count()), 4);
    EXPECT_EQ(WaitFor(all->Skip(3)->Count()), 4);
}

// The token is accepted but not observed.
TEST_F(SqliteEntityQueryTest, FetchIgnoresTheToken)
{
    std::stop_source cancelled;
    cancelled.request_stop();
    EXPECT_EQ(WaitFor(NewQuery()->Fetch(cancelled.get_token())).size(), 4u);
}

TEST_F(SqliteEntityQueryTest, OrderByDirection)
{
    // The value 7 names no enumerator and still sorts, in descending order like Descending itself.
    const struct
    {
        SortDirection Direction;
        std::vector<std::int64_t> Expected;
    } cases[] = {
        {SortDirection::Ascending, {1, 2, 3, 4}},
        {SortDirection::Descending, {4, 3, 2, 1}},
        {static_cast<SortDirection>(7), {4, 3, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Direction));
        const auto sorted = Extensions::EntityQueryExtensions::OrderBy<Mould>(NewQuery(), Col(&Mould::Version), c.Direction);
        EXPECT_EQ(Versions(WaitFor(sorted->Fetch())), c.Expected);
    }
}

TEST_F(SqliteEntityQueryTest, RequiresItsTableQuery)
{
    try {
        // The missing table query must be reported at construction, by parameter name, and not at
        // the first fetch.
        SQLite::SqliteEntityQuery<Mould> query(nullptr);
        ADD_FAILURE() << "constructed";
    } catch (const Common::System::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), QStringLiteral("tableQuery"));
    }
}

} // namespace Lumivast::EntityModel::Sqlite::Tests

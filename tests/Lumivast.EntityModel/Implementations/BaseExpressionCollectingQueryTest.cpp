/*
 * Checks the base of queries that collect filters, orders, offset and limit without running
 * anything. Each composing call works on a clone, so a chain of calls ends in a query holding all
 * the parts while the one it started from stays empty.
 */
#include "Lumivast.EntityModel/Implementations/BaseExpressionCollectingQuery.h"

#include "../RepositoryMocks.h"

#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Tests {

using namespace Common::Linq::Expressions;
using ContentModel::Querying::SortDirection;
using Implementations::BaseExpressionCollectingQuery;

namespace {

//! Collects the parts and reports the token its fetch was given.
class CollectingQuery : public BaseExpressionCollectingQuery<Tool>
{
public:
    QCoro::Task<std::int32_t> Count() override { return Ready(std::int32_t{0}); }
    QCoro::Task<EntityList> Fetch(std::stop_token cancellationToken) override
    {
        // A default-constructed token has no stop source, so stop_possible is false for it.
        TokenWasStoppable = cancellationToken.stop_possible();
        return Ready(EntityList{});
    }
    using BaseExpressionCollectingQuery<Tool>::Fetch;

    // Starts as true, so the false expected at the end can only come from a Fetch that really ran.
    bool TokenWasStoppable = true;

protected:
    // Supplies the clone with the derived type. If it made another type, the cast in the test
    // below would give null.
    std::shared_ptr<BaseExpressionCollectingQuery> NewInstance() override { return std::make_shared<CollectingQuery>(); }
};

} // namespace

TEST(BaseExpressionCollectingQueryTest, ComposingClonesAndCollects)
{
    const auto empty = std::make_shared<CollectingQuery>();
    const auto composed = std::dynamic_pointer_cast<CollectingQuery>(
        empty->Where(Col(&Tool::Id) > 1)->Where(Col(&Tool::Name) == "A")->Skip(3)->Take(4)->OrderBy(Col(&Tool::Name))->OrderByDescending(Col(&Tool::Id)));
    ASSERT_NE(composed, nullptr);
    EXPECT_EQ(composed->Offset(), 3);
    EXPECT_EQ(composed->Limit(), 4);
    // The two conditions stay separate entries in the order of the calls, so index 1 is the one on
    // Name.
    ASSERT_EQ(composed->WhereExpressions().size(), 2u);
    EXPECT_EQ(composed->WhereExpressions()[1].ToString(), QStringLiteral("x => (x.Name == \"A\")"));
    // The second ordering is added after the first instead of replacing it: Name ascending, then
    // Id descending.
    ASSERT_EQ(composed->Orders().size(), 2u);
    EXPECT_EQ(composed->Orders()[0].second, SortDirection::Ascending);
    EXPECT_EQ(composed->Orders()[1].second, SortDirection::Descending);
    EXPECT_EQ(composed->Orders()[1].first.ToString(), QStringLiteral("x => x.Id"));

    // The query composed on stays as it was.
    EXPECT_EQ(empty->Offset(), 0);
    // 0 is what an unset limit reads as, like the offset.
    EXPECT_EQ(empty->Limit(), 0);
    EXPECT_TRUE(empty->WhereExpressions().empty());
    EXPECT_TRUE(empty->Orders().empty());

    // Fetch without a token fetches with one that never stops.
    (void)Lumivast::Testing::WaitFor(composed->Fetch());
    EXPECT_FALSE(composed->TokenWasStoppable);
}

} // namespace Lumivast::EntityModel::Tests

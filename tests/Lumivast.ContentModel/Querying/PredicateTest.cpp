/*
 * Checks how predicates, filters and sort statements are built, without running them on data. The
 * builder calls return a new object and leave the one they were called on unchanged, so a test
 * keeps both and compares them. Other tests cover the text form, the names reported for null
 * arguments, and the search for a property through nested predicates.
 */
#include "Lumivast.ContentModel/Querying/Predicate.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.ContentModel/Querying/Extensions/PredicateExtensions.h"
#include "Lumivast.ContentModel/Querying/PropertyFilterExpression.h"
#include "Lumivast.ContentModel/Querying/SortStatement.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using Lumivast::Common::System::ArgumentNullException;
using Lumivast::ContentModel::Querying::FilterCombinationOperator;
using Lumivast::ContentModel::Querying::Predicate;
using Lumivast::ContentModel::Querying::PropertyFilterExpression;
using Lumivast::ContentModel::Querying::SortDirection;
using Lumivast::ContentModel::Querying::SortStatement;
using Lumivast::ContentModel::Querying::ValueComparisionType;
using Lumivast::ContentModel::Querying::Extensions::PredicateExtensions;

namespace {

// Returns the name of the parameter that was reported as null, or a fixed text if nothing was
// thrown; any other exception type passes through and fails the test.
template <typename Action>
std::string NullArgumentName(Action action)
{
    try {
        action();
    } catch (const ArgumentNullException& e) {
        return e.ParamName().toStdString();
    }
    return "no exception";
}

// A concrete predicate class of its own: the builders hand back that class.
class MouldPredicate : public Predicate<MouldPredicate>
{
};

TEST(PredicateTest, WhereCopiesAndLeavesTheOriginalUnchanged)
{
    const Predicate<> first = Predicate<>(FilterCombinationOperator::Or).Where("Name", "A", ValueComparisionType::Equal);
    // The copy takes over the first filter and the Or operator, then adds its own filter at the
    // end.
    const Predicate<> second = first.Where("Age", 3, ValueComparisionType::NotEqual);

    EXPECT_EQ(first.Filters().size(), 1u);
    ASSERT_EQ(second.Filters().size(), 2u);
    EXPECT_EQ(second.Filters()[0], first.Filters()[0]); // shared, not copied
    EXPECT_EQ(second.FilterCombining(), FilterCombinationOperator::Or);
    EXPECT_TRUE(first.Any());
    EXPECT_FALSE(Predicate<>().Any());

    // Compiles only because Where returns MouldPredicate and not the base class.
    const MouldPredicate typed = MouldPredicate().Where("Name", "A", ValueComparisionType::Equal);
    // A sub-predicate is kept apart from the filters: Any becomes true while Filters stays empty.
    const MouldPredicate nested = MouldPredicate().Where(std::make_shared<MouldPredicate>(typed));
    EXPECT_TRUE(nested.Any());
    EXPECT_TRUE(nested.Filters().empty());
}

TEST(PredicateTest, ToStringJoinsWithTheOperator)
{
    // No operator is given, so the two filters are joined by And inside the parentheses, while the
    // outer predicate uses Or.
    const auto sub = std::make_shared<Predicate<>>(
        Predicate<>().Where("Rank", 3, ValueComparisionType::Equal).Where("Open", true, ValueComparisionType::Equal));
    const Predicate<> predicate = Predicate<>(FilterCombinationOperator::Or)
                                      .Where("Name", "Mould A", ValueComparisionType::Equal)
                                      .Where("Age", 12, ValueComparisionType::GreaterThan)
                                      .Where(sub);
    // The predicate's own filters come first and the sub-predicate last, in parentheses; a boolean
    // is written as True.
    EXPECT_EQ(predicate.ToString().toStdString(),
              "Name Equal Mould A Or Age GreaterThan 12 Or (Rank Equal 3 And Open Equal True)");
}

TEST(PredicateTest, NullArgumentsAreNamed)
{
    EXPECT_EQ(NullArgumentName([] { (void)Predicate<>().Where(QString(), 1, ValueComparisionType::Equal); }),
              "propertyName");
    // An optional without a value counts as null and is refused, just like a null text for the
    // name above.
    EXPECT_EQ(NullArgumentName([] { (void)Predicate<>().Where("Rank", std::optional<int>(), ValueComparisionType::Equal); }),
              "value");
    // The empty pointers are given a type so that the intended overload of Where is chosen.
    EXPECT_EQ(NullArgumentName([] { (void)Predicate<>().Where(Predicate<>::Filter()); }), "filter");
    EXPECT_EQ(NullArgumentName([] { (void)Predicate<>().Where(Predicate<>::SubPredicate()); }), "subPredicate");
    EXPECT_EQ(NullArgumentName([] { (void)SortStatement<>().OrderBy(QString(), SortDirection::Ascending); }),
              "propertyName");
    EXPECT_EQ(NullArgumentName([] { (void)SortStatement<>().OrderBy(SortStatement<>::Expression()); }),
              "sortExpression");
}

TEST(PredicateTest, TypedFilterReadsTheStoredValue)
{
    // The typed filter and its untyped base share one stored value: after SetValue(9) the base
    // returns a box holding 9, and the text form shows 9 as well.
    PropertyFilterExpression<int> filter("Age", 4, ValueComparisionType::Equal);
    EXPECT_EQ(filter.Value(), 4);
    filter.SetValue(9);
    EXPECT_EQ(filter.PropertyFilterExpression<>::Value().Get<int>(), 9);
    EXPECT_EQ(filter.ToString().toStdString(), "Age Equal 9");
}

TEST(PredicateTest, HasFilterForPropertySearchesSubPredicates)
{
    // Rank sits two levels down, below a predicate that has no filters of its own, so the search
    // has to go on through such an empty level.
    const auto deep = std::make_shared<Predicate<>>(Predicate<>().Where("Rank", 1, ValueComparisionType::Equal));
    const Predicate<> predicate =
        Predicate<>().Where("Name", "x", ValueComparisionType::Equal).Where(std::make_shared<Predicate<>>(Predicate<>().Where(deep)));
    EXPECT_TRUE(PredicateExtensions::HasFilterForProperty(predicate, "Name"));
    EXPECT_TRUE(PredicateExtensions::HasFilterForProperty(predicate, "Rank"));
    // Property names are compared with case, so "rank" is not "Rank".
    EXPECT_FALSE(PredicateExtensions::HasFilterForProperty(predicate, "rank"));
    EXPECT_FALSE(PredicateExtensions::HasFilterForProperty(predicate, "Age"));
}

TEST(SortStatementTest, OrderByCopies)
{
    const SortStatement<> first = SortStatement<>().OrderBy("Name", SortDirection::Ascending);
    const SortStatement<> second = first.OrderByDescending("Age");
    EXPECT_EQ(first.Expressions().size(), 1u);
    ASSERT_EQ(second.Expressions().size(), 2u);
    // A later key goes to the end of the list, which makes it the tie-breaker for the earlier
    // ones.
    EXPECT_EQ(second.Expressions()[1]->Direction(), SortDirection::Descending);
    EXPECT_TRUE(first.Any());
    EXPECT_FALSE(SortStatement<>().Any());
}

} // namespace

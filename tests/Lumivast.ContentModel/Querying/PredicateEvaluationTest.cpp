/*
 * Runs predicates and queries against small in-memory records and checks which items come out and
 * in which order. Predicates name a property by text; the value is looked up in each record and
 * compared when the filtered range is enumerated, not when it is built. The parameterised table
 * covers matching, the failure tests cover names and types that can't be compared, and the query
 * tests cover filtering combined with sorting. People supplies the same four records to nearly all
 * of them.
 */
#include "Lumivast.ContentModel/Querying/Linq/EnumerableExtensions.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.ContentModel/Querying/Predicate.h"
#include "Lumivast.ContentModel/Querying/Query.h"
#include "tests/Lumivast.ContentModel/Querying/QueryTestRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using Lumivast::Common::System::ArgumentException;
using Lumivast::Common::System::NotSupportedException;
using Lumivast::ContentModel::BoxedObject;
using Lumivast::ContentModel::Querying::FilterCombinationOperator;
using Lumivast::ContentModel::Querying::Predicate;
using Lumivast::ContentModel::Querying::PropertyFilterExpression;
using Lumivast::ContentModel::Querying::Query;
using Lumivast::ContentModel::Querying::ValueComparisionType;
using Lumivast::ContentModel::Querying::Linq::EnumerableExtensions;
using Lumivast::ContentModel::Querying::Testing::Employee;
using Lumivast::ContentModel::Querying::Testing::Person;

namespace {

// Short names keep each row of the case table readable.
constexpr auto Equal = ValueComparisionType::Equal;
constexpr auto NotEqual = ValueComparisionType::NotEqual;
constexpr auto And = FilterCombinationOperator::And;
constexpr auto Or = FilterCombinationOperator::Or;

// The expected lists in this file follow the order of these four records, since filtering keeps
// the input order. Bob and Cy share the age 25, so a filter on age alone can't tell them apart.
std::vector<std::shared_ptr<Person>> People()
{
    // The values follow the member order of Person: name, age, rank, tags, aliases, favourite. Ada
    // is the only one with the alias "A"; Bob's aliases are null and Cy's are an empty list.
    auto ada = std::make_shared<Person>(Person{"Ada", 36, 2, {"lead", "field"}, QStringList{"A"}, {}});
    auto bob = std::make_shared<Person>(Person{"Bob", 25, std::nullopt, {"field"}, std::nullopt, {}});
    auto cy = std::make_shared<Person>(Person{"Cy", 25, 7, {}, QStringList{}, {}});
    // The name is a null text, not an empty one; NamesOf prints it as "<null>" so that the two
    // stay distinguishable in the expected lists.
    auto nobody = std::make_shared<Person>(Person{QString(), 50, 1, {}, std::nullopt, {}});
    return {ada, bob, cy, nobody};
}

std::vector<std::string> NamesOf(const Predicate<>& predicate)
{
    std::vector<std::string> names;
    // Kept in a variable of its own so that the records outlive the filtered range, which is
    // evaluated during the loop.
    const auto people = People();
    for (const auto& person : EnumerableExtensions::Where(people, predicate))
        names.push_back(person->Name.isNull() ? "<null>" : person->Name.toStdString());
    return names;
}

// Wraps a copy of the predicate in the shared pointer that the sub-predicate overload of Where
// takes.
Predicate<>::SubPredicate Sub(const Predicate<>& predicate)
{
    return std::make_shared<Predicate<>>(predicate);
}

struct EvaluationCase
{
    // Also becomes the suffix of the generated test name, so it has to be unique and may hold only
    // characters googletest accepts there, such as letters and digits.
    const char* name;
    // A function and not a finished predicate, so the predicate is built inside the running test
    // and an exception from building it is reported for that case.
    std::function<Predicate<>()> predicate;
    std::vector<std::string> selected;
};

// Googletest finds this overload by the argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const EvaluationCase& value, std::ostream* out) { *out << value.name; }

class PredicateEvaluationTest : public testing::TestWithParam<EvaluationCase>
{
};

TEST_P(PredicateEvaluationTest, SelectsTheMatchingItems)
{
    EXPECT_EQ(NamesOf(GetParam().predicate()), GetParam().selected);
}

// Filters without an explicit operator are combined with And, as in NullTextIsNotEmptyText: the
// null name differs from "" and the age is 50, so only the last record stays. A null value passes
// NotEqual but fails the ordering comparisons, which is why OrderingIgnoresNullValues lists just
// Bob and Cy.
INSTANTIATE_TEST_SUITE_P(
    Cases, PredicateEvaluationTest,
    testing::Values(
        EvaluationCase{"EmptyPredicateSelectsNothing", [] { return Predicate<>(); }, {}},
        EvaluationCase{"SingleEqual", [] { return Predicate<>().Where("Age", 25, Equal); }, {"Bob", "Cy"}},
        EvaluationCase{"NotEqual", [] { return Predicate<>().Where("Age", 25, NotEqual); },
                       {"Ada", "<null>"}},
        EvaluationCase{"AndNeedsAllFilters",
                       [] { return Predicate<>(And).Where("Age", 25, Equal).Where("Name", "Cy", Equal); },
                       {"Cy"}},
        EvaluationCase{"OrWithAllFiltersFalseRejects",
                       [] { return Predicate<>(Or).Where("Age", 1, Equal).Where("Name", "Zed", Equal); },
                       {}},
        EvaluationCase{"OrNeedsOneFilter",
                       [] { return Predicate<>(Or).Where("Age", 36, Equal).Where("Name", "Bob", Equal); },
                       {"Ada", "Bob"}},
        EvaluationCase{"AndWithOneFalseSubPredicateRejects",
                       [] {
                           // The age filter and the first sub-predicate both accept Bob and Cy,
                           // but nobody is called Zed. One matching sub-predicate is therefore not
                           // enough under And.
                           return Predicate<>(And)
                               .Where("Age", 25, Equal)
                               .Where(Sub(Predicate<>().Where("Age", 25, Equal)))
                               .Where(Sub(Predicate<>().Where("Name", "Zed", Equal)));
                       },
                       {}},
        EvaluationCase{"OrReachesTheSubPredicates",
                       [] {
                           // The outer filter accepts the record aged 50, and the inner And
                           // accepts Bob through 25 and his name. Cy has the age but not the name
                           // and stays out.
                           return Predicate<>(Or)
                               .Where("Age", 50, Equal)
                               .Where(Sub(Predicate<>(And).Where("Age", 25, Equal).Where("Name", "Bob", Equal)));
                       },
                       {"Bob", "<null>"}},
        EvaluationCase{"TextListContainsTheText", [] { return Predicate<>().Where("Tags", "field", Equal); },
                       {"Ada", "Bob"}},
        EvaluationCase{"TextListComparesExactly", [] { return Predicate<>().Where("Tags", "Field", Equal); }, {}},
        EvaluationCase{"TextListNotEqual", [] { return Predicate<>().Where("Tags", "field", NotEqual); },
                       {"Cy", "<null>"}},
        EvaluationCase{"NullTextListNeverMatches", [] { return Predicate<>().Where("Aliases", "A", Equal); },
                       {"Ada"}},
        EvaluationCase{"NullValueEqualsOnlyNull",
                       [] {
                           // The expression is built by hand with an empty box, because the Where
                           // overload that takes a name and a value refuses a null value.
                           return Predicate<>().Where(std::make_shared<PropertyFilterExpression<>>(
                               "Name", BoxedObject(), Equal));
                       },
                       {"<null>"}},
        EvaluationCase{"NullTextIsNotEmptyText",
                       [] { return Predicate<>().Where("Name", QStringLiteral(""), NotEqual).Where("Age", 50, Equal); },
                       {"<null>"}},
        EvaluationCase{"GreaterThan", [] { return Predicate<>().Where("Age", 30, ValueComparisionType::GreaterThan); },
                       {"Ada", "<null>"}},
        EvaluationCase{"LessThanOrEqual",
                       [] { return Predicate<>().Where("Age", 36, ValueComparisionType::LessThanOrEqual); },
                       {"Ada", "Bob", "Cy"}},
        EvaluationCase{"OrderingIgnoresNullValues",
                       [] { return Predicate<>().Where("Name", "B", ValueComparisionType::GreaterThanOrEqual); },
                       {"Bob", "Cy"}}),
    [](const testing::TestParamInfo<EvaluationCase>& info) { return info.param.name; });

TEST(PredicateEvaluationFailures, ReachTheCodeThatEnumerates)
{
    struct Case
    {
        const char* name;
        Predicate<> predicate;
        // Compared with the start of the message only.
        std::string message;
    };
    // The type of the property decides, not the stored content: Rank is refused as an optional
    // although Ada's rank is 2. The value must have the property's exact type too, so a 64-bit 25
    // is refused for Age even though two records hold 25.
    const Case cases[] = {
        {"PathIsNotAName", Predicate<>().Where("Name.Length", 3, Equal),
         "Unable to find a property Name.Length in type Person"},
        {"UnknownName", Predicate<>().Where("age", 3, Equal), "Unable to find a property age in type Person"},
        {"OptionalIsNotComparable", Predicate<>().Where("Rank", 2, Equal),
         "The type optional<int> does not implement IComparable"},
        {"TypeWithoutOrder", Predicate<>().Where("Favourite", 2, Equal),
         "The type Colour does not implement IComparable"},
        {"ValueOfAnotherType", Predicate<>().Where("Age", std::int64_t{25}, Equal), "Object must be of type int."},
    };
    const auto people = People();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto filtered = EnumerableExtensions::Where(people, c.predicate); // nothing evaluated yet
        try {
            // The first step of this loop evaluates the predicate, so the exception has to surface
            // here, in the code that enumerates.
            for (const auto& person : filtered)
                (void)person;
            ADD_FAILURE() << "no exception";
        } catch (const ArgumentException& e) {
            EXPECT_TRUE(e.Message().startsWith(QString::fromStdString(c.message))) << e.Message().toStdString();
        }
    }
}

TEST(PredicateEvaluationFailures, OrderingOnTextListsIsNotDefined)
{
    const auto people = People();
    // The predicate is a temporary that ends with this statement, so the lazy range has to keep
    // what it needs of it for the loop below.
    auto filtered = EnumerableExtensions::Where(people, Predicate<>().Where("Tags", "a", ValueComparisionType::LessThan));
    // The whole loop is the statement under test, since the call to Where alone raises nothing.
    // Text lists support Equal and NotEqual, but have no less-than.
    EXPECT_THROW(for (const auto& person : filtered)(void) person, NotSupportedException);
}

TEST(PredicateEvaluation, InheritedPropertiesAndRecordsHeldByValue)
{
    // The items are held by value here, in contrast to the shared pointers of People, and Name is
    // declared in the base struct. Of the two records named Ada, the one with number 1 is
    // excluded, which leaves 3.
    std::vector<Employee> staff(3);
    staff[0].Name = "Ada";
    staff[0].Number = 1;
    staff[1].Name = "Bob";
    staff[1].Number = 2;
    staff[2].Name = "Ada";
    staff[2].Number = 3;
    std::vector<int> numbers;
    for (const Employee& employee :
         EnumerableExtensions::Where(staff, Predicate<>().Where("Name", "Ada", Equal).Where("Number", 1, NotEqual)))
        numbers.push_back(employee.Number);
    EXPECT_EQ(numbers, std::vector<int>{3});
}

TEST(QueryTest, EmptyFilterAndSortingReturnTheInputUnchanged)
{
    const auto people = People();
    // Comparing the vectors compares the pointers, so the result must hold the very same records
    // in the same order.
    EXPECT_EQ(Query().Fetch(people), people);
    // A query treats a predicate without filters as no filter and returns everything, while Where
    // with such a predicate selects nothing, as the first case of the table shows.
    EXPECT_EQ(Query(std::make_shared<Predicate<>>()).Fetch(people), people);
}

TEST(QueryTest, FiltersThenSorts)
{
    const auto people = People();
    // Age below 36 leaves Bob and Cy, as Ada is exactly 36; descending by name then puts Cy first,
    // the reverse of the input order.
    const Query query(std::make_shared<Predicate<>>(Predicate<>().Where("Age", 36, ValueComparisionType::LessThan)),
                      std::make_shared<Lumivast::ContentModel::Querying::SortStatement<>>(
                          Lumivast::ContentModel::Querying::SortStatement<>().OrderByDescending("Name")));
    const auto fetched = query.Fetch(people);
    // Has to stop the test on a wrong size, because the next lines index into the result.
    ASSERT_EQ(fetched.size(), 2u);
    EXPECT_EQ(fetched[0]->Name, "Cy");
    EXPECT_EQ(fetched[1]->Name, "Bob");
}

} // namespace

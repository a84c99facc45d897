/*
 * Checks the order in which OrderBy returns records for a given sort statement. Each record has a
 * one-letter name, so Order can join the names and a whole result is compared as one short string.
 * The second test checks that unusable keys are refused by the call itself.
 */
#include "Lumivast.ContentModel/Querying/Linq/EnumerableExtensions.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.ContentModel/Querying/SortStatement.h"
#include "tests/Lumivast.ContentModel/Querying/QueryTestRecords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Lumivast::Common::System::ArgumentException;
using Lumivast::ContentModel::Querying::SortDirection;
using Lumivast::ContentModel::Querying::SortStatement;
using Lumivast::ContentModel::Querying::Linq::EnumerableExtensions;
using Lumivast::ContentModel::Querying::Testing::Person;

namespace {

Person P(const char* name, int age, std::optional<int> rank)
{
    Person person;
    person.Name = QString::fromLatin1(name);
    person.Age = age;
    person.Rank = rank;
    return person;
}

// Joins the names in sequence, so the text "acbd" stands for four records in that order.
std::string Order(const std::vector<Person>& people)
{
    std::string names;
    for (const Person& person : people)
        names += person.Name.toStdString();
    return names;
}

TEST(SortingTest, OrdersByTheStatement)
{
    const std::vector<Person> people{P("c", 30, 2), P("a", 20, std::nullopt), P("d", 30, 9), P("b", 20, 5)};
    struct Case
    {
        const char* name;
        SortStatement<> statement;
        std::string order;
    };
    // Records without a rank come first in both directions: ascending gives a, then 2, 5, 9 as
    // "acbd", and descending gives a, then 9, 5, 2 as "adbc". With age descending and name
    // ascending, c and d (30) precede a and b (20). Sorting by age alone keeps a before b and c
    // before d, as in the input.
    const Case cases[] = {
        {"Ascending", SortStatement<>().OrderBy("Name", SortDirection::Ascending), "abcd"},
        {"Descending", SortStatement<>().OrderByDescending("Name"), "dcba"},
        {"NullsFirstAscending", SortStatement<>().OrderBy("Rank", SortDirection::Ascending), "acbd"},
        {"NullsFirstDescending", SortStatement<>().OrderByDescending("Rank"), "adbc"},
        {"TiesGoToTheSecondKey",
         SortStatement<>().OrderByDescending("Age").OrderBy("Name", SortDirection::Ascending), "cdab"},
        {"TiesOfAllKeysKeepTheirOrder", SortStatement<>().OrderBy("Age", SortDirection::Ascending), "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Order(EnumerableExtensions::OrderBy(people, c.statement)), c.order);
    }
}

TEST(SortingTest, FailsAtOnceOnUnusableKeys)
{
    const std::vector<Person> people{P("a", 1, 1), P("b", 2, 2)};
    // The result is thrown away without being enumerated, so the exception must come from OrderBy
    // itself, unlike the lazy Where. Tags exists but is a list without an order; Nope does not
    // exist.
    EXPECT_THROW((void)EnumerableExtensions::OrderBy(people, SortStatement<>().OrderBy("Tags", SortDirection::Ascending)),
                 ArgumentException);
    EXPECT_THROW((void)EnumerableExtensions::OrderBy(people, SortStatement<>().OrderBy("Nope", SortDirection::Ascending)),
                 ArgumentException);
}

} // namespace

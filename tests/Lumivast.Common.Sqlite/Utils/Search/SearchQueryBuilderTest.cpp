/*
 * Checks how a search builder turns a base query, a list of terms and a list of columns into SQL
 * text and the values bound to it. Each term becomes a group of like conditions joined by "or"
 * over the columns, the groups are joined by "and", and the result replaces __SEARCH__. The first
 * tests compare text and values without a database; the fixture further down runs the finished
 * queries against five rows. Umlaut folding is on unless a test turns it off, and it has to act on
 * columns and terms alike for them to match.
 */
#include "Lumivast.Common.Sqlite/Utils/Search/SearchQueryBuilder.h"

#include "../../TestRecords.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "tests/support/AsyncTest.h"

#include <boost/describe.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace Lumivast::Common::Sqlite::Tests {

//! A row of the search tests' table.
struct Part
{
    std::int32_t Id = 0;
    QString Name;
    QString Number;
    std::int32_t Stock = 0;
};
// Boost.Describe exposes only the members listed here to generic code, so a new field must be
// added to this list as well.
BOOST_DESCRIBE_STRUCT(Part, (), (Id, Name, Number, Stock))

} // namespace Lumivast::Common::Sqlite::Tests

// The specialization has to stand outside the Tests namespace, in one that encloses TableTraits,
// and before the first use that would instantiate it for Part.
template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Tests::Part>
{
    using T = Lumivast::Common::Sqlite::Tests::Part;
    // The key is not auto-incremented, so whoever inserts a Part must choose a unique Id.
    static TableAnnotations Annotations() { return TableAnnotations().PrimaryKey(&T::Id); }
};

namespace Lumivast::Common::Sqlite::Tests {

using Database::SqlValue;
using Lumivast::Testing::WaitFor;
using Utils::Search::SearchQueryBuilder;

// The fixed order by Id lets the database tests compare result lists element by element.
const QString BaseQuery = QStringLiteral("select * from Part where __SEARCH__ order by Id");

TEST(SearchQueryBuilderTest, WritesOneNumberedParameterPerTermAndBindsTheTerms)
{
    SearchQueryBuilder builder(BaseQuery);
    builder.SearchFor(QStringList{QStringLiteral("a"), QStringLiteral("b")})
        .SearchIn(QStringList{QStringLiteral("Name"), QStringLiteral("Number")})
        .DoNotReplaceUmlauts();
    // A term keeps one number across all columns, so two terms over two columns bind two values,
    // not four.
    EXPECT_EQ(builder.BuildQuery(),
              QStringLiteral("select * from Part where (\"Name\" like '%'|| ?1 ||'%' or \"Number\" like '%'|| ?1 ||'%') "
                             "and (\"Name\" like '%'|| ?2 ||'%' or \"Number\" like '%'|| ?2 ||'%') order by Id"));
    EXPECT_EQ(builder.BuildParameters(), (std::vector<SqlValue>{QStringLiteral("a"), QStringLiteral("b")}));

    // With two additional parameters the terms follow them; the placeholder may appear twice.
    SearchQueryBuilder twice(QStringLiteral("select * from Part where Stock > ? and Id < ?2 and __SEARCH__ "
                                            "union select * from Part where __SEARCH__"));
    twice.WithAdditionalParameters({SqlValue(1), SqlValue(99)})
        .SearchFor(std::vector<QString>{QStringLiteral("x")})
        .SearchIn(std::vector<QString>{QStringLiteral("Name")})
        .DoNotReplaceUmlauts();
    // The start index is the number of additional values, and parameter numbers count from 1, so
    // the first term becomes ?3. Both placeholders expand to the same text and share that
    // parameter, which is why "x" is bound just once.
    EXPECT_EQ(twice.GetParameterStartIndex(), 2);
    EXPECT_EQ(twice.BuildQuery(), QStringLiteral("select * from Part where Stock > ? and Id < ?2 and "
                                                 "(\"Name\" like '%'|| ?3 ||'%') union select * from Part where "
                                                 "(\"Name\" like '%'|| ?3 ||'%')"));
    EXPECT_EQ(twice.BuildParameters(), (std::vector<SqlValue>{SqlValue(1), SqlValue(99), QStringLiteral("x")}));
}

// Columns are identifiers, quoted part by part; anything that is not one is refused at once.
TEST(SearchQueryBuilderTest, ColumnsAreQuotedIdentifiers)
{
    // A dot separates table and column, which are quoted separately; a quote inside a name is
    // doubled.
    EXPECT_EQ(SearchQueryBuilder::CreateSqlSearchString(0, {QStringLiteral("p.Name"), QStringLiteral("Odd\"Col")}, false),
              QStringLiteral("(\"p\".\"Name\" like '%'|| ?1 ||'%' or \"Odd\"\"Col\" like '%'|| ?1 ||'%')"));
    // A null name, an empty part in the middle, three parts, and an empty first part. SearchIn
    // itself throws, even though the valid "Name" stands beside the bad column.
    for (const QString& column : {QString(), QStringLiteral("a..b"), QStringLiteral("a.b.c"), QStringLiteral(".Name")}) {
        SCOPED_TRACE(column.toStdString());
        SearchQueryBuilder builder(BaseQuery);
        EXPECT_THROW(builder.SearchIn(QStringList{QStringLiteral("Name"), column}), System::ArgumentException);
    }
}

TEST(SearchQueryBuilderTest, FoldsUmlautsInTheColumnsAndInTheTerms)
{
    // The given expression is inserted unchanged and unquoted, so a caller with a column name must
    // quote it first, as the expectation for CreateSqlSearchString below does.
    EXPECT_EQ(SearchQueryBuilder::ReplaceUmlautsSql(QStringLiteral("Name")),
              QStringLiteral("REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(Name, 'Ü', 'U'), 'ü', "
                             "'u'), 'Ö', 'O'), 'ö', 'o'), 'Ä', 'A'), 'ä', 'a'), 'ß', 's')"));
    // ß becomes a single s, not ss, so "größe" turns into "grose".
    EXPECT_EQ(SearchQueryBuilder::ReplaceUmlauts(QStringLiteral("Übergröße Äpfel ÖL straße")),
              QStringLiteral("Ubergrose Apfel OL strase"));
    // Start index 4 means four values come before the term, which therefore gets ?5.
    EXPECT_EQ(SearchQueryBuilder::CreateSqlSearchString(4, {QStringLiteral("Name")}, true),
              QStringLiteral("(") + SearchQueryBuilder::ReplaceUmlautsSql(QStringLiteral("\"Name\""))
                  + QStringLiteral(" like '%'|| ?5 ||'%')"));

    SearchQueryBuilder builder(BaseQuery);
    // Nothing switches folding on here; it is the default, and the bound value is already folded.
    builder.SearchFor(QStringLiteral("Größe"), QLatin1Char(' ')).SearchIn(QStringList{QStringLiteral("Name")});
    EXPECT_EQ(builder.BuildParameters(), std::vector<SqlValue>{QStringLiteral("Grose")});
}

TEST(SearchQueryBuilderTest, TermsFromOneTextAndTheCaseWithoutTerms)
{
    SearchQueryBuilder builder(BaseQuery);
    builder.WithAdditionalParameters({SqlValue(5)}).SearchIn(QStringList{QStringLiteral("Name")});
    // No terms at all: the condition is always true and only the additional values are bound.
    EXPECT_EQ(builder.BuildQuery(), QStringLiteral("select * from Part where 1 order by Id"));
    EXPECT_EQ(builder.BuildParameters(), std::vector<SqlValue>{SqlValue(5)});

    // Splitting drops the empty pieces made by leading, doubled and trailing spaces, leaving two
    // terms.
    builder.SearchFor(QStringLiteral("  Lager  Mitte "), QLatin1Char(' '));
    EXPECT_EQ(builder.BuildParameters(),
              (std::vector<SqlValue>{SqlValue(5), QStringLiteral("Lager"), QStringLiteral("Mitte")}));

    // An empty list of terms is also "always true"; a null text gives no terms.
    builder.SearchFor(QStringLiteral("   "), QLatin1Char(' '));
    // SearchFor replaces the earlier terms rather than adding to them; otherwise "Lager" and
    // "Mitte" would still be searched.
    EXPECT_EQ(builder.BuildQuery(), QStringLiteral("select * from Part where 1 order by Id"));
    builder.SearchFor(QString(), QLatin1Char(' '));
    EXPECT_EQ(builder.BuildParameters(), std::vector<SqlValue>{SqlValue(5)});
}

TEST(SearchQueryBuilderTest, RejectsAMissingPlaceholderAndMissingColumns)
{
    EXPECT_THROW(SearchQueryBuilder{QString()}, System::ArgumentNullException);
    try {
        SearchQueryBuilder builder(QStringLiteral("select * from Part"));
        FAIL() << "expected ArgumentOutOfRangeException";
    } catch (const System::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("baseQuery"));
        // Line breaks and tabs are part of the compared text; only what follows this beginning is
        // left open.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral(
            "baseQuery must contain the SearchPlaceholder Wildcard somewhere in its query! \r\n\t\t\t\t\t"
            "This gets replaced by the actual search string. Example:\r\n\t\t\t\t\t"
            "select * from Table where __SEARCH__")));
    }

    SearchQueryBuilder builder(BaseQuery);
    builder.SearchFor(QStringList{QStringLiteral("a")});
    // Missing columns are noticed when the query is built, not when the terms are set.
    EXPECT_THROW((void)builder.BuildQuery(), System::ArgumentNullException);
}

class SearchQueryBuilderDatabaseTest : public SqliteTest
{
protected:
    void SetUp() override
    {
        SqliteTest::SetUp();
        WaitFor(Async->CreateTableAsync<Part>());
        // The expected ids are positions in this list, so new rows belong at the end, and may
        // still change the cases that match them. "Duese" is spelled out on purpose: folding turns
        // "düse" into "duse", which does not occur in it.
        const std::vector<std::pair<QString, QString>> rows{
            {QStringLiteral("Düse groß"), QStringLiteral("D-100")},
            {QStringLiteral("Duese klein"), QStringLiteral("D-200")},
            {QStringLiteral("Dichtung"), QStringLiteral("X 50%")},
            {QStringLiteral("Stößel"), QStringLiteral("S-1")},
            {QStringLiteral("Robert'); drop table Part; --"), QStringLiteral("R-1")},
        };
        std::int32_t id = 0;
        for (const auto& [name, number] : rows) {
            auto part = std::make_shared<Part>();
            part->Id = ++id;
            part->Name = name;
            part->Number = number;
            // Gives stocks 10 to 50, the range that AdditionalParametersComeFirst filters.
            part->Stock = id * 10;
            WaitFor(Async->InsertAsync(part));
        }
    }

    // Returns the ids in the order the query delivers them, without sorting.
    std::vector<std::int32_t> Search(SearchQueryBuilder& builder)
    {
        std::vector<std::int32_t> ids;
        for (const auto& part : WaitFor(builder.Execute<Part>(*Async)))
            ids.push_back(part->Id);
        return ids;
    }
};

TEST_F(SearchQueryBuilderDatabaseTest, FindsRowsWhereEveryTermOccursInSomeColumn)
{
    struct Case
    {
        const char* name;
        QString text;
        bool fold;
        std::vector<std::int32_t> ids;
    };
    // SQLite's like ignores case for ASCII letters only, so "DUSE" finds "Düse" because the column
    // is folded to "Duse" first. "D%0" becomes the pattern %D%0%, which fits the numbers D-100 and
    // D-200. The drop table text is split at its spaces into five terms, all of which occur in the
    // name of row 5.
    const Case cases[] = {
        {"umlaut finds the plain vowel and the umlaut", QStringLiteral("düse"), true, {1}},
        {"plain vowel finds the umlaut, case-insensitively", QStringLiteral("DUSE"), true, {1}},
        {"ß and s are alike", QStringLiteral("stosel"), true, {4}},
        {"ss is not ß", QStringLiteral("stossel"), true, {}},
        {"every term must occur", QStringLiteral("d groß"), true, {1}},
        {"terms may match different columns", QStringLiteral("düse 100"), true, {1}},
        {"no folding: the umlaut only finds itself", QStringLiteral("düse"), false, {1}},
        {"no folding: the plain vowel misses the umlaut", QStringLiteral("duse"), false, {}},
        {"percent in a term is a wildcard", QStringLiteral("D%0"), true, {1, 2}},
        {"a term is a value, never SQL", QStringLiteral("'); drop table Part; --"), true, {5}},
        {"no terms: every row", QStringLiteral(""), true, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchQueryBuilder builder(BaseQuery);
        builder.SearchFor(c.text, QLatin1Char(' ')).SearchIn(QStringList{QStringLiteral("Name"), QStringLiteral("Number")});
        if (!c.fold)
            builder.DoNotReplaceUmlauts();
        EXPECT_EQ(Search(builder), c.ids);
    }
    // All five rows are still there, so the drop table text was never run as a statement.
    EXPECT_EQ(WaitFor(Async->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from Part"))), 5);
}

TEST_F(SearchQueryBuilderDatabaseTest, ExecuteWithoutColumnsFailsBeforeRunning)
{
    // The returned task is not awaited, so the exception has to come from the call itself.
    try {
        (void)SearchQueryBuilder(BaseQuery).Execute<Part>(*Async);
        FAIL() << "expected ArgumentNullException";
    } catch (const System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("_searchProperties"));
    }
    // SQL errors of the finished statement fault the task.
    SearchQueryBuilder broken(QStringLiteral("select * from Missing where __SEARCH__"));
    // Without a column the builder's own check would throw and hide the SQL error meant here. With
    // no terms the condition becomes 1, leaving the unknown table as the only problem.
    broken.SearchIn(QStringList{QStringLiteral("Name")});
    EXPECT_THROW((void)WaitFor(broken.Execute<Part>(*Async)), System::Exception);
}

TEST_F(SearchQueryBuilderDatabaseTest, AdditionalParametersComeFirst)
{
    SearchQueryBuilder builder(QStringLiteral("select * from Part where Stock >= ? and Stock <= ? and __SEARCH__"));
    builder.WithAdditionalParameters({SqlValue(20), SqlValue(40)})
        .SearchFor(QStringList{QStringLiteral("d")})
        .SearchIn(QStringList{QStringLiteral("Name")});
    // Stocks 20 to 40 admit rows 2, 3 and 4, and "Stößel" has no d. Rows 1 and 5 contain a d but
    // fall outside the range.
    EXPECT_EQ(Search(builder), (std::vector<std::int32_t>{2, 3}));
}

} // namespace Lumivast::Common::Sqlite::Tests

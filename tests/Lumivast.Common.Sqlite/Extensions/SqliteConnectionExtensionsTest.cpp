/*
 * Checks, against a real SQLite connection, helpers that name, create, copy and drop tables, read
 * rows and turn values into SQL literals. Small record types come first, then the annotations that
 * map them to tables, then the tests that use both. The tests reach the same database through
 * Connection and Async, so what one side writes can be checked through the other. Several tests
 * attach a StatementRecorder before the call under test, so they can judge the SQL that was sent
 * as well as its effect.
 */
#include "Lumivast.Common.Sqlite/Extensions/SqliteAsyncConnectionExtensions.h"
#include "Lumivast.Common.Sqlite/Extensions/SqliteConnectionExtensions.h"
#include "Lumivast.Common.Sqlite/Extensions/TableMappingExtensions.h"

#include "../TestRecords.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/StatementRecorder.h"

#include <gtest/gtest.h>

namespace Lumivast::Common::Sqlite::Tests {

//! A table-name annotation of blanks only.
struct BlankNamed
{
    std::int64_t Id = 0;
};
BOOST_DESCRIBE_STRUCT(BlankNamed, (), (Id))

//! A table name that needs quoting.
struct QuoteNamed
{
    std::int64_t Id = 0;
};
BOOST_DESCRIBE_STRUCT(QuoteNamed, (), (Id))

//! A name that must be unique, and two indexes, one over two columns in annotated order.
struct UniqueNamed
{
    std::int64_t Id = 0;
    QString Name;
    std::int32_t A = 0;
    std::int32_t B = 0;
};
BOOST_DESCRIBE_STRUCT(UniqueNamed, (), (Id, Name, A, B))

//! One index annotated once unique and once not.
struct ConflictingIndex
{
    std::int32_t A = 0;
    std::int32_t B = 0;
};
BOOST_DESCRIBE_STRUCT(ConflictingIndex, (), (A, B))

//! Nothing but an ignored member.
struct NoColumns
{
    std::vector<int> Values;
};
BOOST_DESCRIBE_STRUCT(NoColumns, (), (Values))

} // namespace Lumivast::Common::Sqlite::Tests

// An explicit specialization cannot be declared inside the unrelated test namespace, so that
// namespace is closed here and opened again below. It also has to stand before the first use of
// the record that would instantiate the primary template.
template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Tests::BlankNamed>
{
    // Two blanks count as no name at all: the TableNames test expects the type's own name,
    // BlankNamed.
    static TableAnnotations Annotations() { return TableAnnotations().Table(QStringLiteral("  ")); }
};
template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Tests::QuoteNamed>
{
    // The embedded double quote has to be doubled inside a quoted identifier, so quote"named is
    // sent as "quote""named".
    static TableAnnotations Annotations() { return TableAnnotations().Table(QStringLiteral("quote\"named")); }
};
template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Tests::UniqueNamed>
{
    using T = Lumivast::Common::Sqlite::Tests::UniqueNamed;
    static TableAnnotations Annotations()
    {
        // The order numbers put B at 0 and A at 1, the reverse of the member order, so an index
        // over ("B","A") proves that the annotation decides. The unique constraint gets no index
        // name here, which makes the code derive one.
        return TableAnnotations()
            .PrimaryKey(&T::Id)
            .Unique(&T::Name)
            .Indexed(&T::B, QStringLiteral("IX_AB"), 0)
            .Indexed(&T::A, QStringLiteral("IX_AB"), 1);
    }
};
template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Tests::ConflictingIndex>
{
    using T = Lumivast::Common::Sqlite::Tests::ConflictingIndex;
    static TableAnnotations Annotations()
    {
        // Both columns belong to IX, but A asks for a unique index and B for a plain one. One
        // index cannot be both, so creating the table must throw.
        return TableAnnotations().Indexed(&T::A, QStringLiteral("IX"), 0, true).Indexed(&T::B, QStringLiteral("IX"), 1, false);
    }
};
template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Tests::NoColumns>
{
    using T = Lumivast::Common::Sqlite::Tests::NoColumns;
    // Ignoring the single member leaves the mapping with zero columns.
    static TableAnnotations Annotations() { return TableAnnotations().Ignore(&T::Values); }
};

namespace Lumivast::Common::Sqlite::Tests {

using namespace Database;
using Extensions::SqliteAsyncConnectionExtensions;
using Extensions::SqliteConnectionExtensions;
using Lumivast::Testing::StatementRecorder;
using Lumivast::Testing::WaitFor;

class ConnectionExtensionsTest : public SqliteTest
{
protected:
    // SQLite stores a null sql text for the indexes it makes by itself for key and unique
    // constraints, so the condition leaves just those made by a create index statement. The name
    // is selected as Text because LogRow maps its Message member to that column. Sorting by name
    // lets callers compare whole lists.
    [[nodiscard]] std::vector<QString> Indexes(const QString& table) const
    {
        std::vector<QString> names;
        for (const auto& row : Connection->Lock()->Query<LogRow>(
                 QStringLiteral("select name as Text from sqlite_master where type='index' and tbl_name=? and sql is not null order by name"),
                 {table}))
            names.push_back(row->Message);
        return names;
    }
    [[nodiscard]] int Count(const QString& table) const
    {
        // A table name cannot be bound as a parameter, so it goes into the text as a quoted
        // identifier.
        return Connection->Lock()->ExecuteScalar<int>(QStringLiteral("select count(*) from ") + SqlIdentifier::Quote(table));
    }
};

TEST_F(ConnectionExtensionsTest, TableNames)
{
    EXPECT_EQ(SqliteAsyncConnectionExtensions::GetTableName<BlankNamed>(), QStringLiteral("BlankNamed"));
    EXPECT_EQ(SqliteAsyncConnectionExtensions::GetTableName<Mould>(), QStringLiteral("moulds"));
    EXPECT_EQ(SqliteAsyncConnectionExtensions::GetTableName<Pair>(), QStringLiteral("Pair"));
    // The lookup goes from the member name to the column name, Message to Text. An unknown member
    // throws instead of giving an empty name.
    EXPECT_EQ(Extensions::TableMappingExtensions::ColumnNameFromPropertyName(*TableMapping::Get<LogRow>(), QStringLiteral("Message")),
              QStringLiteral("Text"));
    EXPECT_THROW((void)Extensions::TableMappingExtensions::ColumnNameFromPropertyName(*TableMapping::Get<LogRow>(), QStringLiteral("None")),
                 System::ArgumentException);
}

TEST_F(ConnectionExtensionsTest, ExistsAndDrop)
{
    // A missing table is a plain false, not an error.
    EXPECT_FALSE(WaitFor(SqliteAsyncConnectionExtensions::TableExists<QuoteNamed>(Async)));
    Connection->Lock()->CreateTable<QuoteNamed>();
    EXPECT_TRUE(WaitFor(SqliteAsyncConnectionExtensions::TableExists<QuoteNamed>(Async)));
    // Attached after the table is created, so the list holds what the drop sends and nothing else.
    // Comparing the whole list also proves that the drop is a single statement.
    StatementRecorder recorder(Connection->Lock()->Handle());
    WaitFor(SqliteAsyncConnectionExtensions::DropTableIfExists<QuoteNamed>(Async));
    EXPECT_EQ(recorder.Statements(), std::vector<QString>{QStringLiteral(R"(drop table if exists "quote""named")")});
    EXPECT_FALSE(WaitFor(SqliteAsyncConnectionExtensions::TableExists<QuoteNamed>(Async)));
    // The table is already gone. This second drop must still succeed, which the "if exists" clause
    // provides.
    WaitFor(SqliteAsyncConnectionExtensions::DropTableIfExists<QuoteNamed>(Async));
}

TEST_F(ConnectionExtensionsTest, CompositePrimaryKeyTable)
{
    StatementRecorder recorder(Connection->Lock()->Handle());
    SqliteConnectionExtensions::CreateCompositePrimaryKeyTable<Pair>(*Connection->Lock());
    const auto statements = recorder.Statements();
    // The call may send other statements as well, so the create statement is found by its
    // lowercase start and not by its position.
    const auto found = std::find_if(statements.begin(), statements.end(),
                                    [](const QString& sql) { return sql.startsWith(QStringLiteral("create table")); });
    ASSERT_NE(found, statements.end());
    const QString create = *found;
    EXPECT_TRUE(create.startsWith(QStringLiteral(R"(create table if not exists "Pair" ()"))) << create.toStdString();
    // The key has to be one clause over both columns at the end of the table definition. It is
    // written in capitals and contains() respects case, so the next check finds a lowercase key
    // clause on a single column without tripping over this one.
    EXPECT_TRUE(create.endsWith(QStringLiteral(R"(,PRIMARY KEY("Left","Right")))"))) << create.toStdString();
    EXPECT_FALSE(create.contains(QStringLiteral("primary key"))) << create.toStdString();

    auto pair = std::make_shared<Pair>();
    pair->Left = 1;
    pair->Right = 2;
    // The rows (1,2) and (1,3) share Left and are both accepted, so Left alone is not the key. The
    // third insert repeats (1,3) and is refused, which leaves two rows.
    Connection->Lock()->Insert(pair);
    pair->Right = 3;
    Connection->Lock()->Insert(pair);
    EXPECT_THROW(Connection->Lock()->Insert(pair), SQLiteException);
    EXPECT_EQ(Count(QStringLiteral("Pair")), 2);
}

// An existing table is left as it is, but the indexes it lacks are created, columns in order.
TEST_F(ConnectionExtensionsTest, CompositeKeyTableThatExists)
{
    // The table has two of the four mapped columns, so an attempt to add the others would show as
    // a column count other than 2.
    Connection->Lock()->Execute(QStringLiteral("create table UniqueNamed (Id integer, Name varchar)"));
    StatementRecorder recorder(Connection->Lock()->Handle());
    SqliteConnectionExtensions::CreateCompositePrimaryKeyTable<UniqueNamed>(*Connection->Lock());
    // Not even a "create table if not exists" may be sent: the existing table has to be noticed
    // beforehand.
    for (const QString& statement : recorder.Statements())
        EXPECT_FALSE(statement.startsWith(QStringLiteral("create table"))) << statement.toStdString();
    EXPECT_EQ(Connection->Lock()->GetTableInfo(QStringLiteral("UniqueNamed")).size(), 2u);
    // IX_AB is the annotated name. UniqueNamed_Name is built from the table and the column,
    // because the unique annotation gave no name.
    EXPECT_EQ(Indexes(QStringLiteral("UniqueNamed")), (std::vector<QString>{QStringLiteral("IX_AB"), QStringLiteral("UniqueNamed_Name")}));
    EXPECT_TRUE(Connection->Lock()->ExecuteScalar<QString>(QStringLiteral("select sql from sqlite_master where name='IX_AB'"))
                    .endsWith(QStringLiteral(R"(("B","A"))")));
}

TEST_F(ConnectionExtensionsTest, CompositeKeyTableRefusals)
{
    try {
        // ADD_FAILURE records a missing exception and carries on, so the second refusal below is
        // still tested.
        SqliteConnectionExtensions::CreateCompositePrimaryKeyTable<ConflictingIndex>(*Connection->Lock());
        ADD_FAILURE() << "created";
    } catch (const System::Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("All the columns in an index must have the same value for their Unique property"));
    }
    // The conflict must leave no index behind, not even one over A alone.
    EXPECT_TRUE(Indexes(QStringLiteral("ConflictingIndex")).empty());
    try {
        SqliteConnectionExtensions::CreateCompositePrimaryKeyTable<NoColumns>(*Connection->Lock());
        ADD_FAILURE() << "created";
    } catch (const System::Exception& error) {
        // The message gives the type with its full namespace, joined by dots instead of the C++
        // colons.
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot create a table without columns (does "
                                                  "'Lumivast.Common.Sqlite.Tests.NoColumns' have public properties?)"));
    }
}

TEST_F(ConnectionExtensionsTest, RecreateTable)
{
    Connection->Lock()->CreateTable<Mould>();
    Connection->Lock()->InsertAll(std::vector{MakeMould(QStringLiteral("A"), 1), MakeMould(QStringLiteral("B"), 2)});
    // The flag decides whether the rows are carried over into the new table: with true both moulds
    // survive, with false the table ends up empty.
    WaitFor(SqliteAsyncConnectionExtensions::RecreateTableAsync<Mould>(Async, true));
    EXPECT_EQ(Count(QStringLiteral("moulds")), 2);
    WaitFor(SqliteAsyncConnectionExtensions::RecreateTableAsync<Mould>(Async, false));
    EXPECT_EQ(Count(QStringLiteral("moulds")), 0);

    // A missing table: the plain form fails when it reads the rows, the tolerant one creates it.
    EXPECT_THROW(WaitFor(SqliteAsyncConnectionExtensions::RecreateTableAsync<LogRow>(Async, true)), SQLiteException);
    // LogRow has no table yet, so there are no rows to carry over and the result is a new, empty
    // table.
    WaitFor(SqliteAsyncConnectionExtensions::TryRecreateTableAsync<LogRow>(Async, true));
    EXPECT_TRUE(Async->TableExists<LogRow>());
    EXPECT_EQ(Count(QStringLiteral("LogRow")), 0);
}

// Rows that the new table refuses: nothing is lost, the old table stays as it was.
TEST_F(ConnectionExtensionsTest, RecreateTableFailureLosesNothing)
{
    // This table has no unique index on Name, so it accepts 'same' twice. The annotated table does
    // not, and copying the second row into it must fail.
    Connection->Lock()->Execute(QStringLiteral("create table UniqueNamed (Id integer, Name varchar, A integer, B integer)"));
    Connection->Lock()->Execute(QStringLiteral("insert into UniqueNamed values (1, 'same', 0, 0), (2, 'same', 0, 0)"));
    EXPECT_THROW(WaitFor(SqliteAsyncConnectionExtensions::RecreateTableAsync<UniqueNamed>(Async, true)), SQLiteException);
    EXPECT_EQ(Count(QStringLiteral("UniqueNamed")), 2);
    // The row count alone would not show a half-finished change. An empty index list proves that
    // the indexes of the new table are gone too.
    EXPECT_TRUE(Indexes(QStringLiteral("UniqueNamed")).empty());
    // The tolerant form forgives a missing table but not refused rows: the exception still reaches
    // the caller, and both rows are still there.
    EXPECT_THROW(WaitFor(SqliteAsyncConnectionExtensions::TryRecreateTableAsync<UniqueNamed>(Async, true)), SQLiteException);
    EXPECT_EQ(Count(QStringLiteral("UniqueNamed")), 2);
}

TEST_F(ConnectionExtensionsTest, ExecuteMultipleStopsAtTheFirstFailure)
{
    EXPECT_THROW(WaitFor(SqliteAsyncConnectionExtensions::ExecuteMultipleAsync(
                     Async, {QStringLiteral("create table t (x)"), QStringLiteral("insert into t values (1)"),
                             QStringLiteral("insert into nowhere values (1)"), QStringLiteral("insert into t values (2)")})),
                 SQLiteException);
    // One row means that the create and the first insert stay in effect although the third
    // statement failed, and that the insert of 2 never ran. The statements are therefore not
    // undone as one unit.
    EXPECT_EQ(Count(QStringLiteral("t")), 1);
}

TEST_F(ConnectionExtensionsTest, GetAll)
{
    Connection->Lock()->CreateTable<Mould>();
    Connection->Lock()->InsertAll(std::vector{MakeMould(QStringLiteral("A"), 1), MakeMould(QStringLiteral("B"), 2)});
    EXPECT_EQ(WaitFor(SqliteAsyncConnectionExtensions::GetAllAsync<Mould>(Async)).size(), 2u);
    // The filter is built from a member pointer and a value. Of the moulds A and B it keeps B,
    // recognised below by its Order of 2.
    const auto filtered = WaitFor(SqliteAsyncConnectionExtensions::GetAllAsync<Mould>(
        Async, Linq::Expressions::Col(&Mould::Name) == QStringLiteral("B")));
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered[0]->Order, 2);
}

TEST_F(ConnectionExtensionsTest, Literals)
{
    const SQLiteAsyncConnection& connection = *Async;
    // Escape doubles each single quote and adds none around the text, so the caller has to supply
    // the outer ones.
    EXPECT_EQ(SqliteAsyncConnectionExtensions::Escape(connection, QStringLiteral("it's 'x'")), QStringLiteral("it''s ''x''"));
    // A null QString and an empty one are different values here: null becomes the bare word NULL,
    // while empty becomes the quoted text ''.
    EXPECT_EQ(SqliteAsyncConnectionExtensions::EscapeNullable(connection, QString()), QStringLiteral("NULL"));
    EXPECT_EQ(SqliteAsyncConnectionExtensions::EscapeNullable(connection, QStringLiteral("")), QStringLiteral("''"));
    // The entries are escaped, quoted and joined by commas without spaces. NULL stays unquoted,
    // because 'NULL' would be a text of four letters.
    EXPECT_EQ(SqliteAsyncConnectionExtensions::ValueList(connection, std::vector<QString>{QStringLiteral("a"), QStringLiteral("it's"), QString()}),
              QStringLiteral("'a','it''s',NULL"));
    // Numbers are quoted like texts, so 1 becomes '1'. An empty optional becomes NULL.
    EXPECT_EQ(SqliteAsyncConnectionExtensions::ValueList(connection, std::vector<std::optional<int>>{1, std::nullopt}),
              QStringLiteral("'1',NULL"));
    // QString treats null and empty as equal in a comparison, so this shows that the list is empty
    // text but not which of the two it is.
    EXPECT_EQ(SqliteAsyncConnectionExtensions::ValueList(connection, std::vector<QString>{}), QString());
    try {
        (void)SqliteAsyncConnectionExtensions::Escape(connection, QString());
        ADD_FAILURE() << "escaped";
    } catch (const System::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), QStringLiteral("text"));
    }
    // SQLite reads a statement up to the first zero character, so text with one inside would cut
    // the statement short. It is refused instead of escaped.
    EXPECT_THROW((void)SqliteAsyncConnectionExtensions::Escape(connection, QStringLiteral("a") + QChar(0) + QStringLiteral("b")),
                 System::ArgumentException);
}

} // namespace Lumivast::Common::Sqlite::Tests

/*
 * Runs SQLiteConnection against database files and compares what comes back, either through the
 * mapper or through plain SQL that shows what was stored. The tests first cover single values, in
 * tick and text form, and scalar reads, then record writes, transactions and savepoints, and after
 * that statement texts, queries, schema creation, mappings, full-text tables and closing. Tests
 * open connections on paths from the shared fixture's DatabasePath, with a second file name where
 * two storage settings must not meet in one table. Order matters inside a test: later counts and
 * sums build on the rows that earlier steps left behind.
 */
#include "Lumivast.Common.Sqlite/Database/SQLiteConnection.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"

#include "../TestRecords.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

#include <limits>

namespace Lumivast::Common::Sqlite::Tests {

using namespace Database;
using System::DateTime;
using System::DateTimeKind;
using System::TimeSpan;

namespace {

// One set of values for the round-trip test. Fill changes a record that already holds valid
// defaults, so a case lists only the members it cares about; Name goes into the failure trace.
struct RoundTripCase
{
    const char* Name;
    std::function<void(AllTypes&)> Fill;
};

// Compares member by member, so that a failure names the value that was lost. The expected record
// comes first, the one read back second.
void ExpectSame(const AllTypes& expected, const AllTypes& actual)
{
    EXPECT_EQ(actual.Id, expected.Id);
    EXPECT_EQ(actual.Flag, expected.Flag);
    EXPECT_EQ(actual.Int32, expected.Int32);
    EXPECT_EQ(actual.Int64, expected.Int64);
    EXPECT_EQ(actual.UInt64, expected.UInt64);
    EXPECT_EQ(actual.Real, expected.Real);
    EXPECT_EQ(actual.Text, expected.Text);
    // Qt treats a null and an empty QString as equal, so the comparison above would pass if NULL
    // came back as empty text. The null state is therefore compared separately, here and for the
    // bytes and the optional text.
    EXPECT_EQ(actual.Text.isNull(), expected.Text.isNull());
    EXPECT_EQ(actual.Bytes, expected.Bytes);
    EXPECT_EQ(actual.Bytes.isNull(), expected.Bytes.isNull());
    // Only the tick counts are compared, so a date-time that comes back with another kind does not
    // fail here.
    EXPECT_EQ(actual.When.Ticks(), expected.When.Ticks());
    EXPECT_EQ(actual.Duration, expected.Duration);
    EXPECT_EQ(actual.Tint, expected.Tint);
    EXPECT_EQ(actual.MaybeInt, expected.MaybeInt);
    // A mismatch must stop here, because the block below dereferences both optionals. The
    // assertion leaves only this helper; the calling test goes on with its next case.
    ASSERT_EQ(actual.MaybeText.has_value(), expected.MaybeText.has_value());
    if (expected.MaybeText) {
        EXPECT_EQ(*actual.MaybeText, *expected.MaybeText);
        EXPECT_EQ(actual.MaybeText->isNull(), expected.MaybeText->isNull());
    }
    EXPECT_EQ(actual.MaybeWhen, expected.MaybeWhen);
    EXPECT_EQ(actual.MaybeId, expected.MaybeId);
}

} // namespace

class SQLiteConnectionTest : public SqliteTest
{
};

// Every mapped type survives a write and a read, on connections storing date-times and time
// spans as ticks and as text; NULL and empty text stay apart.
TEST_F(SQLiteConnectionTest, ValuesRoundTrip)
{
    const RoundTripCase cases[] = {
        {"defaults", [](AllTypes&) {}},
        {"empty text and bytes",
         [](AllTypes& r) {
             r.Text = QStringLiteral("");
             // An empty but non-null array, unlike the default-constructed member, which is null.
             // The two must come back as different values.
             r.Bytes = QByteArray("", 0);
             r.MaybeText = QStringLiteral("");
         }},
        {"typical",
         [](AllTypes& r) {
             r.Flag = true;
             r.Int32 = -42;
             // 2 to the power of 40 needs more than 32 bits, so a value narrowed on the way in or
             // out would show.
             r.Int64 = 1LL << 40;
             r.UInt64 = 12345;
             r.Real = 3.25;
             r.Text = QStringLiteral("Grüße \"quoted\" 'single' 漢字");
             // The length is given because the first byte is zero; without it the array would end
             // there and be empty.
             r.Bytes = QByteArray("\x00\x01\xff", 3);
             // A leap day, with extra ticks that give the value a part finer than a millisecond.
             // The tick form must keep that part.
             r.When = DateTime(2024, 2, 29, 13, 45, 30, 123, DateTimeKind::Utc).AddTicks(4567);
             r.Duration = TimeSpan(3, 4, 5, 6, 789);
             r.Tint = Colour::Blue;
             // A present zero, which must not come back as an absent value.
             r.MaybeInt = 0;
             r.MaybeText = QStringLiteral("x");
             r.MaybeWhen = DateTime(2001, 1, 1);
             r.MaybeId = QUuid::createUuid();
         }},
        {"extremes",
         [](AllTypes& r) {
             r.Int32 = std::numeric_limits<std::int32_t>::min();
             r.Int64 = std::numeric_limits<std::int64_t>::max();
             // This is larger than SQLite's signed 64-bit integer can hold as a positive number,
             // yet the record must read back the same unsigned value.
             r.UInt64 = std::numeric_limits<std::uint64_t>::max();
             r.Real = -1e300;
             r.When = DateTime::MaxValue;
             // A negative span with a millisecond part, so both the sign and the fraction have to
             // survive in either storage form.
             r.Duration = -TimeSpan(1, 0, 0, 0, 1);
             r.MaybeInt = std::numeric_limits<std::int32_t>::max();
         }},
    };
    // Each setting gets its own file, because the same table would otherwise hold values written
    // in two different forms.
    for (const bool asTicks : {true, false}) {
        SQLiteConnectionString cs(DatabasePath(asTicks ? QStringLiteral("ticks.db") : QStringLiteral("text.db")));
        cs.StoreDateTimeAsTicks = asTicks;
        cs.StoreTimeSpanAsTicks = asTicks;
        SQLiteConnection connection(cs);
        connection.CreateTable<AllTypes>();
        for (const RoundTripCase& testCase : cases) {
            SCOPED_TRACE(std::string(testCase.Name) + (asTicks ? " (ticks)" : " (text)"));
            auto record = std::make_shared<AllTypes>();
            record->Id = QUuid::createUuid();
            record->Text = QStringLiteral("t"); // not null by annotation
            // Runs after the defaults are set, so a case can replace them, as the empty-text case
            // does with Text.
            testCase.Fill(*record);
            // The record is cut before it is inserted, so that it equals what the text can hold:
            // the remainder of the ticks modulo one millisecond is subtracted. MaybeWhen needs no
            // cut, since the one case that sets it uses a whole day.
            if (!asTicks) // the text form keeps milliseconds
                record->When = DateTime(record->When.Ticks() - record->When.Ticks() % TimeSpan::TicksPerMillisecond);
            // The assertions here end the whole test, which keeps the dereference of the read
            // record from running on null.
            ASSERT_EQ(connection.Insert(record), 1);
            const auto read = connection.Get<AllTypes>(record->Id);
            ASSERT_TRUE(read);
            ExpectSame(*record, *read);
        }
    }
}

// The storage of each type, as other programs reading the file see it.
TEST_F(SQLiteConnectionTest, StoresValuesInTheirDocumentedForms)
{
    SQLiteConnection connection(DatabasePath());
    connection.CreateTable<AllTypes>();
    auto record = std::make_shared<AllTypes>();
    // Given in upper case with braces; the stored form expected below is lower case without them.
    record->Id = QUuid(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    record->Flag = true;
    // The column is declared not null, so the empty text has to be stored as text of length zero,
    // not as NULL.
    record->Text = QStringLiteral("");
    record->When = DateTime(2020, 1, 2, 3, 4, 5);
    record->Duration = TimeSpan(0, 1, 0, 0);
    record->Tint = Colour::Green;
    ASSERT_EQ(connection.Insert(record), 1);

    const struct
    {
        const char* Column;
        const char* ExpectedType;
        // A null QString stands for a stored NULL, while an empty one stands for stored empty
        // text.
        QString ExpectedText;
    } cases[] = {
        {"Id", "text", QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff")},
        {"Flag", "integer", QStringLiteral("1")},
        {"Text", "text", QStringLiteral("")},
        {"Bytes", "null", QString()},
        {"When", "integer", QString::number(DateTime(2020, 1, 2, 3, 4, 5).Ticks())},
        {"Duration", "integer", QString::number(TimeSpan(0, 1, 0, 0).Ticks())},
        {"Tint", "integer", QStringLiteral("2")},
        {"MaybeText", "null", QString()},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.Column);
        const QString column = QString::fromLatin1(testCase.Column);
        // SQLite's typeof reports the storage class of the value itself, whatever type the column
        // declares. The column name is placed in the text, since a name cannot be bound as a
        // parameter, and is quoted because When is an SQL keyword.
        EXPECT_EQ(connection.ExecuteScalar<QString>(QStringLiteral("select typeof(\"%1\") from AllTypes").arg(column)),
                  QString::fromLatin1(testCase.ExpectedType));
        const QString text = connection.ExecuteScalar<QString>(QStringLiteral("select \"%1\" from AllTypes").arg(column));
        EXPECT_EQ(text, testCase.ExpectedText);
        // Keeps the empty Text apart from the NULL in Bytes and MaybeText, which compare equal as
        // strings.
        EXPECT_EQ(text.isNull(), testCase.ExpectedText.isNull());
    }

    SQLiteConnectionString asText(DatabasePath(QStringLiteral("text.db")));
    // Only the date-time setting changes; the same record goes into a second file, and the
    // expected text shows that the milliseconds are written out even when they are zero.
    asText.StoreDateTimeAsTicks = false;
    SQLiteConnection textConnection(asText);
    textConnection.CreateTable<AllTypes>();
    ASSERT_EQ(textConnection.Insert(record), 1);
    EXPECT_EQ(textConnection.ExecuteScalar<QString>(QStringLiteral("select \"When\" from AllTypes")),
              QStringLiteral("2020-01-02T03:04:05.000"));
}

// A scalar read answers the type's default when the statement yields no row or NULL.
// A text is stored and read as it is: a leading U+FEFF (or U+FFFE) is a character of the text,
// not a byte-order mark to drop or to swap by.
TEST_F(SQLiteConnectionTest, ALeadingByteOrderMarkCharacterIsKept)
{
    SQLiteConnection connection(DatabasePath());
    connection.Execute(QStringLiteral("create table t (v text)"));
    for (const QString& text : {QStringLiteral("\uFEFFabc"), QStringLiteral("\uFFFEabc"), QStringLiteral("\uFEFF\u00e4\uFEFF")}) {
        EXPECT_EQ(connection.ExecuteScalar<QString>(QStringLiteral("select ?"), {text}), text);
        // Counts the characters as SQLite sees them: 4 for the first two texts and 3 for the last,
        // which also ends in the mark. No text uses surrogate pairs, so SQLite's count and
        // QString's size agree.
        EXPECT_EQ(connection.ExecuteScalar<int>(QStringLiteral("select length(?)"), {text}), text.size());
        connection.Execute(QStringLiteral("insert into t values (?)"), {text});
        // Rows of the earlier texts stay in the table, so the row just inserted is picked by its
        // rowid.
        EXPECT_EQ(connection.ExecuteScalar<QString>(QStringLiteral("select v from t where rowid = last_insert_rowid()")),
                  text);
    }
}

// Two statements lead to a missing value in different ways: one yields no row, the other yields a
// row holding NULL. The typed reads answer the same for both.
TEST_F(SQLiteConnectionTest, ScalarDefaultsOnNoRowAndNull)
{
    SQLiteConnection connection(DatabasePath());
    connection.Execute(QStringLiteral("create table t (v)"));
    const QString noRow = QStringLiteral("select v from t");
    const QString null = QStringLiteral("select null");

    for (const QString& sql : {noRow, null}) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_EQ(connection.ExecuteScalar<int>(sql), 0);
        EXPECT_EQ(connection.ExecuteScalar<double>(sql), 0.0);
        EXPECT_TRUE(connection.ExecuteScalar<QString>(sql).isNull());
        EXPECT_FALSE(connection.ExecuteScalar<std::optional<std::int64_t>>(sql).has_value());
        EXPECT_TRUE(connection.ExecuteScalar<QUuid>(sql).isNull());
        EXPECT_EQ(connection.ExecuteScalar<DateTime>(sql), DateTime::MinValue);
    }
    // The untyped read keeps the two apart: no row gives no value at all, while NULL gives a value
    // that is itself null.
    EXPECT_FALSE(connection.ExecuteScalarValue(noRow).has_value());
    EXPECT_TRUE(connection.ExecuteScalarValue(null)->IsNull());
    // Values convert across storage classes as SQLite converts them.
    EXPECT_EQ(connection.ExecuteScalar<int>(QStringLiteral("select '12abc'")), 12);
    EXPECT_EQ(connection.ExecuteScalar<QString>(QStringLiteral("select 7")), QStringLiteral("7"));
    // 1e300 lies far outside the 64-bit range, so the conversion stops at the largest integer
    // instead of wrapping.
    EXPECT_EQ(connection.ExecuteScalar<std::int64_t>(QStringLiteral("select 1e300")),
              std::numeric_limits<std::int64_t>::max());
}

// Follows one record through insert, update, replace and delete, checking the returned row count
// at each step. A count of 0 is an ordinary answer, for instance for a null pointer or a key that
// is not in the table.
TEST_F(SQLiteConnectionTest, SingleRecordWrites)
{
    SQLiteConnection connection(DatabasePath());
    connection.CreateTable<Mould>();
    connection.CreateTable<LogRow>();
    connection.CreateTable<Loose>();

    auto mould = MakeMould(QStringLiteral("A"), 1);
    EXPECT_EQ(connection.Insert(mould), 1);
    EXPECT_EQ(connection.Insert(std::shared_ptr<Mould>()), 0);
    EXPECT_EQ(connection.Update(std::shared_ptr<Mould>()), 0);
    // The record is still in the table under the same Id, so this insert breaks the primary key
    // and must surface as a constraint error.
    try {
        (void)connection.Insert(mould);
        FAIL() << "a duplicate key was inserted";
    } catch (const SQLiteException& error) {
        EXPECT_EQ(error.Result(), SQLiteException::Constraint);
    }

    mould->Name = QStringLiteral("B");
    EXPECT_EQ(connection.Update(mould), 1);
    EXPECT_EQ(connection.Find<Mould>(mould->Id)->Name, QStringLiteral("B"));
    // Updating a record whose key is not stored changes nothing and does not insert it.
    EXPECT_EQ(connection.Update(MakeMould(QStringLiteral("absent"), 2)), 0);

    mould->Name = QStringLiteral("C");
    // The key exists, so the old row gives way to the new one: the count stays at 1 and the name
    // becomes C.
    EXPECT_EQ(connection.InsertOrReplace(mould), 1);
    EXPECT_EQ(connection.ExecuteScalar<int>(QStringLiteral("select count(*) from moulds")), 1);
    EXPECT_EQ(connection.Get<Mould>(mould->Id)->Name, QStringLiteral("C"));

    EXPECT_EQ(connection.Delete(mould), 1);
    EXPECT_EQ(connection.Delete(mould), 0);
    // The two reads differ on a missing key: Find answers null, Get throws.
    EXPECT_EQ(connection.Find<Mould>(mould->Id), nullptr);
    EXPECT_THROW((void)connection.Get<Mould>(mould->Id), System::InvalidOperationException);

    // The database assigns auto-increment keys, and the record learns its own.
    auto first = std::make_shared<LogRow>();
    first->Message = QStringLiteral("one");
    auto second = std::make_shared<LogRow>();
    second->Message = QStringLiteral("two");
    ASSERT_EQ(connection.Insert(first), 1);
    ASSERT_EQ(connection.Insert(second), 1);
    // The keys are read from the same objects that were inserted, which shows that the insert
    // wrote the assigned 1 and 2 back into them.
    EXPECT_EQ(first->Id, 1);
    EXPECT_EQ(second->Id, 2);
    EXPECT_EQ(connection.Get<LogRow>(2)->Message, QStringLiteral("two"));

    // Without a primary key, the writes that need one fail with a non-SQLite error.
    auto loose = std::make_shared<Loose>();
    EXPECT_EQ(connection.Insert(loose), 1);
    EXPECT_THROW((void)connection.Update(loose), System::NotSupportedException);
    EXPECT_THROW((void)connection.Delete(loose), System::NotSupportedException);
    EXPECT_THROW((void)connection.Find<Loose>(1), System::NotSupportedException);
}

// Insert-all writes all records or none: on its own it commits as one unit; inside an open
// transaction it rolls back only its own rows.
TEST_F(SQLiteConnectionTest, InsertAllIsAllOrNothing)
{
    SQLiteConnection connection(DatabasePath());
    connection.CreateTable<Mould>();
    const auto count = [&]() { return connection.ExecuteScalar<int>(QStringLiteral("select count(*) from moulds")); };

    std::vector<std::shared_ptr<Mould>> moulds = {MakeMould(QStringLiteral("a"), 1), MakeMould(QStringLiteral("b"), 2),
                                                  MakeMould(QStringLiteral("c"), 3)};
    moulds[2]->Id = moulds[0]->Id; // the third collides with the first
    EXPECT_THROW((void)connection.InsertAll(moulds), SQLiteException);
    // The first two records went in before the third collided, and they must be gone again.
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(connection.IsInTransaction());

    connection.BeginTransaction();
    ASSERT_EQ(connection.Insert(MakeMould(QStringLiteral("kept"), 9)), 1);
    EXPECT_THROW((void)connection.InsertAll(moulds), SQLiteException);
    // The failed batch must leave the caller's transaction open, with the row inserted before it
    // intact. The count is therefore 1: neither 0, as after a full rollback, nor 3, with the
    // batch's first two rows left in.
    EXPECT_TRUE(connection.IsInTransaction());
    EXPECT_EQ(count(), 1);
    connection.Commit();
    EXPECT_EQ(count(), 1);

    // A fresh key removes the collision, so the batch adds its three rows to the kept one: 3 + 1 =
    // 4.
    moulds[2]->Id = QUuid::createUuid();
    EXPECT_EQ(connection.InsertAll(moulds), 3);
    EXPECT_EQ(count(), 4);
    for (auto& mould : moulds)
        mould->Version = 5;
    EXPECT_EQ(connection.UpdateAll(moulds), 3);
    // The kept row is not in the list, so three of the four rows carry the new version.
    EXPECT_EQ(connection.ExecuteScalar<int>(QStringLiteral("select count(*) from moulds where Version = 5")), 3);
}

TEST_F(SQLiteConnectionTest, TransactionsAndSavepoints)
{
    SQLiteConnection connection(DatabasePath());
    connection.Execute(QStringLiteral("create table t (v)"));
    connection.BeginTransaction();
    // The refused second begin must leave the first transaction usable, because the steps below go
    // on inside it.
    try {
        connection.BeginTransaction();
        FAIL() << "a second transaction began";
    } catch (const System::InvalidOperationException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot begin a transaction while already in a transaction."));
    }
    connection.Execute(QStringLiteral("insert into t values (1)"));
    const QString outer = connection.SaveTransactionPoint();
    connection.Execute(QStringLiteral("insert into t values (2)"));
    const QString inner = connection.SaveTransactionPoint();
    EXPECT_FALSE(outer.isEmpty());
    EXPECT_NE(outer, inner);
    connection.Execute(QStringLiteral("insert into t values (3)"));
    // Takes back the 3 but keeps the 2, which was inserted before this savepoint. The committed
    // sum is 1 + 2 = 3.
    connection.RollbackTo(inner);
    // Rolling back to a savepoint leaves it open in SQLite, so it still has to be released, the
    // inner one before the outer.
    connection.Release(inner);
    connection.Release(outer);
    connection.Commit();
    EXPECT_EQ(connection.ExecuteScalar<int>(QStringLiteral("select sum(v) from t")), 3);

    // A savepoint outside a transaction begins one; releasing it commits.
    const QString alone = connection.SaveTransactionPoint();
    EXPECT_TRUE(connection.IsInTransaction());
    connection.Execute(QStringLiteral("insert into t values (10)"));
    connection.Release(alone);
    EXPECT_FALSE(connection.IsInTransaction());
    connection.Rollback(); // nothing open: nothing to do
    // The earlier 3 plus the 10 committed by releasing the lone savepoint; the rollback after it
    // took nothing back.
    EXPECT_EQ(connection.ExecuteScalar<int>(QStringLiteral("select sum(v) from t")), 13);
    EXPECT_THROW(connection.Release(QStringLiteral("never opened")), SQLiteException);
}

TEST_F(SQLiteConnectionTest, StatementTexts)
{
    SQLiteConnection connection(DatabasePath());
    // A second statement in one text would be dropped: it is refused instead.
    EXPECT_THROW((void)connection.Execute(QStringLiteral("create table a (v); create table b (v)")),
                 System::ArgumentException);
    // The refusal comes before anything runs, so not even the first of the two tables exists.
    EXPECT_TRUE(connection.GetTableInfo(QStringLiteral("a")).empty());
    // A comment after the semicolon is not a second statement and is accepted. Creating a table
    // changes no rows, hence 0.
    EXPECT_EQ(connection.Execute(QStringLiteral("create table a (v);  -- trailing comment\n")), 0);
    // One placeholder but two arguments: the surplus is an error and is not ignored.
    EXPECT_THROW((void)connection.Execute(QStringLiteral("insert into a values (?)"), {1, 2}),
                 System::ArgumentException);
    try {
        (void)connection.Execute(QStringLiteral("select * from missing"));
        FAIL();
    } catch (const SQLiteException& error) {
        EXPECT_EQ(error.Result(), SQLiteException::Error);
        EXPECT_TRUE(error.Message().contains(QStringLiteral("no such table")));
    }
    // The changed-row count is the statement's own, never a stale count of an earlier one.
    EXPECT_EQ(connection.Execute(QStringLiteral("insert into a values (1), (2)")), 2);
    // The insert before it changed 2 rows, and SQLite's own change counter is not reset by a
    // create. The 0 shows that this leftover is not passed on.
    EXPECT_EQ(connection.Execute(QStringLiteral("create table b (v)")), 0);
    EXPECT_EQ(connection.Execute(QStringLiteral("update a set v = 5")), 2);
}

TEST_F(SQLiteConnectionTest, QueriesMapColumnsByName)
{
    SQLiteConnection connection(DatabasePath());
    connection.CreateTable<LogRow>();
    // Inserted out of order, so that the sorted results below come from the query and not from the
    // order of insertion.
    for (int level : {3, 1, 2}) {
        auto row = std::make_shared<LogRow>();
        row->Message = QStringLiteral("level %1").arg(level);
        row->Level = level;
        connection.Insert(row);
    }
    // Result columns are matched to members by column name (annotated or not, any case);
    // columns the record lacks are skipped, members the result lacks keep their defaults.
    const auto rows = connection.Query<LogRow>(
        QStringLiteral("select level, text, 99 as Unknown from LogRow where Level >= ? order by Level"), {2});
    // Of the levels 3, 1 and 2, the bound minimum of 2 leaves 2 and 3.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Level, 2);
    // The member Message is filled from the result column text, through its annotated column name
    // and regardless of case.
    EXPECT_EQ(rows[0]->Message, QStringLiteral("level 2"));
    // Id was not selected, so it stays at its default although the stored row has a key.
    EXPECT_EQ(rows[0]->Id, 0);

    std::vector<int> levels;
    for (const auto& row : connection.DeferredQuery<LogRow>(QStringLiteral("select * from LogRow order by Level")))
        levels.push_back(row->Level);
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3}));
}

TEST_F(SQLiteConnectionTest, CreateTableCreatesThenMigrates)
{
    SQLiteConnection connection(DatabasePath());
    // A missing table is answered with an empty column list, not with an error; other tests use
    // this to check that a table does not exist.
    EXPECT_TRUE(connection.GetTableInfo(QStringLiteral("moulds")).empty());
    // An older version of the table lacks the Remark column and the indexes.
    connection.Execute(QStringLiteral("create table moulds (Id varchar(36) primary key not null, Version bigint, "
                                      "Name varchar, \"Order\" integer)"));
    EXPECT_EQ(connection.CreateTable<Mould>(), CreateTableResult::Migrated);
    const auto columns = connection.GetTableInfo(QStringLiteral("moulds"));
    // The four old columns stay as they are and the missing one is appended, so Remark is at index
    // 4.
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(columns[4].Name, QStringLiteral("Remark"));
    // Reads the index definitions back from the schema as one string. The filter on sql leaves out
    // the index SQLite makes by itself for the primary key, which has no statement text; sorting
    // by name makes the result predictable.
    const QString indexes = connection.ExecuteScalar<QString>(
        QStringLiteral("select group_concat(sql, ' | ') from (select sql from sqlite_master where type = 'index' "
                       "and tbl_name = 'moulds' and sql is not null order by name)"));
    // The named index covers two columns in its own order, Order before Name, though the table has
    // them the other way round.
    EXPECT_EQ(indexes, QStringLiteral("CREATE INDEX \"IX_Mould_Name_Order\" on \"moulds\"(\"Order\",\"Name\") | "
                                      "CREATE INDEX \"moulds_Version\" on \"moulds\"(\"Version\")"));

    EXPECT_EQ(connection.CreateTable<LogRow>(), CreateTableResult::Created);
    // SQLite keeps the text of the create statement, so this pins the generated SQL down to its
    // line breaks and quoting.
    EXPECT_EQ(connection.ExecuteScalar<QString>(QStringLiteral("select sql from sqlite_master where name = 'LogRow'")),
              QStringLiteral("CREATE TABLE \"LogRow\" (\n\"Id\" integer primary key autoincrement not null,\n"
                             "\"Text\" varchar,\n\"Level\" integer)"));
    // An existing table answers Migrated even when no column is missing.
    EXPECT_EQ(connection.CreateTable<LogRow>(), CreateTableResult::Migrated);

    EXPECT_EQ(connection.DropTable<LogRow>(), 0);
    EXPECT_TRUE(connection.GetTableInfo(QStringLiteral("LogRow")).empty());
    // Dropping a table that is already gone is not an error.
    EXPECT_NO_THROW((void)connection.DropTable<LogRow>());
}

// Checks the generated column declarations without opening a database. Among these cases only the
// key and the annotated Text carry "not null"; a plain integer is declared just like an optional
// one.
TEST_F(SQLiteConnectionTest, ColumnDeclarations)
{
    const auto map = TableMapping::Get<AllTypes>();
    const struct
    {
        const char* Property;
        // Passed for both the date-time and the time-span setting. When and Duration appear twice,
        // since their declared type depends on it.
        bool Ticks;
        const char* Expected;
    } cases[] = {
        {"Id", true, "\"Id\" varchar(36) primary key not null"},
        {"Flag", true, "\"Flag\" integer"},
        {"Int32", true, "\"Int32\" integer"},
        {"Int64", true, "\"Int64\" bigint"},
        {"Real", true, "\"Real\" float"},
        {"Text", true, "\"Text\" varchar not null"},
        {"Bytes", true, "\"Bytes\" blob"},
        {"When", true, "\"When\" bigint"},
        {"When", false, "\"When\" datetime"},
        {"Duration", true, "\"Duration\" bigint"},
        {"Duration", false, "\"Duration\" time"},
        {"Tint", true, "\"Tint\" integer"},
        {"MaybeInt", true, "\"MaybeInt\" integer"},
        {"MaybeId", true, "\"MaybeId\" varchar(36)"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.Property);
        const auto* column = map->FindColumnWithPropertyName(QString::fromLatin1(testCase.Property));
        ASSERT_TRUE(column);
        EXPECT_EQ(SQLiteConnection::ColumnDeclaration(*column, testCase.Ticks, testCase.Ticks),
                  QString::fromLatin1(testCase.Expected));
    }
    // A member left out of the mapping is not found by its name either.
    EXPECT_EQ(map->FindColumnWithPropertyName(QStringLiteral("NotStored")), nullptr);
}

TEST_F(SQLiteConnectionTest, Mappings)
{
    const auto mould = TableMapping::Get<Mould>();
    EXPECT_EQ(mould->TableName(), QStringLiteral("moulds"));
    EXPECT_TRUE(mould->HasTableAnnotation());
    EXPECT_EQ(mould->MappedTypeName(), QStringLiteral("Mould"));
    // Base members first, in declaration order.
    std::vector<QString> names;
    for (const auto& column : mould->Columns())
        names.push_back(column.Name());
    EXPECT_EQ(names, (std::vector<QString>{"Id", "Version", "Name", "Order", "Remark"}));
    EXPECT_EQ(mould->FindColumnWithMember(&Mould::Order)->Name(), QStringLiteral("Order"));
    // The key is declared in the base type, and looking it up by that base member must give the
    // very same column object as PK.
    EXPECT_EQ(mould->FindColumnWithMember(&Entity::Id), mould->PK());
    EXPECT_EQ(mould->FindColumn(QStringLiteral("order"))->PropertyName(), QStringLiteral("Order"));

    const auto log = TableMapping::Get<LogRow>();
    EXPECT_FALSE(log->HasTableAnnotation());
    EXPECT_EQ(log->FindColumnWithPropertyName(QStringLiteral("Message"))->Name(), QStringLiteral("Text"));
    // The plain insert leaves out the auto-increment Id, so that the database assigns it. The
    // replacing insert needs the key to find the row it replaces, hence 3 columns instead of 2.
    EXPECT_EQ(log->InsertColumns().size(), 2u);
    EXPECT_EQ(log->InsertOrReplaceColumns().size(), 3u);
    // With two keys marked, the mapping's key is the last one.
    EXPECT_EQ(TableMapping::Get<Pair>()->PK()->Name(), QStringLiteral("Right"));
    EXPECT_EQ(TableMapping::Get<Loose>()->PK(), nullptr);
    // One mapping per type and create flags, shared.
    EXPECT_EQ(TableMapping::Get<Mould>(), mould);
    // Other create flags give a mapping of their own, so a full-text variant does not alter the
    // one shared by ordinary tables.
    EXPECT_NE(TableMapping::Get<Mould>(CreateFlag::FullTextSearch4), mould);
}

TEST_F(SQLiteConnectionTest, FullTextSearchTables)
{
    SQLiteConnection connection(DatabasePath());
    EXPECT_EQ(connection.CreateTable<Loose>(CreateFlag::FullTextSearch4), CreateTableResult::Created);
    EXPECT_TRUE(connection.ExecuteScalar<QString>(QStringLiteral("select sql from sqlite_master where name = 'Loose'"))
                    .contains(QStringLiteral("using fts4 (")));
    auto row = std::make_shared<Loose>();
    row->Name = QStringLiteral("casting mould");
    connection.Insert(row);
    // With the table's name on the left, match searches all its columns. The single word is enough
    // to find the row, whose name is "casting mould".
    EXPECT_EQ(connection.Query<Loose>(QStringLiteral("select * from Loose where Loose match ?"), {QStringLiteral("mould")})
                  .size(),
              1u);
}

TEST_F(SQLiteConnectionTest, OpenAndClose)
{
    SQLiteConnectionString missingFolder(DatabasePath(QStringLiteral("no/such/folder/x.db")));
    try {
        SQLiteConnection connection(missingFolder);
        FAIL() << "opened a file in a missing folder";
    } catch (const SQLiteException& error) {
        // SQLite creates a missing file but not a missing folder, so opening fails in the
        // constructor with this code.
        EXPECT_EQ(error.Result(), SQLiteException::CannotOpen);
    }
    SQLiteConnectionString withKey(DatabasePath());
    withKey.Key = QStringLiteral("secret");
    EXPECT_THROW(SQLiteConnection{withKey}, System::NotSupportedException);
    SQLiteConnectionString withEmptyKey(DatabasePath());
    withEmptyKey.Key = QStringLiteral("");
    EXPECT_NO_THROW(SQLiteConnection{withEmptyKey});

    SQLiteConnection connection(DatabasePath());
    connection.Execute(QStringLiteral("create table t (v)"));
    connection.Execute(QStringLiteral("insert into t values (1), (2)"));
    {
        // A statement still in use keeps the database from closing.
        auto rows = connection.DeferredQuery<Loose>(QStringLiteral("select v as Value from t"));
        // Starting the iteration puts the statement in use, and the iterator keeps it so until the
        // end of this block.
        auto it = rows.begin();
        EXPECT_THROW(connection.Close(), SQLiteException);
        // The refused close must leave the connection open, so that it can be closed later.
        EXPECT_TRUE(connection.IsOpen());
    }
    // The query and its iterator ended with the block and gave up the statement, so the same call
    // now succeeds. Closing once more does nothing, while running a statement on the closed
    // connection throws.
    connection.Close();
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_NO_THROW(connection.Close());
    EXPECT_THROW((void)connection.Execute(QStringLiteral("select 1")), System::ObjectDisposedException);
}

} // namespace Lumivast::Common::Sqlite::Tests

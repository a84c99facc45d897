/*
 * Checks a base class that creates and drops a SQLite view from the name and select text its
 * subclass supplies. PeopleView hands out both and lets a test change the select between two
 * calls. Create first awaits the content, then drops a view of that name and creates the new one;
 * the tests see this order in the recorded statements, in rows read from the old view, and in the
 * view being gone after a refused select. Temporary views are checked through several connections
 * to one database file.
 */
#include "Lumivast.Common.Sqlite/Views/SqliteBaseView.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"

#include "../TestRecords.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

namespace Lumivast::Common::Sqlite::Tests {

using Lumivast::Testing::WaitFor;

namespace {

//! A view of the names in "people"; its content can be changed, and it reads the number of rows
//! of its own older definition while the content is built.
class PeopleView : public Views::SqliteBaseView
{
public:
    explicit PeopleView(bool tempView = false, QString name = QStringLiteral("people view"))
        : SqliteBaseView(tempView)
        , _name(std::move(name))
    {
    }

    [[nodiscard]] QString Name() const override { return _name; }
    [[nodiscard]] QCoro::Task<QString> Content(Connection connection) override
    {
        // The query names "people view" literally, so this flag needs a view of the default name
        // that already exists; without one the query fails before any content is returned.
        if (ReadOldView) {
            QCoro::Task<int> rows = connection->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from \"people view\""));
            OldRows = co_await std::move(rows);
        }
        co_return Select;
    }

    QString Select = QStringLiteral("SELECT Name FROM people");
    bool ReadOldView = false;
    // Starts at -1, which no row count can be, so a read that did not happen differs from an empty
    // view.
    int OldRows = -1;

private:
    QString _name;
};

} // namespace

class SqliteBaseViewTest : public SqliteTest
{
protected:
    void SetUp() override
    {
        SqliteTest::SetUp();
        Connection->Lock()->Execute(QStringLiteral("create table people (Name varchar, Age integer)"));
        // The ages 36 and 41 lie on both sides of the limit of 40 that a later definition filters
        // by.
        Connection->Lock()->Execute(QStringLiteral("insert into people values ('Ada', 36), ('Alan', 41)"));
    }

    // The catalogue name is put into the text because SQLite cannot bind a table name as a
    // parameter. Permanent views are listed in sqlite_master, temporary ones in the
    // sqlite_temp_master of their own connection.
    int ViewCount(const std::shared_ptr<Database::SQLiteAsyncConnectionExt>& connection, const QString& master)
    {
        return WaitFor(connection->ExecuteScalarAsync<int>(
            QStringLiteral("select count(*) from %1 where type = 'view' and name = 'people view'").arg(master)));
    }
};

TEST_F(SqliteBaseViewTest, StatementsAsTheyAreSent)
{
    struct Case
    {
        const char* name;
        bool temp;
        QString create;
    };
    // The statements are compared character by character, so the second blank in the permanent
    // form counts.
    const std::vector<Case> cases = {
        {"permanent: two blanks", false, QStringLiteral("CREATE  VIEW \"people view\" AS SELECT Name FROM people;")},
        {"temporary", true, QStringLiteral("CREATE TEMP VIEW \"people view\" AS SELECT Name FROM people;")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeopleView view(c.temp);
        // The recorder starts after the set-up has made its table, so the list holds what Create
        // and Drop send: two statements from the first and one from the second.
        StatementRecorder recorder(Connection->Lock()->Handle());
        WaitFor(view.Create(Async));
        WaitFor(view.Drop(Async));
        EXPECT_EQ(recorder.Statements(),
                  (std::vector<QString>{QStringLiteral("DROP VIEW IF EXISTS \"people view\";"), c.create,
                                        QStringLiteral("DROP VIEW IF EXISTS \"people view\";")}));
    }
}

// The name is an identifier, never SQL: quotes in it are doubled, and a name that reads like a
// statement names a view.
TEST_F(SqliteBaseViewTest, TheNameIsQuoted)
{
    // If the quote were not doubled, it would end the identifier early, and the rest would run as
    // a select and a DROP TABLE, with the dashes hiding what follows.
    const QString name = QStringLiteral("v\" AS SELECT 1; DROP TABLE people; --");
    PeopleView view(false, name);
    WaitFor(view.Create(Async));
    // The name is bound as a parameter here, so it is compared as plain text and needs no quoting.
    // The two people counted next show that the table was not dropped.
    EXPECT_EQ(WaitFor(Async->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from sqlite_master where type = 'view' and name = ?"), {name})), 1);
    EXPECT_EQ(WaitFor(Async->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from people"))), 2);
    WaitFor(view.Drop(Async));
    EXPECT_EQ(WaitFor(Async->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from sqlite_master where type = 'view'"))), 0);
}

TEST_F(SqliteBaseViewTest, CreateReplacesTheOlderDefinition)
{
    PeopleView view;
    WaitFor(view.Drop(Async)); // nothing to drop: no failure
    WaitFor(view.Create(Async));

    // The content is built while the old view still exists.
    view.ReadOldView = true;
    // With this condition the view has one row, while the older definition has two, so the row
    // counts tell which definition was read.
    view.Select = QStringLiteral("SELECT Name FROM people WHERE Age > 40");
    WaitFor(view.Create(Async));
    // Two means the old view was still there when the content was built. Dropping it first would
    // have made the query in Content fail.
    EXPECT_EQ(view.OldRows, 2);
    EXPECT_EQ(ViewCount(Async, QStringLiteral("sqlite_master")), 1);
    EXPECT_EQ(WaitFor(Async->ExecuteScalarAsync<QString>(QStringLiteral("select Name from \"people view\""))),
              QStringLiteral("Alan"));

    // A statement SQLite refuses fails after the drop: the view is gone.
    view.ReadOldView = false;
    view.Select = QStringLiteral("SELECT FROM");
    EXPECT_THROW(WaitFor(view.Create(Async)), Database::SQLiteException);
    EXPECT_EQ(ViewCount(Async, QStringLiteral("sqlite_master")), 0);
}

TEST_F(SqliteBaseViewTest, ATemporaryViewBelongsToItsConnection)
{
    // A second connection to the same file sees the same permanent objects but has its own
    // temporary ones.
    auto other = std::make_shared<Database::SQLiteAsyncConnectionExt>(
        std::make_shared<Database::SQLiteConnectionWithLock>(DatabasePath()));
    PeopleView view(true);
    WaitFor(view.Create(other));
    EXPECT_EQ(ViewCount(other, QStringLiteral("sqlite_temp_master")), 1);
    EXPECT_EQ(ViewCount(Async, QStringLiteral("sqlite_temp_master")), 0);
    EXPECT_EQ(ViewCount(Async, QStringLiteral("sqlite_master")), 0);

    // SQLite discards temporary views when their connection closes, so the newly opened connection
    // finds none, although it uses the same file.
    WaitFor(other->SynchronousConnection()->CloseAsync());
    auto reopened = std::make_shared<Database::SQLiteAsyncConnectionExt>(
        std::make_shared<Database::SQLiteConnectionWithLock>(DatabasePath()));
    EXPECT_EQ(ViewCount(reopened, QStringLiteral("sqlite_temp_master")), 0);
}

} // namespace Lumivast::Common::Sqlite::Tests

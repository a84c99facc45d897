/*
 * Exercises a repository against a real SQLite file: the statements it sends, the rows it leaves
 * and the errors it raises. Constraint and disk-full errors are translated into exceptions that
 * carry the SQLite error inside, and others pass through. Single typed writes answer true or
 * false, whereas list writes compare the changed rows with the list's length and throw on a
 * difference, leaving earlier rows written. The untyped interface, cancellation and a repository
 * that looks up its connection by label are covered as well. Results are checked on the connection
 * directly where the repository's own answer would not be enough.
 */
#include "Lumivast.EntityModel.Sqlite/SqliteEntityRepository.h"

#include "TestRecords.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common.Sqlite/IDatabaseProvider.h"
#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "Lumivast.EntityModel.Sqlite/Exceptions/DiskFullException.h"
#include "Lumivast.EntityModel/UniqueConstraintViolationException.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/StatementRecorder.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>

namespace Lumivast::EntityModel::Sqlite::Tests {

using namespace Common::Linq::Expressions;
using Common::Sqlite::Database::SQLiteException;
using Lumivast::Testing::StatementRecorder;
using Lumivast::Testing::WaitFor;
using Repository = SQLite::SqliteEntityRepository<Mould>;

namespace {

//! Connections by label, as the connection service hands them out.
class FakeProvider : public Common::Sqlite::IDatabaseProvider
{
public:
    using AsyncConnection = std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt>;

    // Setting a label again replaces its connection, which is how the last test moves a repository
    // to another database.
    void Set(const QString& label, AsyncConnection connection) { _connections[label] = std::move(connection); }
    [[nodiscard]] AsyncConnection MainConnection() const override { return GetConnectionByLabel(QStringLiteral("MAIN")); }
    [[nodiscard]] AsyncConnection GetConnectionByLabel(const QString& connectionLabel) const override
    {
        // An unknown label gives null and no exception; turning that into an error message is left
        // to the repository.
        const auto found = _connections.find(connectionLabel);
        return found != _connections.end() ? found->second : nullptr;
    }
    [[nodiscard]] QString GetLabelForConnection(const AsyncConnection& connection) const override
    {
        // Compares the pointers, so a second wrapper around the same database would not be found.
        for (const auto& [label, held] : _connections) {
            if (held == connection)
                return label;
        }
        // An unregistered connection has a null label.
        return {};
    }

private:
    std::map<QString, AsyncConnection> _connections;
};

//! Runs `action` for every statement SQLite starts on the connection.
class StatementHook
{
public:
    StatementHook(sqlite3* db, std::function<void(const QString&)> action) : _db(db), _action(std::move(action))
    {
        // Passes this object as the callback's context, so its address must stay valid and
        // unchanged until the destructor. A connection holds one trace callback, and registering
        // here replaces an earlier one.
        sqlite3_trace_v2(_db, SQLITE_TRACE_STMT, &StatementHook::OnTrace, this);
    }
    // Unregisters the callback before the object goes away; a later statement would otherwise call
    // into a destroyed object.
    ~StatementHook() { sqlite3_trace_v2(_db, 0, nullptr, nullptr); }
    // A copy's destructor would remove the callback while the original is still in use.
    StatementHook(const StatementHook&) = delete;
    StatementHook& operator=(const StatementHook&) = delete;

private:
    // Static because SQLite takes a plain function pointer; the object comes back through the
    // context. For a statement event the third argument is the prepared statement.
    static int OnTrace(unsigned, void* context, void* statement, void*)
    {
        // Gives the text with its question marks, not the bound values. SQLite may have no text
        // for a statement, in which case the action gets an empty string.
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        static_cast<StatementHook*>(context)->_action(QString::fromUtf8(sql ? sql : ""));
        return 0;
    }

    sqlite3* _db;
    std::function<void(const QString&)> _action;
};

// Checks a translated error on both levels: the outer type and message, and the SQLite result code
// of the error kept inside. An outer exception of another type is not caught here and fails the
// test.
template <typename TException>
void ExpectTranslated(const std::function<void()>& run, const QString& message, int sqliteResult)
{
    try {
        run();
        ADD_FAILURE() << "no failure";
    } catch (const TException& error) {
        EXPECT_EQ(error.Message(), message);
        try {
            // The inner exception is held as a pointer without a visible type, so it is thrown
            // again to let the catch clauses sort it.
            std::rethrow_exception(error.InnerException());
        } catch (const SQLiteException& inner) {
            EXPECT_EQ(inner.Result(), sqliteResult);
        } catch (...) {
            ADD_FAILURE() << "the inner exception is no SQLite error";
        }
    }
}

// Used for the row count checks of list writes and for a label without a connection. Just the
// outer message is compared.
void ExpectInvalidOperation(const std::function<void()>& run, const QString& message)
{
    try {
        run();
        ADD_FAILURE() << "no failure";
    } catch (const Common::System::InvalidOperationException& error) {
        EXPECT_EQ(error.Message(), message);
    }
}

const QString ConstraintMessage = QStringLiteral("Unable to insert an entity, constraints failed!");

} // namespace

class SqliteEntityRepositoryTest : public SqliteTest
{
protected:
    void SetUp() override
    {
        SqliteTest::SetUp();
        Connection->Lock()->CreateTable<Mould>();
        // The repository uses the asynchronous connection, while the tests look at the same
        // database through Connection.
        Repo = std::make_shared<Repository>(Async);
    }

    // Versions and names count up from firstVersion, and levels alternate from 0. Moulds(3) gives
    // versions 1, 2, 3 with levels 0, 1, 0. Nothing is written yet.
    [[nodiscard]] std::vector<std::shared_ptr<Mould>> Moulds(int count, std::int64_t firstVersion = 1) const
    {
        std::vector<std::shared_ptr<Mould>> moulds;
        for (int i = 0; i < count; ++i)
            moulds.push_back(MakeMould(QStringLiteral("M%1").arg(firstVersion + i), firstVersion + i, i % 2));
        return moulds;
    }
    // Counts with its own statement, so the check does not depend on the repository being tested.
    [[nodiscard]] int Rows() const { return Connection->Lock()->ExecuteScalar<int>(QStringLiteral("select count(*) from \"Mould\"")); }

    std::shared_ptr<Repository> Repo;
};

// Every fetch carries a limit and an offset; a count selects count(*).
TEST_F(SqliteEntityRepositoryTest, FetchStatements)
{
    // Done before the recorder is attached, so the inserts do not appear among the recorded
    // statements.
    WaitFor(Repo->Insert(Moulds(3)));
    StatementRecorder recorder(Connection->Lock()->Handle());
    // Level 0 matches versions 1 and 3. Without a limit the largest 32-bit integer is written, and
    // an explicit 0 really means no rows. With offset 2, one of the three rows remains. Looking
    // for one entity adds limit 1, and finding none gives null.
    const struct
    {
        const char* Name;
        std::function<std::size_t()> Run;
        std::size_t Rows;
        QString Statement;
    } cases[] = {
        {"without limit and offset", [&] { return WaitFor(Repo->Fetch(Col(&Mould::Level) == 0)).size(); }, 2,
         QStringLiteral(R"(select * from "Mould" where ("Level" = ?) limit 2147483647 offset 0)")},
        {"with a limit of 0", [&] { return WaitFor(Repo->Fetch(Col(&Mould::Level) == 0, 0)).size(); }, 0,
         QStringLiteral(R"(select * from "Mould" where ("Level" = ?) limit 0 offset 0)")},
        {"with limit and offset", [&] { return WaitFor(Repo->Fetch(Col(&Mould::Version) > 0, 5, 2)).size(); }, 1,
         QStringLiteral(R"(select * from "Mould" where ("Version" > ?) limit 5 offset 2)")},
        {"one, found", [&] { return std::size_t(WaitFor(Repo->FetchOne(Col(&Mould::Version) == 2)) != nullptr); }, 1,
         QStringLiteral(R"(select * from "Mould" where ("Version" = ?) limit 1 offset 0)")},
        {"one, none", [&] { return std::size_t(WaitFor(Repo->FetchOne(Col(&Mould::Version) == 9)) != nullptr); }, 0,
         QStringLiteral(R"(select * from "Mould" where ("Version" = ?) limit 1 offset 0)")},
        {"a count", [&] { return std::size_t(WaitFor(Repo->Count(Col(&Mould::Level) == 1))); }, 1,
         QStringLiteral(R"(select count(*) from "Mould" where ("Level" = ?))")},
        {"a count of all", [&] { return std::size_t(WaitFor(Repo->Count())); }, 3, QStringLiteral(R"(select count(*) from "Mould")")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        recorder.Clear();
        EXPECT_EQ(c.Run(), c.Rows);
        // Compares the full list, so a second statement sent by the same call would fail the row
        // too.
        EXPECT_EQ(recorder.Statements(), std::vector<QString>{c.Statement});
    }
}

TEST_F(SqliteEntityRepositoryTest, SingleWrites)
{
    const auto mould = MakeMould(QStringLiteral("A"), 1);
    EXPECT_TRUE(WaitFor(Repo->Insert(mould)));
    // The same object again means the same key, which SQLite rejects as a constraint violation.
    ExpectTranslated<UniqueConstraintViolationException>([&] { (void)WaitFor(Repo->Insert(mould)); }, ConstraintMessage,
                                                         SQLiteException::Constraint);
    mould->Name = QStringLiteral("B");
    EXPECT_TRUE(WaitFor(Repo->Update(mould)));
    EXPECT_EQ(WaitFor(Repo->FetchOne(Col(&Mould::Id) == mould->Id))->Name, QStringLiteral("B"));
    const auto absent = MakeMould(QStringLiteral("X"), 9);
    // A key that is not in the table changes no row, and a single write reports that as false. The
    // list form further down throws instead.
    EXPECT_FALSE(WaitFor(Repo->Update(absent)));
    EXPECT_FALSE(WaitFor(Repo->Delete(absent)));
    // A null entity writes nothing and gives false. The explicit type picks the overload for a
    // single entity.
    EXPECT_FALSE(WaitFor(Repo->Insert(std::shared_ptr<Mould>())));
    EXPECT_TRUE(WaitFor(Repo->Delete(mould)));
    EXPECT_EQ(Rows(), 0);

    // A constraint of another kind is reported the same way, for updates as well.
    Connection->Lock()->Execute(QStringLiteral("create unique index IX_Name on \"Mould\" (\"Name\")"));
    const auto first = MakeMould(QStringLiteral("N"), 1);
    const auto second = MakeMould(QStringLiteral("O"), 2);
    WaitFor(Repo->Insert(std::vector{first, second}));
    // The key is still its own; the collision is with the new unique index on Name.
    second->Name = QStringLiteral("N");
    ExpectTranslated<UniqueConstraintViolationException>([&] { (void)WaitFor(Repo->Update(second)); }, ConstraintMessage,
                                                         SQLiteException::Constraint);
}

TEST_F(SqliteEntityRepositoryTest, ListWritesCheckTheChangedRows)
{
    // The third of five collides: the first two stay written, the last two are not tried.
    const auto moulds = Moulds(5);
    // Occupies the key of the third entity in advance, so the list insert fails in the middle.
    WaitFor(Repo->Insert(moulds[2]));
    ExpectTranslated<UniqueConstraintViolationException>([&] { (void)WaitFor(Repo->Insert(moulds)); }, ConstraintMessage,
                                                         SQLiteException::Constraint);
    // The row written beforehand plus the first two of the list. The list is not undone as a whole
    // when it fails.
    EXPECT_EQ(Rows(), 3);
    // Versions 4 and 5 came after the collision and must not be in the table.
    EXPECT_EQ(WaitFor(Repo->Count(Col(&Mould::Version) > 3)), 0);

    // An update of three whose second key is missing updates the others, then fails.
    for (const auto& mould : moulds)
        mould->Name = QStringLiteral("updated");
    // moulds[3] was never written and stands between two existing ones. Both of those are updated,
    // which shows that the missing row does not stop the list and is noticed only in the final
    // count.
    ExpectInvalidOperation([&] { (void)WaitFor(Repo->Update(std::vector{moulds[0], moulds[3], moulds[1]})); },
                           QStringLiteral("Updating 3 objects of type Mould resulted in only 2 affected rows"));
    EXPECT_EQ(WaitFor(Repo->Count(Col(&Mould::Name) == "updated")), 2);

    // A delete of four of which three exist deletes those, then fails with the full type name.
    ExpectInvalidOperation([&] { (void)WaitFor(Repo->Delete(std::vector{moulds[0], moulds[1], moulds[2], moulds[3]})); },
                           QStringLiteral("Failed to delete all 4 entities of type Lumivast.EntityModel.Sqlite.Tests.Mould"));
    EXPECT_EQ(Rows(), 0);

    // An absent entry writes nothing, so the count check reports it.
    ExpectInvalidOperation([&] { (void)WaitFor(Repo->Insert(std::vector{moulds[4], std::shared_ptr<Mould>()})); },
                           QStringLiteral("Inserting 2 objects of type Mould resulted in only 1 affected rows"));

    // A successful list write answers the very objects it was given.
    const auto more = Moulds(2, 10);
    const auto written = WaitFor(Repo->Insert(more));
    // Compares shared pointers, so equal copies would not be enough.
    EXPECT_EQ(written, more);
}

TEST_F(SqliteEntityRepositoryTest, EmptyListRunsNoStatement)
{
    StatementRecorder recorder(Connection->Lock()->Handle());
    EXPECT_TRUE(WaitFor(Repo->Insert(std::vector<std::shared_ptr<Mould>>{})).empty());
    EXPECT_TRUE(WaitFor(Repo->Delete(std::vector<std::shared_ptr<Mould>>{})).empty());
    // The empty list is answered without reaching the database, not even with a begin or commit.
    EXPECT_TRUE(recorder.Statements().empty());
}

TEST_F(SqliteEntityRepositoryTest, Cancellation)
{
    std::stop_source cancelled;
    cancelled.request_stop();
    EXPECT_THROW((void)WaitFor(Repo->Insert(Moulds(2), cancelled.get_token())), Common::System::OperationCanceledException);
    // The token is checked even when there is nothing to write, unlike the uncancelled empty list,
    // which simply succeeds.
    EXPECT_THROW((void)WaitFor(Repo->Insert(std::vector<std::shared_ptr<Mould>>{}, cancelled.get_token())),
                 Common::System::OperationCanceledException);
    EXPECT_EQ(Rows(), 0);

    // Reads and typed single writes do not consult the token.
    EXPECT_TRUE(WaitFor(Repo->Insert(MakeMould(QStringLiteral("A"), 1), cancelled.get_token())));
    EXPECT_EQ(WaitFor(Repo->Fetch(Col(&Mould::Version) == 1, cancelled.get_token())).size(), 1u);

    // Cancelled while the unit runs: the rows before the check stay, the rest are skipped.
    std::stop_source during;
    // Atomic because the hook runs on whichever thread executes the statement, which need not be
    // the test's own.
    std::atomic<int> inserts = 0;
    // The stop is requested as the second insert starts. That insert still completes, and the
    // check before the third ends the list. The stop source and the counter are declared before
    // the hook and so outlive it.
    StatementHook hook(Connection->Lock()->Handle(), [&](const QString& sql) {
        if (sql.startsWith(QStringLiteral("insert")) && ++inserts == 2)
            during.request_stop();
    });
    EXPECT_THROW((void)WaitFor(Repo->Insert(Moulds(4, 10), during.get_token())), Common::System::OperationCanceledException);
    // The row inserted earlier with the cancelled token plus the two written before the stop took
    // effect.
    EXPECT_EQ(Rows(), 3);
}

TEST_F(SqliteEntityRepositoryTest, DiskFull)
{
    Connection->Lock()->Insert(MakeMould(QStringLiteral("A"), 1));
    // Reading the current size and setting it as the maximum means the file cannot grow any more,
    // which brings about SQLite's full error without filling a disk.
    const int pages = Connection->Lock()->ExecuteScalar<int>(QStringLiteral("pragma page_count"));
    (void)Connection->Lock()->ExecuteScalar<int>(QStringLiteral("pragma max_page_count = %1").arg(pages));
    const auto big = [] {
        auto mould = MakeMould(QStringLiteral("big"), 2);
        // 256 KiB of data, far more than the pages already there can take in, so the insert has to
        // ask for new ones.
        mould->Data = QByteArray(256 * 1024, 'x');
        return mould;
    };
    const QString message = QStringLiteral("A sqlite operation failed because the disk is full!");
    ExpectTranslated<Exceptions::DiskFullException>([&] { (void)WaitFor(Repo->Insert(big())); }, message, SQLiteException::Full);
    // The list form must translate the error in the same way as the single form above.
    ExpectTranslated<Exceptions::DiskFullException>([&] { (void)WaitFor(Repo->Insert(std::vector{big()})); }, message,
                                                    SQLiteException::Full);
    // The row from before the limit is still there and neither failed insert left one behind.
    EXPECT_EQ(Rows(), 1);
}

// Errors other than constraint and full pass unchanged, on writes and on reads.
TEST_F(SqliteEntityRepositoryTest, OtherErrorsPassUnchanged)
{
    // Without this, each blocked call would wait for the timeout before it fails.
    Connection->Lock()->SetBusyTimeout(std::chrono::milliseconds(0));
    Common::Sqlite::Database::SQLiteConnection other(Connection->DatabasePath());
    // A second connection to the same file takes the exclusive lock, so the repository's
    // connection is turned away with Busy.
    other.Execute(QStringLiteral("begin exclusive"));
    const auto expectBusy = [](const std::function<void()>& run) {
        try {
            run();
            ADD_FAILURE() << "no failure";
        } catch (const SQLiteException& error) {
            EXPECT_EQ(error.Result(), SQLiteException::Busy);
        }
    };
    expectBusy([&] { (void)WaitFor(Repo->Insert(MakeMould(QStringLiteral("A"), 1))); });
    expectBusy([&] { (void)WaitFor(Repo->Insert(Moulds(2))); });
    expectBusy([&] { (void)WaitFor(Repo->Fetch(Col(&Mould::Version) > 0)); });
    expectBusy([&] { (void)WaitFor(Repo->Count(Col(&Mould::Version) > 0)); });
    // Releases the lock; creating the next table on the first connection needs it free.
    other.Execute(QStringLiteral("rollback"));

    // The mapper's refusal of a record without a primary key passes too.
    Connection->Lock()->CreateTable<Loose>();
    SQLite::SqliteEntityRepository<Loose> loose(Async);
    EXPECT_THROW((void)WaitFor(loose.Update(std::make_shared<Loose>())), Common::System::NotSupportedException);
    EXPECT_THROW((void)WaitFor(loose.Update(std::vector{std::make_shared<Loose>()})), Common::System::NotSupportedException);
}

TEST_F(SqliteEntityRepositoryTest, DeleteByPredicate)
{
    // Levels 0, 1, 0, 1, so the predicate matches two rows. The result is the number of deleted
    // rows, and repeating the call gives 0 and no exception.
    WaitFor(Repo->Insert(Moulds(4)));
    EXPECT_EQ(WaitFor(Repo->Delete(Col(&Mould::Level) == 1)), 2);
    EXPECT_EQ(WaitFor(Repo->Count()), 2);
    EXPECT_EQ(WaitFor(Repo->Delete(Col(&Mould::Level) == 1)), 0);
}

TEST_F(SqliteEntityRepositoryTest, UntypedOperations)
{
    // Through the base interface, calls take plain lambdas and entity objects whose type is
    // checked at run time.
    EntityModel::IEntityRepository& untyped = *Repo;
    const auto byLevel = [](int level) { return AsLambda<Mould>(Col(&Mould::Level) == level); };
    const auto mould = MakeMould(QStringLiteral("A"), 1);
    EXPECT_TRUE(WaitFor(untyped.Insert(EntityObject(mould))));
    // One entry, so the answer is a list with one object. Its level 1 sets it apart from the first
    // mould in the counts and fetches below.
    const auto written = WaitFor(untyped.Insert(EntityModel::IEntityRepository::ObjectList{MakeMould(QStringLiteral("B"), 2, 1)}));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].Cast<Mould>()->Name, QStringLiteral("B"));

    EXPECT_EQ(WaitFor(untyped.Count(byLevel(1))), 1);
    EXPECT_EQ(WaitFor(untyped.Count()), 2);
    const auto fetched = WaitFor(untyped.Fetch(byLevel(0)));
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].Cast<Mould>()->Id, mould->Id);
    EXPECT_EQ(WaitFor(untyped.Fetch(byLevel(0), 0)).size(), 0u);
    EXPECT_EQ(WaitFor(untyped.FetchOne(byLevel(1))).Cast<Mould>()->Name, QStringLiteral("B"));
    // No match gives a null entity object, not an exception.
    EXPECT_TRUE(WaitFor(untyped.FetchOne(byLevel(7))).IsNull());
    EXPECT_EQ(WaitFor(untyped.NonGenericAggregateQuery()->Max<std::int64_t>(AsLambda<Mould>(Col(&Mould::Version)))), 2);
    // Thrown by the call itself: nothing waits on the result here, so the bare comparison is
    // refused before a count is under way.
    EXPECT_THROW((void)untyped.Count((Col(&Mould::Level) == 1).Node()), Common::System::NotSupportedException);

    // A single untyped write is a list of one: a missing row is the list's error, not false.
    ExpectInvalidOperation([&] { (void)WaitFor(untyped.Update(EntityObject(MakeMould(QStringLiteral("X"), 9)))); },
                           QStringLiteral("Updating 1 objects of type Mould resulted in only 0 affected rows"));
    std::stop_source cancelled;
    cancelled.request_stop();
    // Unlike the typed single insert, the untyped delete does observe the token. The next check
    // deletes the same entity, which shows that the cancelled call had left it in place.
    EXPECT_THROW((void)WaitFor(untyped.Delete(EntityObject(mould), cancelled.get_token())),
                 Common::System::OperationCanceledException);
    EXPECT_TRUE(WaitFor(untyped.Delete(EntityObject(mould))));

    // An entity of another type fails before any row is written.
    EXPECT_THROW((void)WaitFor(untyped.Insert(EntityModel::IEntityRepository::ObjectList{
                     MakeMould(QStringLiteral("C"), 3), EntityObject(std::make_shared<Loose>())})),
                 Common::System::InvalidCastException);
    // B alone remains. C stood first in the list and was valid, yet it was not written, so the
    // whole list is converted before the first insert.
    EXPECT_EQ(Rows(), 1);
}

TEST_F(SqliteEntityRepositoryTest, QueriesAreNewOnEveryRead)
{
    WaitFor(Repo->Insert(Moulds(3)));
    // Compares pointers: each read creates a query object, so nothing composed on one can affect
    // the next.
    EXPECT_NE(Repo->Query(), Repo->Query());
    EXPECT_NE(Repo->AggregateQuery(), Repo->AggregateQuery());
    EXPECT_EQ(WaitFor(Repo->Query()->Where(Col(&Mould::Level) == 0)->Count()), 2);
    // Among three moulds, level 1 belongs to version 2 alone.
    EXPECT_EQ(WaitFor(Repo->AggregateQuery()->Max<std::int64_t>(Col(&Mould::Version), Col(&Mould::Level) == 1)), 2);
}

// A provider-based repository asks for its connection on every use.
TEST_F(SqliteEntityRepositoryTest, FollowsTheProvidersConnection)
{
    auto provider = std::make_shared<FakeProvider>();
    // Constructing with an unset label is allowed; the missing connection is reported at the first
    // use.
    Repository repo(provider, QStringLiteral("USER"));
    ExpectInvalidOperation([&] { (void)repo.TableQuery(); }, QStringLiteral("There is no connection with label USER"));

    provider->Set(QStringLiteral("USER"), Async);
    WaitFor(repo.Insert(MakeMould(QStringLiteral("A"), 1)));

    // The label set up again on another file: the same repository works on the new connection.
    QTemporaryDir folder;
    auto other = std::make_shared<Common::Sqlite::Database::SQLiteConnectionWithLock>(QDir(folder.path()).filePath(QStringLiteral("other.db")));
    // The new file starts without tables, and the repository does not create them.
    other->Lock()->CreateTable<Mould>();
    provider->Set(QStringLiteral("USER"), std::make_shared<Common::Sqlite::Database::SQLiteAsyncConnectionExt>(other));
    // The row written a moment ago is in the first database, so 0 shows that the repository has
    // switched.
    EXPECT_EQ(WaitFor(repo.Count()), 0);
    WaitFor(repo.Insert(Moulds(2)));
    EXPECT_EQ(other->Lock()->ExecuteScalar<int>(QStringLiteral("select count(*) from \"Mould\"")), 2);
    // The first database keeps its single row, so the two later inserts went to the new file
    // alone.
    EXPECT_EQ(Rows(), 1);
}

} // namespace Lumivast::EntityModel::Sqlite::Tests

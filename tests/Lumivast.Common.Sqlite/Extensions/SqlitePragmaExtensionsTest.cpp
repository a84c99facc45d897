#include "Lumivast.Common.Sqlite/Extensions/SqlitePragmaExtensions.h"

#include "../TestRecords.h"

#include "Lumivast.Common.Sqlite/Configurations/Pragmas.h"
#include "Lumivast.Common.Sqlite/Exceptions/PragmaException.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

namespace Lumivast::Common::Sqlite::Tests {

using Configurations::Pragmas;
using Extensions::SqlitePragmaExtensions;
using Lumivast::Testing::WaitFor;

class SqlitePragmaExtensionsTest : public SqliteTest
{
protected:
    std::vector<QString> PragmaStatements(const StatementRecorder& recorder) const
    {
        std::vector<QString> statements;
        for (const QString& statement : recorder.Statements()) {
            if (statement.startsWith(QStringLiteral("pragma")))
                statements.push_back(statement);
        }
        return statements;
    }
};

TEST_F(SqlitePragmaExtensionsTest, ReadsAndWrites)
{
    StatementRecorder recorder(Connection->Lock()->Handle());
    // journal_mode answers a row; the write still completes.
    WaitFor(SqlitePragmaExtensions::SetPragma<QString>(Async, QStringLiteral("journal_mode"), QStringLiteral("WAL")));
    // The mode is written as WAL but SQLite answers in lowercase. An in-memory database cannot
    // enter this mode, so the check needs a database file.
    EXPECT_EQ(WaitFor(SqlitePragmaExtensions::GetPragma(Async, QStringLiteral("journal_mode"))), QStringLiteral("wal"));
    WaitFor(SqlitePragmaExtensions::SetPragma<std::uint32_t>(Async, QStringLiteral("user_version"), 3));
    EXPECT_EQ(WaitFor(SqlitePragmaExtensions::GetPragma<int>(Async, QStringLiteral("user_version"))), 3);
    // Written with a schema prefix and read without one. Foreign key enforcement belongs to the
    // connection and not to a schema, so both forms reach the same setting.
    WaitFor(SqlitePragmaExtensions::SetPragma<bool>(Async, QStringLiteral("main.foreign_keys"), true));
    EXPECT_TRUE(WaitFor(SqlitePragmaExtensions::GetPragma<bool>(Async, QStringLiteral("foreign_keys"))));
    // Each call sends exactly one statement, and values are written unquoted: the number as 3, the
    // bool as the word true.
    EXPECT_EQ(PragmaStatements(recorder),
              (std::vector<QString>{QStringLiteral("pragma journal_mode = WAL"), QStringLiteral("pragma journal_mode"),
                                    QStringLiteral("pragma user_version = 3"), QStringLiteral("pragma user_version"),
                                    QStringLiteral("pragma main.foreign_keys = true"),
                                    QStringLiteral("pragma foreign_keys")}));

    // SQLite answers no row for a pragma it does not know: the default of the type.
    EXPECT_TRUE(WaitFor(SqlitePragmaExtensions::GetPragma(Async, QStringLiteral("no_such_pragma"))).isNull());
    EXPECT_EQ(WaitFor(SqlitePragmaExtensions::GetPragma<int>(Async, QStringLiteral("no_such_pragma"))), 0);

    try {
        (void)WaitFor(SqlitePragmaExtensions::GetPragma(Async, QStringLiteral("nowhere.user_version")));
        FAIL() << "a pragma of a missing schema was read";
    } catch (const Exceptions::PragmaException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Failed to get pragma nowhere.user_version: unknown database nowhere"));
        EXPECT_EQ(error.Result(), Database::SQLiteException::Error);
        EXPECT_TRUE(error.InnerException());

        // Replacing the inner error keeps the message and the result code.
        Exceptions::PragmaException copy = error;
        // The new inner error carries Busy, yet Result() must stay Error: the code belongs to the
        // outer exception and is not read from the inner one.
        copy.SetInnerException(std::make_exception_ptr(Database::SQLiteException(Database::SQLiteException::Busy, QStringLiteral("busy"))));
        EXPECT_EQ(copy.Message(), error.Message());
        EXPECT_EQ(copy.Result(), Database::SQLiteException::Error);
        EXPECT_EQ(System::ExceptionMessage(copy.InnerException()), QStringLiteral("busy"));
    }

    // user_version is asked for twice. The result has it once, at the place of its first mention,
    // with the 3 written earlier in this test returned as text.
    const auto values = WaitFor(SqlitePragmaExtensions::GetPragmas(
        Async, {QStringLiteral("user_version"), QStringLiteral("journal_mode"), QStringLiteral("user_version")}));
    EXPECT_EQ(values.Keys(), (std::vector<QString>{QStringLiteral("user_version"), QStringLiteral("journal_mode")}));
    EXPECT_EQ(values.At(QStringLiteral("user_version")), QStringLiteral("3"));
    try {
        (void)WaitFor(SqlitePragmaExtensions::GetPragmas(Async, {QStringLiteral("user_version"), QString()}));
        FAIL();
    } catch (const System::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), QStringLiteral("pragmas[1]"));
    }
}

// Pragma statements cannot bind their values, so names and values are checked before a
// statement runs.
TEST_F(SqlitePragmaExtensionsTest, RefusesTextsThatAreNoPragmaNamesOrValues)
{
    StatementRecorder recorder(Connection->Lock()->Handle());
    // Accepted are signed numbers, also with a fraction and exponent, quoted texts and a name with
    // one schema prefix. Refused are a second statement after a semicolon, a name with two dots,
    // and empty texts. In 'a'b' the quote closes after a, which leaves b' outside the literal. In
    // "a"" the last two quotes read as one escaped quote, so the literal never closes.
    const struct
    {
        QString Name;
        QString Value;
        bool Valid;
    } cases[] = {
        {QStringLiteral("cache_size"), QStringLiteral("-1024"), true},
        {QStringLiteral("main.cache_size"), QStringLiteral("+2.5e3"), true},
        {QStringLiteral("encoding"), QStringLiteral("\"UTF-8\""), true},
        {QStringLiteral("application_id"), QStringLiteral("'7'"), true},
        {QStringLiteral("user_version; drop table t"), QStringLiteral("1"), false},
        {QStringLiteral("a.b.c"), QStringLiteral("1"), false},
        {QStringLiteral("user_version"), QStringLiteral("1; drop table t"), false},
        {QStringLiteral("user_version"), QStringLiteral("'a'b'"), false},
        {QStringLiteral("user_version"), QStringLiteral("\"a\"\""), false},
        {QStringLiteral("user_version"), QStringLiteral(""), false},
        {QStringLiteral(""), QStringLiteral("1"), false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE((testCase.Name + QStringLiteral(" = ") + testCase.Value).toStdString());
        // Without clearing, the statements of an earlier valid case would break the emptiness
        // check of a later refused one.
        recorder.Clear();
        // The refusal is expected when the task is awaited. An exception thrown by this call
        // itself would miss the expectation below and end the test.
        auto set = SqlitePragmaExtensions::SetPragma<QString>(Async, testCase.Name, testCase.Value);
        if (testCase.Valid) {
            EXPECT_NO_THROW(WaitFor(std::move(set)));
        } else {
            EXPECT_THROW(WaitFor(std::move(set)), System::ArgumentException);
            // The text has to be refused before SQLite sees it, so nothing at all may have been
            // sent.
            EXPECT_TRUE(recorder.Statements().empty());
        }
    }
    EXPECT_THROW((void)WaitFor(SqlitePragmaExtensions::GetPragma(Async, QStringLiteral("x) --"))), System::ArgumentException);
    // A null value gets its own exception type, apart from the plain ArgumentException for the
    // empty value in the table above. A null connection is refused in the same way.
    EXPECT_THROW(WaitFor(SqlitePragmaExtensions::SetPragma<QString>(Async, QStringLiteral("x"), QString())),
                 System::ArgumentNullException);
    EXPECT_THROW(WaitFor(SqlitePragmaExtensions::SetPragma<int>(nullptr, QStringLiteral("x"), 1)),
                 System::ArgumentNullException);
}

TEST_F(SqlitePragmaExtensionsTest, SetPragmasGoesInOrderAndStopsAtTheFirstFailure)
{
    StatementRecorder recorder(Connection->Lock()->Handle());
    // An empty list sends no statement of any kind, not even one to open a transaction.
    WaitFor(SqlitePragmaExtensions::SetPragmas(Async, {}));
    EXPECT_TRUE(recorder.Statements().empty());

    // A null value: the entries before it are applied, the ones after it are not tried.
    try {
        WaitFor(SqlitePragmaExtensions::SetPragmas(Async, {{QStringLiteral("cache_size"), QStringLiteral("-500")},
                                                           {QStringLiteral("user_version"), QStringLiteral("4")},
                                                           {QStringLiteral("synchronous"), QString()},
                                                           {QStringLiteral("application_id"), QStringLiteral("9")}}));
        FAIL();
    } catch (const System::ArgumentNullException& error) {
        // The entry is named by its key here, whereas GetPragmas names it by its position.
        EXPECT_EQ(error.ParamName(), QStringLiteral("pragmas[synchronous]"));
    }
    EXPECT_EQ(PragmaStatements(recorder), (std::vector<QString>{QStringLiteral("pragma cache_size = -500"),
                                                                QStringLiteral("pragma user_version = 4")}));

    // A SQLite failure: the pragma names a schema the connection does not have.
    try {
        WaitFor(SqlitePragmaExtensions::SetPragmas(Async, {{QStringLiteral("cache_size"), QStringLiteral("-600")},
                                                           {QStringLiteral("nowhere.cache_size"), QStringLiteral("2")},
                                                           {QStringLiteral("application_id"), QStringLiteral("9")}}));
        FAIL();
    } catch (const Exceptions::PragmaException& error) {
        // When writing, the message also gives the value that was to be set.
        EXPECT_EQ(error.Message(), QStringLiteral("Failed to set pragma nowhere.cache_size to 2: unknown database nowhere"));
        EXPECT_EQ(error.Result(), Database::SQLiteException::Error);
    }
    // The value moved from -500 to -600 and stays there, so the entry before the failing one is
    // not undone. application_id is still at its default of 0 and not 9, so the entry after it was
    // not tried.
    EXPECT_EQ(WaitFor(SqlitePragmaExtensions::GetPragma<int>(Async, QStringLiteral("cache_size"))), -600);
    EXPECT_EQ(WaitFor(SqlitePragmaExtensions::GetPragma<int>(Async, QStringLiteral("application_id"))), 0);
}

TEST_F(SqlitePragmaExtensionsTest, RecommendedPragmas)
{
    // The order is part of the expectation, because the keys are compared as a list and the
    // entries are applied in that order.
    const std::vector<QString> names = {
        "auto_vacuum", "automatic_index", "busy_timeout", "cache_size", "cache_spill", "case_sensitive_like", "encoding",
        "foreign_keys", "ignore_check_constraints", "journal_mode", "journal_size_limit", "legacy_file_format",
        "locking_mode", "read_uncommitted", "synchronous"};
    EXPECT_EQ(Pragmas::RecommendedPragmas().Keys(), names);
    Pragmas pragmas;
    EXPECT_EQ(pragmas.Keys(), names);
    // Changes this object's own copy. The shared recommended set must still say 2 afterwards.
    pragmas.InsertOrAssign(QStringLiteral("synchronous"), QStringLiteral("1"));
    EXPECT_EQ(Pragmas::RecommendedPragmas().At(QStringLiteral("synchronous")), QStringLiteral("2"));

    StatementRecorder recorder(Connection->Lock()->Handle());
    WaitFor(Pragmas::SetRecommendedPragmas(Async));
    // Each is a pragma statement, but busy_timeout: the connection keeps that wait itself.
    const auto statements = PragmaStatements(recorder);
    // Fifteen names less busy_timeout make fourteen statements. busy_timeout is the third name, so
    // every later one moves up a place: encoding, at index 6 of the names, is statement 5.
    ASSERT_EQ(statements.size(), names.size() - 1);
    for (const QString& statement : statements)
        EXPECT_FALSE(statement.contains(QStringLiteral("busy_timeout"))) << statement.toStdString();
    EXPECT_EQ(statements[5], QStringLiteral("pragma encoding = \"UTF-8\""));
    EXPECT_EQ(WaitFor(SqlitePragmaExtensions::GetPragma(Async, QStringLiteral("journal_mode"))), QStringLiteral("truncate"));
    EXPECT_EQ(WaitFor(SqlitePragmaExtensions::GetPragma<int>(Async, QStringLiteral("busy_timeout"))), 100);
    EXPECT_EQ(WaitFor(SqlitePragmaExtensions::GetPragma<int>(Async, QStringLiteral("foreign_keys"))), 1);

    // Applies the set changed above: synchronous goes to 1, where the recommended set had asked
    // for 2.
    WaitFor(pragmas.Apply(Async));
    EXPECT_EQ(WaitFor(SqlitePragmaExtensions::GetPragma<int>(Async, QStringLiteral("synchronous"))), 1);
}

} // namespace Lumivast::Common::Sqlite::Tests

/*
 * Runs minimum and maximum queries against a real table and checks the values that come back. A
 * selected column and an optional predicate go into an aggregate statement, the test waits for the
 * asynchronous result, and the result is converted to the requested type, with a default when no
 * row matched. Selections other than a plain member with a column are refused with an argument
 * error. Cancellation and a failing statement are covered as well, the latter through an in-memory
 * log target.
 */
#include "Lumivast.EntityModel.Sqlite/SqliteAggregateEntityQuery.h"

#include "TestRecords.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common/Debugging/Log/InMemoryLogTarget.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Sqlite::Tests {

using namespace Common::Linq::Expressions;
using Lumivast::Testing::WaitFor;

class SqliteAggregateEntityQueryTest : public SqliteTest
{
protected:
    void SetUp() override
    {
        // Has to come first, since the base class provides the connection on which the table is
        // created.
        SqliteTest::SetUp();
        Connection->Lock()->CreateTable<Mould>();
    }

    [[nodiscard]] std::shared_ptr<SQLite::SqliteAggregateEntityQuery<Mould>> NewQuery() const
    {
        // Each call wraps a new table query without conditions, so a predicate passed in one test
        // call cannot carry over to another.
        return std::make_shared<SQLite::SqliteAggregateEntityQuery<Mould>>(std::make_shared<const Queries::TableQueryExt<Mould>>(Connection));
    }
};

// No row, or no matching row, gives the default of the result type.
TEST_F(SqliteAggregateEntityQueryTest, DefaultsOnAnEmptyTable)
{
    const auto query = NewQuery();
    // A plain integer cannot tell "no row" from a real maximum of 0; the optional type in the next
    // check can, and gives no value.
    EXPECT_EQ(WaitFor(query->Max<std::int64_t>(Col(&Mould::Version))), 0);
    EXPECT_EQ(WaitFor(query->Max<std::optional<std::int64_t>>(Col(&Mould::Version))), std::nullopt);
    EXPECT_EQ(WaitFor(query->Min<QString>(Col(&Mould::Name))), QString());

    Connection->Lock()->Insert(MakeMould(QStringLiteral("A"), 7));
    // The table now holds version 7, but the predicate excludes it, and the outcome is the same as
    // on the empty table.
    EXPECT_EQ(WaitFor(query->Max<std::int64_t>(Col(&Mould::Version), Col(&Mould::Name) == "Z")), 0);
    EXPECT_EQ(WaitFor(query->Max<std::optional<std::int64_t>>(Col(&Mould::Version), Col(&Mould::Name) == "Z")), std::nullopt);
}

TEST_F(SqliteAggregateEntityQueryTest, MinimaAndMaxima)
{
    // Name, version and level. Level 1 covers B with 3 and C with 5, so the filtered maximum is 5
    // and the filtered minimum name is B, while the overall maximum 9 and the smallest name A both
    // belong to level 2.
    Connection->Lock()->Insert(MakeMould(QStringLiteral("B"), 3, 1));
    Connection->Lock()->Insert(MakeMould(QStringLiteral("A"), 9, 2));
    Connection->Lock()->Insert(MakeMould(QStringLiteral("C"), 5, 1));
    const auto query = NewQuery();
    EXPECT_EQ(WaitFor(query->Max<std::int64_t>(Col(&Mould::Version))), 9);
    EXPECT_EQ(WaitFor(query->Min<std::int64_t>(Col(&Mould::Version))), 3);
    EXPECT_EQ(WaitFor(query->Max<std::int64_t>(Col(&Mould::Version), Col(&Mould::Level) == 1)), 5);
    EXPECT_EQ(WaitFor(query->Min<QString>(Col(&Mould::Name), Col(&Mould::Level) == 1)), QStringLiteral("B"));
    EXPECT_EQ(WaitFor(query->Max<std::optional<std::int64_t>>(Col(&Mould::Version))), 9);

    // The untyped forms take plain lambdas.
    const auto untyped = std::static_pointer_cast<EntityModel::IEntityAggregateQuery>(query);
    EXPECT_EQ(WaitFor(untyped->Max<std::int64_t>(AsLambda<Mould>(Col(&Mould::Version)))), 9);
    // Versions above 3 leave A with level 2 and C with level 1, hence the minimum 1.
    EXPECT_EQ(WaitFor(untyped->Min<std::int32_t>(AsLambda<Mould>(Col(&Mould::Level)), AsLambda<Mould>(Col(&Mould::Version) > 3))), 1);
}

// Selections and predicates that cannot be written are refused before any job starts.
TEST_F(SqliteAggregateEntityQueryTest, RefusesSelections)
{
    const auto query = NewQuery();
    const auto expectArgument = [](const std::function<void()>& run, const QString& message) {
        try {
            run();
            ADD_FAILURE() << "accepted";
        } catch (const Common::System::ArgumentException& error) {
            EXPECT_EQ(error.Message(), message);
        }
    };
    // The converted column is refused even though a sort key of the same shape is accepted by
    // table queries; here the selection must be the member itself.
    expectArgument([&] { (void)query->Min<std::int64_t>(Cast<std::int64_t>(Col(&Mould::Level))); },
                   QStringLiteral("The given projection is no valid member access expression"));
    // A raw node has to be wrapped in a lambda, as AsLambda does for the untyped calls.
    expectArgument([&] { (void)query->Min<std::int64_t>(Col(&Mould::Version).Node()); },
                   QStringLiteral("The given expression is no lambda expression"));
    expectArgument([&] { (void)query->Max<std::int64_t>(Col(&Mould::Transient)); },
                   QStringLiteral("The member Transient of Lumivast.EntityModel.Sqlite.Tests.Mould has no column (Parameter 'propertySelection')"));
    // Only aggregate functions are written into the statement.
    const auto mapping = Common::Sqlite::Database::TableMapping::Get<Mould>();
    // The lookup yields a pointer that is dereferenced at once, so Version must be a mapped
    // column.
    const auto& version = *mapping->FindColumnWithPropertyName(QStringLiteral("Version"));
    // The function name becomes statement text and cannot be bound. Names that are no aggregate
    // are refused, including replace, which is an existing SQL function, and the empty name.
    for (const QString& func : {QStringLiteral("max(1)) from sqlite_master; --"), QStringLiteral("replace"), QString()})
        expectArgument([&] { (void)query->ExecuteAggregateQuery(func, version, nullptr, {}); },
                       func + QStringLiteral(" is not an aggregate function (Parameter 'func')"));
    // Upper case is accepted. Counting an empty table gives a real 0 from SQLite and not the
    // default for a missing value.
    EXPECT_EQ(WaitFor(query->ExecuteAggregateQuery(QStringLiteral("COUNT"), version, nullptr, {})).To<std::int64_t>(), 0);
    try {
        (void)query->Max<std::int64_t>(AsLambda<Mould>(Col(&Mould::Version)), (Col(&Mould::Name) == "A").Node());
        ADD_FAILURE() << "accepted";
    } catch (const Common::System::NotSupportedException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Must be a predicate"));
    }
}

TEST_F(SqliteAggregateEntityQueryTest, CancelledBeforeTheJob)
{
    // With a matching row in place the query would give 7, so the exception can come only from the
    // token.
    Connection->Lock()->Insert(MakeMould(QStringLiteral("A"), 7));
    std::stop_source cancelled;
    cancelled.request_stop();
    EXPECT_THROW((void)WaitFor(NewQuery()->Max<std::int64_t>(Col(&Mould::Version), cancelled.get_token())),
                 Common::System::OperationCanceledException);
}

// A failing statement is logged with its selection and passed on unchanged.
TEST_F(SqliteAggregateEntityQueryTest, FailureIsLoggedAndPassedOn)
{
    // Makes the statement fail inside SQLite with "no such table", while the column mapping of
    // Mould remains usable for composing it.
    Connection->Lock()->DropTable<Mould>();
    // The log target is shared through Logger, so the old one is kept and put back for the tests
    // that follow.
    const auto previous = Common::Debugging::Logger::Target();
    const auto target = std::make_shared<Common::Debugging::Log::InMemoryLogTarget>();
    Common::Debugging::Logger::SetTarget(target);
    EXPECT_THROW((void)WaitFor(NewQuery()->Max<std::int64_t>(Col(&Mould::Version))), Common::Sqlite::Database::SQLiteException);
    // Restored before the first ASSERT, which returns from the test at once when it fails and
    // would leave the test's target installed.
    Common::Debugging::Logger::SetTarget(previous);
    const auto entries = target->Entries();
    // Must hold before entries[0] is read below.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Severity, Common::Debugging::Severity::Error);
    EXPECT_TRUE(entries[0].Message.startsWith(
        QStringLiteral("Could not execute Scalar Query with command: max(\"Version\"). Exception: ")))
        << entries[0].Message.toStdString();
    EXPECT_TRUE(entries[0].Message.contains(QStringLiteral("no such table"))) << entries[0].Message.toStdString();
}

} // namespace Lumivast::EntityModel::Sqlite::Tests

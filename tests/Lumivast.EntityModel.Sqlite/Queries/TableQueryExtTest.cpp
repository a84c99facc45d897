/*
 * Checks how a composed table query turns into SQL text and a list of bound values, without
 * running a statement. Conditions, sort keys and limits are added to a query, GenerateCommand
 * translates them, and the result is compared exactly, spacing and parentheses included.
 * Expressions that have no SQL form must raise NotSupportedException with an exact message, some
 * while composing and others by the time the command is generated. Further tests pin the quoting
 * of identifiers, that composing returns a new query and leaves the old one as it was, and that
 * late values are read at generation.
 */
#include "Lumivast.EntityModel.Sqlite/Queries/TableQueryExt.h"

#include "../TestRecords.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common/Linq/Expressions/ConditionalExpression.h"
#include "Lumivast.Common/Linq/Expressions/Expr.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace Lumivast::EntityModel::Sqlite::Tests {

using namespace Common::Linq::Expressions;
using Common::Sqlite::Database::SqlValue;
using Queries::TableQueryExt;

namespace {

using Query = TableQueryExt<Mould>;

// One row of the translation table: the query that Build returns must generate exactly Sql and
// Args.
struct StatementCase
{
    const char* Name;
    // Receives the bare query as a parameter instead of capturing one, so each row starts from a
    // query without conditions left over from another row.
    std::function<Query(const Query&)> Build;
    QString Sql;
    // Listed in the order of the question marks in Sql. Integers are spelled with the type of the
    // side they are compared with, std::int64_t for Version and int for Level.
    std::vector<SqlValue> Args;
};

// One row of the refusal table: composing with Build and then generating the command must raise
// NotSupportedException carrying exactly Message.
struct RefusalCase
{
    const char* Name;
    std::function<Query(const Query&)> Build;
    QString Message;
};

// Three distinct ids, so that a list bound in the wrong order or with an entry repeated shows up
// in the argument comparison.
const QUuid IdA = QUuid::fromString(QStringLiteral("11111111-1111-1111-1111-111111111111"));
const QUuid IdB = QUuid::fromString(QStringLiteral("22222222-2222-2222-2222-222222222222"));
const QUuid IdC = QUuid::fromString(QStringLiteral("33333333-3333-3333-3333-333333333333"));

// Turns a narrow literal, often a raw string holding quoted identifiers, into the QString that the
// comparisons need. The text must be null-terminated UTF-8.
QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

class TableQueryExtTest : public SqliteTest
{
protected:
    // Builds a query on the fixture's connection with no condition, order or limit, which
    // generates just select * from "Mould".
    [[nodiscard]] Query NewQuery() const { return Query(Connection); }
};

// Expression trees to statement text and argument list; nothing runs.
TEST_F(TableQueryExtTest, TranslatesToStatementAndArguments)
{
    // Captured by reference in the first row and also listed as its expected argument, so it has
    // to live until the loop below has run.
    const QString name = QStringLiteral("M-1");
    // Three entries must give three placeholders, in (?,?,?), and the three ids as separate
    // arguments in list order.
    const std::vector<QUuid> ids{IdA, IdB, IdC};
    // An empty list still produces a condition, in (), with no argument. SQLite accepts that form
    // and it matches no row, so the condition is not dropped, which would select everything.
    const std::vector<QUuid> none;
    const StatementCase cases[] = {
        {"the query of the example",
         [&](const Query& q) { return q.Where(Col(&Mould::Name) == name).OrderByDescending(Col(&Mould::Version)).Take(10).Skip(20); },
         Q(R"(select * from "Mould" where ("Name" = ?) order by "Version" desc limit 10 offset 20)"), {name}},
        {"a bare query", [](const Query& q) { return q; }, Q(R"(select * from "Mould")"), {}},
        {"greater than", [](const Query& q) { return q.Where(Col(&Mould::Version) > 5); },
         Q(R"(select * from "Mould" where ("Version" > ?))"), {std::int64_t{5}}},
        {"greater or equal", [](const Query& q) { return q.Where(Col(&Mould::Version) >= 5); },
         Q(R"(select * from "Mould" where ("Version" >= ?))"), {std::int64_t{5}}},
        {"less than", [](const Query& q) { return q.Where(Col(&Mould::Level) < 3); },
         Q(R"(select * from "Mould" where ("Level" < ?))"), {3}},
        {"less or equal", [](const Query& q) { return q.Where(Col(&Mould::Level) <= 3); },
         Q(R"(select * from "Mould" where ("Level" <= ?))"), {3}},
        {"not equal", [](const Query& q) { return q.Where(Col(&Mould::Name) != QStringLiteral("A")); },
         Q(R"(select * from "Mould" where ("Name" != ?))"), {QStringLiteral("A")}},
        {"bitwise and, compared", [](const Query& q) { return q.Where((Col(&Mould::Level) & 4) == 4); },
         Q(R"(select * from "Mould" where (("Level" & ?) = ?))"), {4, 4}},
        {"bitwise or, compared", [](const Query& q) { return q.Where((Col(&Mould::Level) | 1) == 3); },
         Q(R"(select * from "Mould" where (("Level" | ?) = ?))"), {1, 3}},
        {"or", [](const Query& q) { return q.Where(Col(&Mould::Level) == 1 || Col(&Mould::Level) == 2); },
         Q(R"(select * from "Mould" where (("Level" = ?) or ("Level" = ?)))"), {1, 2}},
        {"nested and, values in reading order",
         [](const Query& q) {
             // The right operand is itself an "and", so its parentheses must survive in the text.
             // Walking left to right binds A, then 1, then 9, matching the three question marks.
             return q.Where(Col(&Mould::Name) == QStringLiteral("A") && (Col(&Mould::Version) > 1 && Col(&Mould::Level) < 9));
         },
         Q(R"(select * from "Mould" where (("Name" = ?) and (("Version" > ?) and ("Level" < ?))))"),
         {QStringLiteral("A"), std::int64_t{1}, 9}},
        {"two conditions, the first on the left",
         [](const Query& q) { return q.Where(Col(&Mould::Name) == QStringLiteral("A")).Where(Col(&Mould::Version) > 1); },
         Q(R"(select * from "Mould" where (("Name" = ?) and ("Version" > ?)))"), {QStringLiteral("A"), std::int64_t{1}}},
        {"equality with none", [](const Query& q) { return q.Where(Col(&Mould::Name) == nullptr); },
         Q(R"(select * from "Mould" where ("Name" is ?))"), {SqlValue()}},
        {"a null text is none", [](const Query& q) { return q.Where(Col(&Mould::Name) == QString()); },
         Q(R"(select * from "Mould" where ("Name" is ?))"), {SqlValue()}},
        {"none on the left", [](const Query& q) { return q.Where(nullptr == Col(&Mould::Remark)); },
         Q(R"(select * from "Mould" where ("Remark" is ?))"), {SqlValue()}},
        {"inequality with none", [](const Query& q) { return q.Where(Col(&Mould::Remark) != std::optional<QString>()); },
         Q(R"(select * from "Mould" where ("Remark" is not ?))"), {SqlValue()}},
        {"an empty text is a value", [](const Query& q) { return q.Where(Col(&Mould::Name) == QStringLiteral("")); },
         Q(R"(select * from "Mould" where ("Name" = ?))"), {QStringLiteral("")}},
        {"Equals with none compares", [](const Query& q) { return q.Where(Col(&Mould::Name).Equals(nullptr)); },
         Q(R"(select * from "Mould" where ("Name" = (?)))"), {SqlValue()}},
        {"membership in a captured list", [&](const Query& q) { return q.Where(Col(&Mould::Id).In(ids)); },
         Q(R"(select * from "Mould" where ("Id" in (?,?,?)))"), {IdA, IdB, IdC}},
        {"membership in an empty list", [&](const Query& q) { return q.Where(Col(&Mould::Id).In(none)); },
         Q(R"(select * from "Mould" where ("Id" in ()))"), {}},
        {"a collection's own Contains", [&](const Query& q) { return q.Where(Value(ids).Contains(Col(&Mould::Id))); },
         Q(R"(select * from "Mould" where ("Id" in (?,?,?)))"), {IdA, IdB, IdC}},
        {"a set keeps its order", [](const Query& q) { return q.Where(In(std::set<int>{3, 1, 2}, Col(&Mould::Level))); },
         Q(R"(select * from "Mould" where ("Level" in (?,?,?)))"), {1, 2, 3}},
        {"bytes are one parameter", [](const Query& q) { return q.Where(Col(&Mould::Data) == QByteArray("\x01\x02", 2)); },
         Q(R"(select * from "Mould" where ("Data" = ?))"), {QByteArray("\x01\x02", 2)}},
        {"a late text is one parameter",
         [](const Query& q) { return q.Where(Col(&Mould::Name) == Late([] { return QStringLiteral("abc"); })); },
         Q(R"(select * from "Mould" where ("Name" = ?))"), {QStringLiteral("abc")}},
        {"substring, made literal", [](const Query& q) { return q.Where(Col(&Mould::Name).Contains("50%")); },
         Q(R"(select * from "Mould" where ("Name" like ('%' || ? || '%') escape '\'))"), {QStringLiteral("50\\%")}},
        {"prefix, made literal", [](const Query& q) { return q.Where(Col(&Mould::Name).StartsWith("a_b\\")); },
         Q(R"(select * from "Mould" where ("Name" like (? || '%') escape '\'))"), {QStringLiteral("a\\_b\\\\")}},
        {"suffix, made literal", [](const Query& q) { return q.Where(Col(&Mould::Name).EndsWith("x")); },
         Q(R"(select * from "Mould" where ("Name" like ('%' || ?) escape '\'))"), {QStringLiteral("x")}},
        {"a column as the searched text is escaped in SQL",
         [](const Query& q) { return q.Where(Value(QStringLiteral("abc")).Contains(Col(&Mould::Name))); },
         Q(R"(select * from "Mould" where (? like ('%' || replace(replace(replace("Name", '\', '\\'), '%', '\%'), '_', '\_') || '%') escape '\'))"),
         {QStringLiteral("abc")}},
        {"the caller's like pattern", [](const Query& q) { return q.Where(Like(Col(&Mould::Name), "a_b%")); },
         Q(R"(select * from "Mould" where ("Name" like ?))"), {QStringLiteral("a_b%")}},
        {"lower case", [](const Query& q) { return q.Where(Col(&Mould::Name).ToLower() == "a"); },
         Q(R"(select * from "Mould" where ((lower("Name")) = ?))"), {QStringLiteral("a")}},
        {"upper case", [](const Query& q) { return q.Where(Col(&Mould::Name).ToUpper() == "A"); },
         Q(R"(select * from "Mould" where ((upper("Name")) = ?))"), {QStringLiteral("A")}},
        {"a named function", [](const Query& q) { return q.Where(Fn<int>("Abs", Col(&Mould::Level)) < 3); },
         Q(R"(select * from "Mould" where (abs("Level") < ?))"), {3}},
        {"a truth column alone", [](const Query& q) { return q.Where(Col(&Mould::Flag)); },
         Q(R"(select * from "Mould" where "Flag")"), {}},
        {"its negation", [](const Query& q) { return q.Where(!Col(&Mould::Flag)); },
         Q(R"(select * from "Mould" where NOT("Flag"))"), {}},
        {"a conversion binds the unconverted value",
         [](const Query& q) { return q.Where(Col(&Mould::Version) == Cast<std::int64_t>(Value(2.5))); },
         Q(R"(select * from "Mould" where ("Version" = ?))"), {2.5}},
        {"a conversion of a column is the column",
         [](const Query& q) { return q.Where(Cast<std::int64_t>(Col(&Mould::Level)) > 3); },
         Q(R"(select * from "Mould" where ("Level" > ?))"), {std::int64_t{3}}},
        {"a converted none is still none",
         [](const Query& q) { return q.Where(Col(&Mould::Remark) == Cast<std::optional<QString>>(Value(nullptr))); },
         Q(R"(select * from "Mould" where ("Remark" is ?))"), {SqlValue()}},
        {"two sort keys in call order",
         [](const Query& q) { return q.OrderBy(Col(&Mould::Name)).OrderByDescending(Col(&Mould::Version)); },
         Q(R"(select * from "Mould" order by "Name", "Version" desc)"), {}},
        {"a converted sort key", [](const Query& q) { return q.ThenBy(Cast<std::int64_t>(Col(&Mould::Level))); },
         Q(R"(select * from "Mould" order by "Level")"), {}},
        {"an offset without a limit", [](const Query& q) { return q.Skip(20); },
         Q(R"(select * from "Mould" limit -1  offset 20)"), {}},
        {"a limit without an offset", [](const Query& q) { return q.Take(5); }, Q(R"(select * from "Mould" limit 5)"), {}},
    };
    for (const StatementCase& c : cases) {
        // Adds the row's name to the message of a failed expectation, which would otherwise point
        // at the same source line for each row.
        SCOPED_TRACE(c.Name);
        // The argument is the selection, written directly after "select"; the query itself
        // supplies the table, conditions, order and limits.
        const auto command = c.Build(NewQuery()).GenerateCommand(QStringLiteral("*"));
        // An exact text comparison, so even the two spaces in "limit -1  offset 20" are part of
        // what is pinned.
        EXPECT_EQ(command.CommandText(), c.Sql);
        // Needed beside the text check: a value bound in the wrong place or left unescaped would
        // give the same SQL, because the text shows a question mark either way.
        EXPECT_EQ(command.Arguments(), c.Args);
    }
    // Another selection replaces the star and changes nothing else in the statement.
    EXPECT_EQ(NewQuery().GenerateCommand(QStringLiteral("count(*)")).CommandText(), Q(R"(select count(*) from "Mould")"));
}

// Runs trees that can be composed in C++ but not expressed in SQL. A refusal must surface as an
// exception, since leaving the part out would silently select other rows.
TEST_F(TableQueryExtTest, RefusesWhatItCannotWrite)
{
    // Builds the tree for the length of Name. It is made by hand from nodes, as a member of a
    // column has to be described by its own MemberInfo.
    const auto lengthOfName = [] {
        return Expression::MakeMemberAccess(Col(&Mould::Name).Node(),
                                            MemberInfo::Property(QStringLiteral("Length"), typeid(int),
                                                                 [](const ExpressionValue& text) {
                                                                     // This getter works on a text held in memory. It
                                                                     // does not help here, because the text belongs to a
                                                                     // column and has no value while the statement is
                                                                     // being written.
                                                                     return ExpressionValue::Integer(text.AsText().size());
                                                                 }));
    };
    // Wraps a hand-made body in a lambda over Mould. Where refuses a bare node with "Must be a
    // predicate", so without this wrapper the rows below would fail for that reason and not for
    // the one they test.
    const auto predicate = [](ExpressionPtr body) { return Expression::Lambda(std::move(body), {Expression::Parameter(typeid(Mould))}); };
    // Several messages name the kind of node that stopped the translation, such as Add,
    // GreaterThan or Conditional, so they tell which part of the tree was reached. Ordering
    // against none is refused because null only has the "is" and "is not" forms here: Name ==
    // nullptr translates, Name > nullptr does not.
    const RefusalCase cases[] = {
        {"arithmetic", [](const Query& q) { return q.Where(Col(&Mould::Version) + 1 == 2); }, Q("Cannot get SQL for: Add")},
        {"ordering against none", [](const Query& q) { return q.Where(Col(&Mould::Name) > nullptr); },
         Q("Cannot compile Null-BinaryExpression with type GreaterThan")},
        {"a member of a column",
         [&](const Query& q) {
             // Comparing with 3 is ordinary on its own; the left side, a property read from a
             // column, is what cannot be written.
             return q.Where(predicate(Expression::Equal(lengthOfName(), Expression::Constant(3))));
         },
         Q("Member access failed to compile expression")},
        {"a conditional",
         [&](const Query& q) {
             // Both branches are plain truth constants and the test is a truth column, so the
             // conditional node itself is the cause of the refusal.
             return q.Where(predicate(Expression::Condition(Col(&Mould::Flag).Node(), Expression::Constant(true),
                                                            Expression::Constant(false))));
         },
         Q("Cannot compile: Conditional")},
        {"a member of a converted parameter",
         [&](const Query& q) {
             // A conversion is looked through, as in the translation table, where a cast of the
             // Level column becomes just "Level". What remains underneath here is the parameter,
             // and the message names it.
             const ExpressionPtr converted = Expression::Convert(Expression::Parameter(typeid(Mould)), TypeConversion::To<Entity>());
             // The member is called Version like a real column, yet the name is not enough: it is
             // read from the converted parameter and not from the parameter itself.
             return q.Where(predicate(Expression::Equal(
                 Expression::MakeMemberAccess(converted, MemberInfo::Property(QStringLiteral("Version"), typeid(std::int64_t))),
                 Expression::Constant(std::int64_t{1}))));
         },
         Q("Cannot compile: Parameter")},
        {"a member that is a method",
         [&](const Query& q) {
             // The left side is a valid column, which leaves the right side to fail. The member
             // has no object and a getter that could supply 1, but its kind is Method, and that
             // decides.
             return q.Where(predicate(Expression::Equal(
                 Col(&Mould::Level).Node(),
                 Expression::MakeMemberAccess(nullptr, MemberInfo(QStringLiteral("Next"), MemberInfo::MemberKind::Method, typeid(int),
                                                                  [](const ExpressionValue&) { return ExpressionValue::Integer(1); })))));
         },
         Q("MemberExpr: MethodInfo")},
        {"a member without a column", [](const Query& q) { return q.Where(Col(&Mould::Transient) == nullptr); },
         Q("The member Transient of Lumivast.EntityModel.Sqlite.Tests.Mould has no column in table Mould")},
        {"a method on an object that SQL cannot call",
         [&](const Query& q) {
             // Trim is called on the column as its object. The translation table shows Contains,
             // StartsWith, EndsWith, ToLower and ToUpper in that role; another name must be
             // refused and not passed through as a SQL function.
             return q.Where(predicate(Expression::Call(Col(&Mould::Name).Node(), MethodInfo(QStringLiteral("Trim"), false, typeid(bool)), {})));
         },
         Q("The method Trim cannot be called on an object in SQL")},
        {"lower case with an argument",
         [&](const Query& q) {
             // Without an argument, ToLower becomes lower("Name"). The extra 1 has no place in
             // that form, so the call is refused and the argument is not quietly dropped.
             return q.Where(predicate(Expression::Call(Col(&Mould::Name).Node(), MethodInfo(QStringLiteral("ToLower"), false, typeid(bool)),
                                                       {Expression::Constant(1)})));
         },
         Q("ToLower with arguments cannot be written as SQL")},
        {"a function name that is not an identifier",
         [&](const Query& q) {
             // A function name cannot be bound as a parameter and becomes part of the statement
             // text, so it has to be an identifier. In the translation table the name Abs passes
             // and is written as abs.
             return q.Where(predicate(Expression::Call(nullptr, MethodInfo(QStringLiteral("abs(1));drop table x;--"), true, typeid(bool)),
                                                       {Col(&Mould::Level).Node()})));
         },
         Q("'abs(1));drop table x;--' is not a function name")},
        {"a list that is a constant",
         [&](const Query& q) {
             // One question mark holds one value. Even a list with a single entry is refused
             // beside "=", whereas In spreads a list over several placeholders. Bytes are a value
             // of their own and do bind as one parameter.
             return q.Where(predicate(Expression::Equal(Col(&Mould::Level).Node(),
                                                        Expression::Constant(ExpressionValue::List({ExpressionValue::Integer(1)}),
                                                                             typeid(std::vector<int>)))));
         },
         Q("The value {1} cannot be bound to one parameter")},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Composing and generating share this block, so a row states that the query is refused but
        // not at which of the two steps.
        try {
            (void)c.Build(NewQuery()).GenerateCommand(QStringLiteral("*"));
            // Reached when nothing was thrown. It records a failure without leaving the loop, so
            // the remaining rows still run.
            ADD_FAILURE() << "translated";
        } catch (const Common::System::NotSupportedException& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
    }

    // Refused while composing, before any statement is built.
    const auto expectRefusal = [](const std::function<void()>& compose, const QString& message) {
        // The same check as in the loop, for a callable that composes and never asks for a
        // command. A refusal that came only at generation would therefore be reported as
        // "composed".
        try {
            compose();
            ADD_FAILURE() << "composed";
        } catch (const Common::System::NotSupportedException& error) {
            EXPECT_EQ(error.Message(), message);
        }
    };
    // Node() strips the typed wrapper and hands over the bare comparison. The overload taking a
    // raw node demands a lambda, while the typed overload used elsewhere accepts the comparison
    // directly.
    expectRefusal([&] { (void)NewQuery().Where((Col(&Mould::Name) == "A").Node()); }, Q("Must be a predicate"));
    expectRefusal([&] { (void)NewQuery().Delete((Col(&Mould::Name) == "A").Node()); }, Q("Must be a predicate"));
    // The raw overload of OrderBy makes the same demand with the same wording, although a sort key
    // is no condition.
    expectRefusal([&] { (void)NewQuery().OrderBy(Col(&Mould::Version).Node()); }, Q("Must be a predicate"));
    // Sort keys are limited to columns, possibly converted: a cast of Level is accepted in the
    // translation table, a sum is not. The message prints the whole lambda.
    expectRefusal([&] { (void)NewQuery().OrderBy(Col(&Mould::Version) + 1); }, Q("Order By does not support: x => (x.Version + 1)"));
    std::vector<ExpressionValue> args;
    // A null expression is reported as an exception instead of being dereferenced.
    expectRefusal([&] { (void)NewQuery().CompileExpr(nullptr, args); }, Q("Expression is NULL"));
}

// Identifiers are quoted with their own quote characters doubled.
TEST_F(TableQueryExtTest, QuotesIdentifiers)
{
    // Odd is mapped to a table and a column whose names contain a double quote. The quote in
    // odd"table is written twice, whereas the backtick in the column name stays single, as it does
    // not end a double-quoted identifier.
    const TableQueryExt<Odd> query(Connection);
    EXPECT_EQ(query.Where(Col(&Odd::Text) == "a").OrderBy(Col(&Odd::Text)).GenerateCommand(QStringLiteral("*")).CommandText(),
              Q(R"(select * from "odd""table" where ("te""xt`s" = ?) order by "te""xt`s")"));
}

TEST_F(TableQueryExtTest, ComposingLeavesTheQueryUnchanged)
{
    // Kept by the test while further calls build on it; its statement is generated only after
    // those calls, so a change made through a shared state would show.
    const Query base = NewQuery().Where(Col(&Mould::Level) > 1);
    // Every call in the chain works on the result of the one before it. The final query has both
    // Level conditions, the order, limit 2, offset 1 and the deferred flag, none of which may
    // reach base.
    const Query composed = base.Where(Col(&Mould::Level) < 5).OrderBy(Col(&Mould::Name)).Take(2).Skip(1).Deferred();
    EXPECT_EQ(base.GenerateCommand(QStringLiteral("*")).CommandText(), Q(R"(select * from "Mould" where ("Level" > ?))"));
    EXPECT_FALSE(base.IsDeferred());
    EXPECT_TRUE(composed.IsDeferred());
    EXPECT_EQ(composed.Limit(), 2);
    EXPECT_EQ(composed.Offset(), 1);
    // Select changes the result type to QString but keeps the source table and everything composed
    // so far.
    const TableQueryExt<QString> projected = composed.Select(Lambda<Mould, QString>(Col(&Mould::Name)));
    EXPECT_EQ(projected.Selector()->ToString(), Q("x => x.Name"));
    // The projection does not enter the statement: the selection comes from GenerateCommand's
    // argument, so both queries give the same text.
    EXPECT_EQ(projected.GenerateCommand(QStringLiteral("*")).CommandText(),
              composed.GenerateCommand(QStringLiteral("*")).CommandText());
}

// Late values are read when the statement is built, not when the condition is added.
TEST_F(TableQueryExtTest, LateValuesAreReadWhenTheStatementIsBuilt)
{
    // Both variables are captured by reference in the late values, so they must outlive the
    // generation of the command.
    int minimum = 1;
    std::vector<QUuid> ids{IdA};
    const Query query = NewQuery().Where(Col(&Mould::Level) >= Late([&minimum] { return minimum; }) &&
                                         Col(&Mould::Id).In(Late([&ids] { return ids; })));
    // Changed after the condition was added. A value read too early would bind 1 and a single id.
    minimum = 4;
    ids.push_back(IdB);
    const auto command = query.GenerateCommand(QStringLiteral("*"));
    // Two placeholders although the list had one entry when Where was called, so the number of
    // placeholders is also settled at generation.
    EXPECT_EQ(command.CommandText(), Q(R"(select * from "Mould" where (("Level" >= ?) and ("Id" in (?,?))))"));
    EXPECT_EQ(command.Arguments(), (std::vector<SqlValue>{4, IdA, IdB}));
}

} // namespace Lumivast::EntityModel::Sqlite::Tests

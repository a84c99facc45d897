/*
 * Checks how typed column expressions over a described record turn into expression trees. Col
 * makes a column node from a member pointer, operators and helpers such as In, Like, Cast and Late
 * wrap it in larger nodes, and Node hands out the tree, which the tests read back as text, node
 * types or constants. Further tests check that malformed trees are refused while being built, and
 * how an ExpressionValue converts between integers, reals, text and null.
 */
#include "Lumivast.Common/Linq/Expressions/Expr.h"

#include "Lumivast.Common/Linq/Expressions/BinaryExpression.h"
#include "Lumivast.Common/Linq/Expressions/ConstantExpression.h"
#include "Lumivast.Common/Linq/Expressions/Lambda.h"
#include "Lumivast.Common/Linq/Expressions/MemberExpression.h"
#include "Lumivast.Common/Linq/Expressions/MethodCallExpression.h"

#include <boost/describe.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace Lumivast::Common::Linq::Expressions::Tests {

// Gives Record an inherited column: &Record::Id has the type of a pointer to a member of Base, so
// Col must still tie it to Record.
struct Base
{
    std::int64_t Id = 0;
};
BOOST_DESCRIBE_STRUCT(Base, (), (Id))

struct Record : Base
{
    QString Name;
    std::int32_t Level = 0;
    bool Active = false;
    std::optional<QString> Note;
    // Stays out of the description below, which makes Col refuse it with an ArgumentException.
    int Undescribed = 0;
};
// Naming Base in the list of bases is what makes Id reachable from Record's description.
BOOST_DESCRIBE_STRUCT(Record, (Base), (Name, Level, Active, Note))

// The text form of a tree, which messages about trees that cannot be translated show.
TEST(ExprTest, TextForms)
{
    const struct
    {
        const char* Name;
        ExpressionPtr Tree;
        // Captured and late values appear by name: the vector prints as value instead of 1 and 2,
        // and the late value prints its label limit instead of 3. Binary nodes bring their own
        // parentheses, so Level * 2 + 1 gives ((x.Level * 2) + 1) and shows the grouping.
        QString Text;
    } cases[] = {
        {"a comparison", Lambda<Record>(Col(&Record::Name) == "A").Node(), QStringLiteral("x => (x.Name == \"A\")")},
        {"logical operators",
         Lambda<Record>(Col(&Record::Level) >= 2 && (Col(&Record::Active) || !Col(&Record::Active))).Node(),
         QStringLiteral("x => ((x.Level >= 2) AndAlso (x.Active OrElse Not(x.Active)))")},
        {"a base member", Lambda<Record>(Col(&Record::Id) != 7).Node(), QStringLiteral("x => (x.Id != 7)")},
        {"arithmetic", (Col(&Record::Level) * 2 + 1).Node(), QStringLiteral("((x.Level * 2) + 1)")},
        {"calls", Col(&Record::Name).ToLower().StartsWith("a").Node(), QStringLiteral("x.Name.ToLower().StartsWith(\"a\")")},
        {"a static call", Like(Col(&Record::Name), "a%").Node(), QStringLiteral("Like(x.Name, \"a%\")")},
        {"a membership test", Col(&Record::Level).In(std::vector<int>{1, 2}).Node(), QStringLiteral("Contains(value, x.Level)")},
        {"a conversion", Cast<std::int64_t>(Col(&Record::Level)).Node(), QStringLiteral("Convert(x.Level, long)")},
        {"none", (Col(&Record::Note) == nullptr).Node(), QStringLiteral("(x.Note == null)")},
        {"a late value", (Col(&Record::Level) < Late([] { return 3; }, QStringLiteral("limit"))).Node(),
         QStringLiteral("(x.Level < limit)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Tree->ToString(), c.Text);
    }
}

// Plain values next to a column take the column's type, so they bind as the column stores.
TEST(ExprTest, ValuesTakeTheColumnsType)
{
    // Both casts are unchecked, so the argument must be a comparison with a constant on its right.
    // The returned reference points into the tree that the comparison holds, so it may be used
    // only within the same full expression when a temporary is passed.
    const auto constantOf = [](const auto& comparison) -> const ConstantExpression& {
        const auto& binary = static_cast<const BinaryExpression&>(*comparison.Node());
        return static_cast<const ConstantExpression&>(*binary.Right());
    };
    // The literal 5 is an int, yet the constant is typed as the 64-bit integer that Id is declared
    // with.
    EXPECT_EQ(constantOf(Col(&Record::Id) == 5).Type(), typeid(std::int64_t));
    EXPECT_EQ(constantOf(Col(&Record::Id) == 5).Value(), ExpressionValue::Integer(5));
    EXPECT_EQ(constantOf(Col(&Record::Name) == "A").Value(), ExpressionValue::Text(QStringLiteral("A")));
    EXPECT_EQ(constantOf(Col(&Record::Note) == QStringLiteral("n")).Type(), typeid(std::optional<QString>));
    // A null QString and nullptr both end up as a null value, which keeps them apart from empty
    // text.
    EXPECT_TRUE(constantOf(Col(&Record::Name) == QString()).Value().IsNull());
    EXPECT_TRUE(constantOf(Col(&Record::Name) == nullptr).Value().IsNull());

    // A collection is a captured value read when translated; text and bytes are constants.
    EXPECT_EQ(Value(std::set<int>{2, 1}).Node()->NodeType(), ExpressionType::MemberAccess);
    EXPECT_EQ(Value(QStringLiteral("ab")).Node()->NodeType(), ExpressionType::Constant);
    EXPECT_EQ(Value(QByteArray("ab")).Node()->NodeType(), ExpressionType::Constant);
    // The expression is kept in a variable because the reference taken from its node must not
    // outlive the tree.
    const auto set = Value(std::set<int>{2, 1});
    const auto& captured = static_cast<const MemberExpression&>(*set.Node());
    // Reading needs no row, hence the empty argument. A std::set iterates in ascending order, so
    // {2, 1} comes back as 1, 2.
    EXPECT_EQ(captured.Member().Read({}), ExpressionValue::List({ExpressionValue::Integer(1), ExpressionValue::Integer(2)}));
}

TEST(ExprTest, BuildersRefuseWhatNoTreeCanHold)
{
    EXPECT_THROW((void)Col(&Record::Undescribed), System::ArgumentException);
    // A function name is checked when the call is built, since it is not a bound value.
    // Punctuation and spaces are refused, while a leading underscore and digits, as in _abs2,
    // pass.
    EXPECT_THROW((void)Fn("abs); drop table x; --", Col(&Record::Level)), System::ArgumentException);
    EXPECT_NO_THROW((void)Fn("_abs2", Col(&Record::Level)));
    // Not takes one operand, so it is no valid kind for a binary node even when both operands are
    // present.
    EXPECT_THROW((void)Expression::MakeBinary(ExpressionType::Not, Col(&Record::Level).Node(), Col(&Record::Level).Node()),
                 System::ArgumentException);
    EXPECT_THROW((void)Expression::MakeBinary(ExpressionType::Equal, nullptr, Col(&Record::Level).Node()),
                 System::ArgumentNullException);
    // The method's flag and the target must agree: true together with an instance is refused, and
    // so is false without one.
    EXPECT_THROW((void)Expression::Call(Col(&Record::Name).Node(), MethodInfo(QStringLiteral("Abs"), true, typeid(int)), {}),
                 System::ArgumentException);
    EXPECT_THROW((void)Expression::Call(nullptr, MethodInfo(QStringLiteral("Trim"), false, typeid(int)), {}),
                 System::ArgumentException);
}

TEST(ExprTest, ValueConversions)
{
    const QUuid id = QUuid::fromString(QStringLiteral("6f9619ff-8b86-d011-b42d-00cf4fc964ff"));
    EXPECT_EQ(ExpressionValue::Real(2.9).To<int>(), 2);
    // NaN becomes 0 and 1e300 is clamped to the largest 64-bit integer. A bare C++ cast would be
    // undefined for both.
    EXPECT_EQ(ExpressionValue::Real(std::nan("")).To<std::int64_t>(), 0);
    EXPECT_EQ(ExpressionValue::Real(1e300).To<std::int64_t>(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ExpressionValue::Integer(3).To<double>(), 3.0);
    EXPECT_EQ(ExpressionValue::Text(QStringLiteral("42")).To<std::int32_t>(), 42);
    EXPECT_EQ(ExpressionValue::Text(id.toString(QUuid::WithoutBraces)).To<QUuid>(), id);
    EXPECT_EQ(ExpressionValue::Integer(1).To<bool>(), true);
    EXPECT_EQ(ExpressionValue::Integer(5).To<QString>(), QStringLiteral("5"));
    EXPECT_EQ(ExpressionValue::Integer(System::DateTime::UnixEpochTicks).To<System::DateTime>(), System::DateTime::UnixEpoch);
    EXPECT_THROW((void)ExpressionValue::Text(QStringLiteral("x")).To<int>(), System::InvalidCastException);

    // None reads as each type's default.
    const ExpressionValue none;
    EXPECT_EQ(none.To<std::int64_t>(), 0);
    EXPECT_TRUE(none.To<QString>().isNull());
    EXPECT_EQ(none.To<std::optional<std::int64_t>>(), std::nullopt);
    EXPECT_TRUE(none.To<QUuid>().isNull());
    // The number passes through the untyped value, so an optional int holding 4 can be read as an
    // optional 64-bit integer.
    EXPECT_EQ(ExpressionValue::From(std::optional<int>(4)).To<std::optional<std::int64_t>>(), 4);
    EXPECT_TRUE(ExpressionValue::From(QString()).IsNull());
    // Empty text that is not null stays a value; only the null QString above counts as none.
    EXPECT_FALSE(ExpressionValue::From(QStringLiteral("")).IsNull());
    EXPECT_EQ(ExpressionValue::From(QStringList{QStringLiteral("a")}).AsList().size(), 1u);
}

} // namespace Lumivast::Common::Linq::Expressions::Tests

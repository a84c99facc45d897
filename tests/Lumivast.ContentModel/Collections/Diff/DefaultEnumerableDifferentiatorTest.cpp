/*
 * Compares an old list with a new one and checks which objects end up as unmodified, added,
 * removed or modified. Two comparers steer the outcome: identity finds the partner of an object,
 * and equality decides whether the partners differ. The parameterised cases run with default
 * equality or with identity by key and equality by content. Separate tests cover the fallback
 * between the comparers, a differentiator without identity, and null objects in untyped lists.
 */
#include "Lumivast.ContentModel/Collections/Diff/DefaultEnumerableDifferentiator.h"

#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Collections/DelegateEqualityComparer.h"
#include "Lumivast.ContentModel/Collections/Diff/EnumerableDifferences.h"
#include "tests/support/AsyncTest.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

using Lumivast::ContentModel::Box;
using Lumivast::ContentModel::BoxedObject;
using Lumivast::ContentModel::Collections::DelegateEqualityComparer;
using Lumivast::ContentModel::Collections::Diff::DefaultEnumerableDifferentiator;
using Lumivast::ContentModel::Collections::Diff::IEnumerableDifferences;
using Lumivast::Testing::WaitFor;

namespace {

// Default equality covers both fields, so items with the same key and different text are unequal.
// PrintTo makes failure messages show them as key:content.
struct Item
{
    int Key;
    QString Content;

    friend bool operator==(const Item&, const Item&) = default;
    friend void PrintTo(const Item& item, std::ostream* out)
    {
        *out << item.Key << ':' << item.Content.toStdString();
    }
};

using Items = std::vector<Item>;

// Same entity: the same key. Same content: the same text.
const auto ByKey = DelegateEqualityComparer<Item>::Create(
    [](const Item& x, const Item& y) { return x.Key == y.Key; },
    [](const Item& item) { return std::hash<int>{}(item.Key); });
// Created without a hash function, unlike ByKey.
const auto ByContent = DelegateEqualityComparer<Item>::Create(
    [](const Item& x, const Item& y) { return x.Content == y.Content; });

// The four expected lists are compared in order. Modified objects are expected in their new
// version.
struct DiffCase
{
    const char* name;
    bool keyedIdentity; // identity by key and equality by content, else default equality
    Items oldItems;
    Items newItems;
    Items unmodified;
    Items added;
    Items removed;
    Items modified;
    const char* summary;
};

// Makes GoogleTest print the case name instead of the raw bytes of the struct.
void PrintTo(const DiffCase& value, std::ostream* out) { *out << value.name; }

class DefaultEnumerableDifferentiatorTest : public testing::TestWithParam<DiffCase>
{
};

TEST_P(DefaultEnumerableDifferentiatorTest, PlacesEveryObjectOnce)
{
    const DiffCase& c = GetParam();
    // The equality comparer comes first and the identity comparer second; swapping them would turn
    // the modified case into a removal and an addition.
    DefaultEnumerableDifferentiator<Item> differentiator =
        c.keyedIdentity ? DefaultEnumerableDifferentiator<Item>(ByContent, ByKey)
                        : DefaultEnumerableDifferentiator<Item>();

    const std::shared_ptr<IEnumerableDifferences<Item>> differences =
        WaitFor(differentiator.FindDifferences(c.oldItems, c.newItems));

    EXPECT_EQ(differences->Unmodified(), c.unmodified);
    EXPECT_EQ(differences->Added(), c.added);
    EXPECT_EQ(differences->Removed(), c.removed);
    EXPECT_EQ(differences->Modified(), c.modified);
    // Casting a reference throws std::bad_cast if the result is of another class, so the concrete
    // type is checked as well.
    const auto& container =
        dynamic_cast<const Lumivast::ContentModel::Collections::Diff::EnumerableDifferences<Item>&>(
            *differences);
    EXPECT_EQ(container.ToString().toStdString(), c.summary);
}

const Item A{1, QStringLiteral("a")};
const Item B{2, QStringLiteral("b")};
const Item C{3, QStringLiteral("c")};

// With default comparers, partners are always equal, so nothing can be modified. With keys, 1:x
// against 1:y is a modification, while 1:x against 2:x is one removal and one addition. Duplicates
// are not counted: A against A, A gives one unmodified object and no addition, and A, A against A
// gives no removal. Two keys with the same content remain separate objects.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultEnumerableDifferentiatorTest,
    testing::Values(
        DiffCase{"BothEmpty", false, {}, {}, {}, {}, {}, {}, "0 added, 0 modified, 0 removed, 0 unmodified"},
        DiffCase{"DefaultComparersNeverModify", false, {A, B}, {B, C}, {B}, {C}, {A}, {},
                 "1 added, 0 modified, 1 removed, 1 unmodified"},
        DiffCase{"SameKeyOtherContentIsModified", true, {Item{1, "x"}}, {Item{1, "y"}}, {}, {}, {},
                 {Item{1, "y"}}, "0 added, 1 modified, 0 removed, 0 unmodified"},
        DiffCase{"SameContentOtherKeyIsNoPartner", true, {Item{1, "x"}}, {Item{2, "x"}}, {},
                 {Item{2, "x"}}, {Item{1, "x"}}, {}, "1 added, 0 modified, 1 removed, 0 unmodified"},
        DiffCase{"EntitiesOfEqualContentAreAllPlaced", true, {Item{1, "x"}, Item{2, "x"}},
                 {Item{1, "x"}, Item{2, "x"}}, {Item{1, "x"}, Item{2, "x"}}, {}, {}, {},
                 "0 added, 0 modified, 0 removed, 2 unmodified"},
        DiffCase{"OneOldConsumesBothEqualNewCopies", false, {A}, {A, A}, {A}, {}, {}, {},
                 "0 added, 0 modified, 0 removed, 1 unmodified"},
        DiffCase{"SecondEqualOldCopyIsNotRemoved", false, {A, A}, {A}, {A}, {}, {}, {},
                 "0 added, 0 modified, 0 removed, 1 unmodified"},
        DiffCase{"AddedKeepTheirOrder", false, {}, {C, A, B}, {}, {C, A, B}, {}, {},
                 "3 added, 0 modified, 0 removed, 0 unmodified"},
        DiffCase{"EverythingRemoved", false, {A, B}, {}, {}, {}, {A, B}, {},
                 "0 added, 0 modified, 2 removed, 0 unmodified"}),
    [](const testing::TestParamInfo<DiffCase>& info) { return info.param.name; });

TEST(DefaultEnumerableDifferentiatorComparers, NullComparersFallBackToDefaultEquality)
{
    const DefaultEnumerableDifferentiator<int> defaults;
    ASSERT_NE(defaults.EqualityComparer(), nullptr);
    // Without an identity comparer, the equality comparer takes over that role too.
    EXPECT_EQ(defaults.IdentityComparer(), defaults.EqualityComparer());
    EXPECT_EQ(defaults.IsIdentical(4, 4), true);

    // The same fallback applies to a supplied comparer: identity here is the very object passed
    // for equality.
    const DefaultEnumerableDifferentiator<Item> keyed(ByContent);
    EXPECT_EQ(keyed.IdentityComparer(), ByContent);
}

// A comparison that decides identity by itself: without an identity comparer IsIdentical has
// no answer, and equal content alone makes an object unchanged.
class WithoutIdentity : public DefaultEnumerableDifferentiator<Item>
{
public:
    WithoutIdentity()
        : DefaultEnumerableDifferentiator<Item>(ByContent)
    {
        // Has to happen after the base constructor, which has already put ByContent in place as
        // the identity comparer.
        SetIdentityComparer(nullptr);
    }
};

TEST(DefaultEnumerableDifferentiatorComparers, WithoutIdentityEqualContentIsUnchanged)
{
    WithoutIdentity differentiator;
    // No answer is different from false: even an item compared with itself yields nullopt.
    EXPECT_EQ(differentiator.IsIdentical(A, A), std::nullopt);
    const auto differences =
        WaitFor(differentiator.FindDifferences({Item{1, "x"}, Item{2, "y"}}, {Item{7, "x"}}));
    // The old 1:x matches the new 7:x by content although the keys differ, and the new object is
    // the one kept. The old 2:y finds no equal content and is removed.
    EXPECT_EQ(differences->Unmodified(), (Items{Item{7, "x"}}));
    EXPECT_EQ(differences->Removed(), (Items{Item{2, "y"}}));
    EXPECT_TRUE(differences->Modified().empty());
}

TEST(DefaultEnumerableDifferentiatorUntyped, IgnoresNullObjectsOnBothSides)
{
    DefaultEnumerableDifferentiator<> differentiator;
    // The null boxes sit at different positions on the two sides, and both lists contain one. They
    // must still not show up as unmodified, added or removed.
    const std::vector<BoxedObject> oldObjects{Box(1), BoxedObject(), Box(QStringLiteral("gone"))};
    const std::vector<BoxedObject> newObjects{BoxedObject(), Box(1), Box(2)};

    const auto differences = WaitFor(differentiator.FindDifferences(oldObjects, newObjects));

    EXPECT_EQ(differences->Unmodified(), std::vector<BoxedObject>{Box(1)});
    EXPECT_EQ(differences->Added(), std::vector<BoxedObject>{Box(2)});
    EXPECT_EQ(differences->Removed(), std::vector<BoxedObject>{Box(QStringLiteral("gone"))});
}

} // namespace

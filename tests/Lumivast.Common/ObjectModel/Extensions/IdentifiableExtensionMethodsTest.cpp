/*
 * Tests finding records by identifier, comparing them and collecting their identifiers, over
 * records that either have a public Id field (Row) or implement IIdentifiable (Bag and its
 * subclasses). The fixture builds one sequence of each kind, both with a repeated identifier, so
 * that order and duplicates show in the results. What a failed search returns follows the element
 * kind: an empty optional for values, a null holder for shared pointers. A null record throws,
 * while a null sequence yields no list.
 */
#include "Lumivast.Common/ObjectModel/Extensions/IdentifiableExtensionMethods.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Lumivast::Common::ObjectModel::IIdentifiable;
using Lumivast::Common::ObjectModel::Identifiable;
using Lumivast::Common::ObjectModel::IdentifiableBy;
using Lumivast::Common::ObjectModel::Extensions::IdentifiableExtensionMethods;
using Lumivast::Common::System::InvalidCastException;
using Lumivast::Common::System::NullReferenceException;

namespace Fixtures {

// A plain record, as the synchronised records are.
struct Row
{
    QUuid Id;
    QString Name;
};

// Records behind a polymorphic base.
class Bag : public IIdentifiable<int>
{
public:
    Bag(int id, QString name)
        : _id(id)
        , _name(std::move(name))
    {
    }
    [[nodiscard]] int Id() const override { return _id; }
    [[nodiscard]] const QString& Name() const { return _name; }

private:
    int _id;
    QString _name;
};

// Adds nothing to Bag but a distinct dynamic type, which the converting Find tells apart at run
// time.
class SmallBag : public Bag
{
    using Bag::Bag;
};

class LargeBag : public Bag
{
    using Bag::Bag;
};

} // namespace Fixtures

namespace {

using Fixtures::Bag;
using Fixtures::LargeBag;
using Fixtures::Row;
using Fixtures::SmallBag;

// Checked at compile time: Row qualifies through its field and Bag through its virtual method, so
// a change to the concept that drops either form stops the build here.
static_assert(IdentifiableBy<Row, QUuid>);
static_assert(IdentifiableBy<Bag, int>);
static_assert(!Identifiable<int>);
static_assert(!Identifiable<QString>);

using Bags = std::vector<std::shared_ptr<IIdentifiable<int>>>;

class IdentifiableTest : public ::testing::Test
{
protected:
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    // The first and third rows share an identifier but differ in name, so a result shows which of
    // the two was taken.
    const std::vector<Row> rows{{first, QStringLiteral("a")}, {second, QStringLiteral("b")},
                                {first, QStringLiteral("c")}};
    // Identifiers 1, 2, 2: the repeated 2 belongs to a LargeBag first and a SmallBag second. The
    // search order and the cast tests both depend on this arrangement.
    const Bags bags{std::make_shared<SmallBag>(1, QStringLiteral("small")),
                    std::make_shared<LargeBag>(2, QStringLiteral("large")),
                    std::make_shared<SmallBag>(2, QStringLiteral("second two"))};
};

TEST_F(IdentifiableTest, FindGivesTheFirstMatchOrNothing)
{
    const auto found = IdentifiableExtensionMethods::Find(rows, first);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Name, QStringLiteral("a")); // first in sequence order
    EXPECT_FALSE(IdentifiableExtensionMethods::Find(rows, QUuid::createUuid()).has_value());
    EXPECT_FALSE(IdentifiableExtensionMethods::Find(std::vector<Row>{}, first).has_value());

    const std::shared_ptr<IIdentifiable<int>> two = IdentifiableExtensionMethods::Find(bags, 2);
    EXPECT_EQ(two, bags[1]); // the holder itself, not a copy of the record
    EXPECT_EQ(IdentifiableExtensionMethods::Find(bags, 3), nullptr);

    // Holders of the concrete type, and raw pointers.
    const std::vector<std::shared_ptr<SmallBag>> smalls{std::make_shared<SmallBag>(7, QStringLiteral("x"))};
    EXPECT_EQ(IdentifiableExtensionMethods::Find(smalls, 7), smalls[0]);
    const std::vector<const Row*> pointers{&rows[1], &rows[0]};
    EXPECT_EQ(IdentifiableExtensionMethods::Find(pointers, first), &rows[0]);
}

TEST_F(IdentifiableTest, ConvertingFindCastsOrFails)
{
    const std::shared_ptr<LargeBag> large = IdentifiableExtensionMethods::Find<LargeBag>(bags, 2);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->Name(), QStringLiteral("large"));
    EXPECT_EQ(IdentifiableExtensionMethods::Find<Bag>(bags, 1), bags[0]);
    EXPECT_EQ(IdentifiableExtensionMethods::Find<LargeBag>(bags, 9), nullptr); // nothing found is no failure

    // The first record with id 1 is small: no silent skip to a later one.
    try {
        (void)IdentifiableExtensionMethods::Find<LargeBag>(bags, 1);
        FAIL() << "expected InvalidCastException";
    } catch (const InvalidCastException& e) {
        // The text names the record's dynamic type and the requested type, with a dot for each
        // scope separator. Renaming the fixture namespace or its classes changes it.
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to cast object of type 'Fixtures.SmallBag' to type "
                                              "'Fixtures.LargeBag'."));
    }

    const SmallBag small(4, QStringLiteral("raw"));
    const std::vector<const IIdentifiable<int>*> raw{&small};
    EXPECT_EQ(IdentifiableExtensionMethods::Find<const SmallBag>(raw, 4), &small);
    EXPECT_THROW((void)IdentifiableExtensionMethods::Find<const LargeBag>(raw, 4), InvalidCastException);
}

TEST_F(IdentifiableTest, AbsentRecordsAreNullReferences)
{
    // The null stands before the match, so the search for 1 meets it first and throws instead of
    // passing over it.
    const Bags withHole{nullptr, bags[0]};
    EXPECT_THROW((void)IdentifiableExtensionMethods::Find(withHole, 1), NullReferenceException);
    EXPECT_THROW((void)IdentifiableExtensionMethods::Ids(withHole), NullReferenceException);
    // Null is rejected on either side: as the second argument here, in a shared pointer, and as
    // the first argument below, as a raw pointer.
    EXPECT_THROW((void)IdentifiableExtensionMethods::Equals(bags[0], std::shared_ptr<Bag>()), NullReferenceException);
    EXPECT_THROW((void)IdentifiableExtensionMethods::Equals(static_cast<const Row*>(nullptr), rows[0]),
                 NullReferenceException);
}

TEST_F(IdentifiableTest, EqualsComparesIdentifiersOnly)
{
    EXPECT_TRUE(IdentifiableExtensionMethods::Equals(rows[0], rows[2])); // same id, other contents
    EXPECT_FALSE(IdentifiableExtensionMethods::Equals(rows[0], rows[1]));
    EXPECT_TRUE(IdentifiableExtensionMethods::Equals(bags[1], bags[2])); // other record types
    EXPECT_TRUE(IdentifiableExtensionMethods::Equals(*bags[1], SmallBag(2, QString())));
}

TEST_F(IdentifiableTest, IdsInOrderWithDuplicatesAndNothingForAnAbsentSequence)
{
    EXPECT_EQ(IdentifiableExtensionMethods::Ids(rows), (std::vector<QUuid>{first, second, first}));
    EXPECT_EQ(IdentifiableExtensionMethods::Ids(bags), (std::vector<int>{1, 2, 2}));
    EXPECT_TRUE(IdentifiableExtensionMethods::Ids(std::vector<Row>{}).empty());

    const std::shared_ptr<std::vector<Row>> absent;
    // A null holder of a sequence gives an empty optional rather than an exception, which keeps it
    // distinct from the empty sequence at the end.
    EXPECT_EQ(IdentifiableExtensionMethods::Ids(absent), std::nullopt);
    const std::vector<Row>* none = nullptr;
    EXPECT_EQ(IdentifiableExtensionMethods::Ids(none), std::nullopt);
    const auto held = std::make_shared<std::vector<Row>>(rows);
    EXPECT_EQ(IdentifiableExtensionMethods::Ids(held), (std::vector<QUuid>{first, second, first}));
    // Passing the address of a vector makes the result optional, hence the arrow; the plain vector
    // above returned its list directly.
    EXPECT_EQ(IdentifiableExtensionMethods::Ids(&rows)->size(), 3u);
    const std::vector<Row> empty;
    EXPECT_EQ(IdentifiableExtensionMethods::Ids(&empty), std::vector<QUuid>{});
}

} // namespace

/*
 * Pins down how values behave once boxed: equality, hashing, text and typed access. A box compares
 * by type and value together, and absent values of several kinds collapse into the same null box.
 * Equality and hash codes have to agree, since the last test uses boxes as keys of an unordered
 * set.
 */
#include "Lumivast.ContentModel/BoxedObject.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.ContentModel/Querying/SortDirection.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

using Lumivast::Common::System::InvalidCastException;
using Lumivast::Common::System::NullReferenceException;
using Lumivast::ContentModel::Box;
using Lumivast::ContentModel::BoxedObject;
using Lumivast::ContentModel::Querying::SortDirection;

namespace {

// Has no equality operator, so shared holders of it can be equal by pointer but not by content.
struct Record
{
    int Id = 0;
};

TEST(BoxedObjectTest, EqualityNeedsTheSameTypeAndValue)
{
    const auto record = std::make_shared<Record>();
    struct Case
    {
        const char* name;
        BoxedObject left;
        BoxedObject right;
        bool equal;
    };
    // Box(7) and a boxed 64-bit 7 differ because their types differ. A char literal and a QString
    // with the same characters are equal. Null text, an empty optional and a null holder all equal
    // the null box, while empty text does not.
    const Case cases[] = {
        {"SameInt", Box(7), Box(7), true},
        {"OtherInt", Box(7), Box(8), false},
        {"IntAndLong", Box(7), Box(std::int64_t{7}), false},
        {"Texts", Box(QStringLiteral("a")), Box("a"), true},
        {"EmptyTextIsNotNull", Box(QStringLiteral("")), BoxedObject(), false},
        {"NullTextIsNull", Box(QString()), BoxedObject(), true},
        {"SameRecordHolder", Box(record), Box(record), true},
        {"EqualRecordsInOtherHolders", Box(record), Box(std::make_shared<Record>()), false},
        {"OptionalBoxesItsValue", Box(std::optional<int>(3)), Box(3), true},
        {"EmptyOptionalIsNull", Box(std::optional<int>()), BoxedObject(), true},
        {"NullHolderIsNull", Box(std::shared_ptr<Record>()), Box(nullptr), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left == c.right, c.equal);
        // Equal boxes must share a hash code; unequal ones are free to collide, so nothing is
        // demanded of them.
        if (c.equal) {
            EXPECT_EQ(c.left.GetHashCode(), c.right.GetHashCode());
        }
    }
}

TEST(BoxedObjectTest, TextIsTheValuesOwn)
{
    struct Case
    {
        const char* name;
        BoxedObject value;
        std::string text;
    };
    const Case cases[] = {
        {"Text", Box(QStringLiteral("mould")), "mould"},
        {"Bool", Box(true), "True"},
        {"Int", Box(-12), "-12"},
        {"Double", Box(0.5), "0.5"},
        {"Guid", Box(QUuid::fromString(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"))),
         "6f9619ff-8b86-d011-b42d-00c04fc964ff"},
        {"DescribedEnum", Box(SortDirection::Descending), "Descending"},
        {"Record", Box(Record{}), "Record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the ending leaves room for a qualifier in front of a type name such as Record.
        EXPECT_TRUE(c.value.ToString().endsWith(QString::fromStdString(c.text)))
            << c.value.ToString().toStdString();
    }
    EXPECT_TRUE(BoxedObject().ToString().isNull());
}

TEST(BoxedObjectTest, GetChecksTheType)
{
    const BoxedObject seven = Box(7);
    EXPECT_EQ(seven.Get<int>(), 7);
    // No numeric conversion takes place: a boxed int is not readable as long, even though the
    // value would fit. TryGet reports the mismatch with a null pointer, whereas Get throws.
    EXPECT_EQ(seven.TryGet<long>(), nullptr);
    EXPECT_THROW((void)seven.Get<QString>(), InvalidCastException);
    // A null box throws a different exception from a box of the wrong type.
    EXPECT_THROW((void)BoxedObject().Get<int>(), NullReferenceException);
    EXPECT_EQ(BoxedObject().Type(), typeid(void));
}

TEST(BoxedObjectTest, ServesAsHashKey)
{
    std::unordered_set<BoxedObject> set{Box(1), Box(QStringLiteral("1")), Box(1)};
    // The second Box(1) is a duplicate, while the text 1 differs from the number by type, which
    // leaves two elements.
    EXPECT_EQ(set.size(), 2u);
}

} // namespace

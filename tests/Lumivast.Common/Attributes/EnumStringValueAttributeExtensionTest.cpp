/*
 * Checks the lookup between enum members and their texts in both directions. Boost descriptions
 * supply the member names and values, and specializations of EnumStringValues supply the texts; an
 * enum without one has no texts. Going from a value to a text has three outcomes: a text that may
 * be empty, a null string for a member without one, and an exception for a value that is no
 * member. Going from a text to a value gives zero when nothing matches, and the lowest unsigned
 * value when members share the text.
 */
#include "Lumivast.Common/Attributes/EnumStringValueAttributeExtension.h"

#include <boost/describe/enum.hpp>

#include <gtest/gtest.h>

#include <cstdint>

using Lumivast::Common::Attributes::EnumStringValueAttribute;
using Lumivast::Common::Attributes::EnumStringValueAttributeExtension;
namespace System = Lumivast::Common::System;

namespace EnumTexts {

// B carries no text; D and E share one; Blank carries the empty text.
enum class Code : std::int32_t
{
    None = 0,
    A = 1,
    B = 2,
    C = 3,
    // E is declared before D although its value is higher, so a lookup of their shared text shows
    // whether value or declaration order decides.
    E = 9,
    D = 7,
    Blank = 11,
};
// The description has to stand in the namespace of the enum, since Boost finds it through
// argument-dependent lookup.
BOOST_DESCRIBE_ENUM(Code, None, A, B, C, E, D, Blank)

// Zero is a real member with a text; -1 sorts last when read as unsigned.
enum class Signed : std::int8_t
{
    Minus = -1,
    Zero = 0,
    One = 1,
};
BOOST_DESCRIBE_ENUM(Signed, Minus, Zero, One)

// No member carries a text.
enum class Plain
{
    First = 1,
    Second = 2,
};
BOOST_DESCRIBE_ENUM(Plain, First, Second)

} // namespace EnumTexts

// A specialization must be declared before the first use that would instantiate the general
// template. None and B are left out on purpose of the lookup tests, and E again stands before D,
// so list order cannot explain a result of D.
template <>
struct Lumivast::Common::Attributes::EnumStringValues<EnumTexts::Code>
{
    static constexpr EnumStringValue<EnumTexts::Code> Entries[] = {
        {EnumTexts::Code::A, u"a"},  {EnumTexts::Code::C, u"c"},    {EnumTexts::Code::E, u"shared"},
        {EnumTexts::Code::D, u"shared"}, {EnumTexts::Code::Blank, u""},
    };
};

template <>
struct Lumivast::Common::Attributes::EnumStringValues<EnumTexts::Signed>
{
    // Minus comes first both here and in the enum, yet One is expected for "m", so neither order
    // decides.
    static constexpr EnumStringValue<EnumTexts::Signed> Entries[] = {
        {EnumTexts::Signed::Minus, u"m"}, {EnumTexts::Signed::Zero, u"z"}, {EnumTexts::Signed::One, u"m"}};
};

namespace {

using EnumTexts::Code;
using EnumTexts::Signed;

TEST(EnumStringValueAttributeExtensionTest, GetStringValue)
{
    EXPECT_EQ(EnumStringValueAttributeExtension::GetStringValue(Code::A), QStringLiteral("a"));
    EXPECT_TRUE(EnumStringValueAttributeExtension::GetStringValue(Code::B).isNull());
    EXPECT_TRUE(EnumStringValueAttributeExtension::GetStringValue(Code::None).isNull());
    // Blank has a text that happens to be empty. It must be told apart from B, which has none, and
    // only isNull shows the difference.
    const QString blank = EnumStringValueAttributeExtension::GetStringValue(Code::Blank);
    EXPECT_FALSE(blank.isNull());
    EXPECT_TRUE(blank.isEmpty());
    EXPECT_TRUE(EnumStringValueAttributeExtension::GetStringValue(EnumTexts::Plain::First).isNull());
}

TEST(EnumStringValueAttributeExtensionTest, AValueThatIsNoMemberFails)
{
    EXPECT_THROW((void)EnumStringValueAttributeExtension::GetStringValue(Code(42)),
                 System::InvalidOperationException);
    // The value 1 | 4 is 5, which is no member. It fails although the bit of A is set, so values
    // are not split into flags.
    EXPECT_THROW((void)EnumStringValueAttributeExtension::GetEnumStringValueAttribute(Code(1 | 4)),
                 System::InvalidOperationException);
}

TEST(EnumStringValueAttributeExtensionTest, LookupByMemberName)
{
    EXPECT_EQ(EnumStringValueAttributeExtension::GetEnumStringValueAttribute<Code>(QStringLiteral("C")),
              EnumStringValueAttribute(QStringLiteral("c")));
    // B exists but has no text, so the result is empty. An exception is kept for names that are
    // not members at all.
    EXPECT_FALSE(
        EnumStringValueAttributeExtension::GetEnumStringValueAttribute<Code>(QStringLiteral("B")));
    // Names compare ordinally.
    EXPECT_THROW((void)EnumStringValueAttributeExtension::GetEnumStringValueAttribute<Code>(
                     QStringLiteral("c")),
                 System::InvalidOperationException);
    EXPECT_THROW((void)EnumStringValueAttributeExtension::GetEnumStringValueAttribute<Code>(
                     QStringLiteral("Missing")),
                 System::InvalidOperationException);
}

TEST(EnumStringValueAttributeExtensionTest, FromStringValue)
{
    struct Case
    {
        const char16_t* text;
        Code expected;
    };
    // Matching is exact: "C" differs from "c" and the leading blank in " a" is not trimmed. For
    // "shared" both D and E fit, and D wins because 7 is below 9.
    for (const Case& c : {Case{u"a", Code::A}, Case{u"c", Code::C}, Case{u"C", Code::None},
                          Case{u" a", Code::None}, Case{u"shared", Code::D}, Case{u"", Code::Blank},
                          Case{u"unknown", Code::None}}) {
        EXPECT_EQ(EnumStringValueAttributeExtension::FromStringValue<Code>(QString::fromUtf16(c.text)),
                  c.expected)
            << QString::fromUtf16(c.text).toStdString();
    }
    // QString compares a null string as equal to an empty one, so a plain comparison would find
    // Blank here. The lookup has to treat null as no match.
    EXPECT_EQ(EnumStringValueAttributeExtension::FromStringValue<Code>(QString()), Code::None);
}

TEST(EnumStringValueAttributeExtensionTest, FromStringValueOrdersByUnsignedValue)
{
    // Minus (-1, read as 255) comes after One, so One wins the shared text.
    EXPECT_EQ(EnumStringValueAttributeExtension::FromStringValue<Signed>(QStringLiteral("m")),
              Signed::One);
    // A real zero member and "no match" give the same answer.
    EXPECT_EQ(EnumStringValueAttributeExtension::FromStringValue<Signed>(QStringLiteral("z")),
              Signed::Zero);
    EXPECT_EQ(EnumStringValueAttributeExtension::FromStringValue<Signed>(QStringLiteral("x")),
              Signed::Zero);
}

TEST(EnumStringValueAttributeExtensionTest, AttributeValueIsSettable)
{
    EnumStringValueAttribute attribute(QStringLiteral("one"));
    attribute.SetValue(QStringLiteral("two"));
    EXPECT_EQ(attribute.Value(), QStringLiteral("two"));
}

} // namespace

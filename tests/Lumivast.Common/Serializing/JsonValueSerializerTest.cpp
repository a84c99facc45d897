/*
 * Writes values to JSON and reads them back, comparing exact texts, single members or the wording
 * of failures. Each test makes its own serializer, so registrations and settings do not leak from
 * one to the next. A new serializer writes and checks type names; tests that need something else
 * call AllowType or SetSettings before the call they look at. The test for circular references
 * also runs the XML serializer through the interface both share.
 */
#include "Lumivast.Common/Serializing/JsonValueSerializer.h"

#include "Lumivast.Common/Serializing/JsonException.h"
#include "Lumivast.Common/Serializing/XmlValueSerializer.h"
#include "tests/Lumivast.Common/Serializing/SerializerFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

using namespace SerializerFixtures;
using Lumivast::Common::Serializing::JsonReaderException;
using Lumivast::Common::Serializing::JsonSerializationException;
using Lumivast::Common::Serializing::JsonSerializerSettings;
using Lumivast::Common::Serializing::JsonValueSerializer;
using Lumivast::Common::Serializing::ObjectCreationHandling;
using Lumivast::Common::Serializing::TypeNameHandling;
using Lumivast::Common::Serializing::IValueSerializer;
using Lumivast::Common::Serializing::XmlValueSerializer;
using Lumivast::Common::Types::Decimal;
namespace System = Lumivast::Common::System;

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// E has to be named by the caller, while F is deduced. An exception of another type passes through
// and fails the test. If nothing is thrown, the returned marker holds none of the expected words,
// so the caller's check for contained text fails too.
template <typename E, typename F>
QString FailureOf(F call)
{
    try {
        call();
    } catch (const E& e) {
        return e.FullText();
    }
    return QStringLiteral("<no failure>");
}

TEST(JsonValueSerializerTest, ListCarriesItsTypeNameAndReadsBack)
{
    const JsonValueSerializer serializer;
    const QList<int> list{1, 2, 3};
    const QString text = serializer.Serialize(list);
    // With the default settings a list cannot stay a bare array, as it has to carry its type: an
    // object wraps it, with the name in $type and the elements in $values.
    EXPECT_EQ(text, S(R"({"$type":"QList<int>","$values":[1,2,3]})"));
    EXPECT_EQ(serializer.Deserialize<QList<int>>(text), list);
    // A plain array (no type name) reads as well.
    EXPECT_EQ(serializer.Deserialize<QList<int>>(S("[4,5]")), (QList<int>{4, 5}));
}

TEST(JsonValueSerializerTest, TextThatOpensWithAByteOrderMarkReadsAsItStands)
{
    const JsonValueSerializer serializer;
    // The mark is the first character of the value, so in the JSON it belongs to the string and
    // must not be dropped as if it introduced the document.
    const QString text = QString(QChar(0xFEFF)) + QStringLiteral("Bemerkung");
    EXPECT_EQ(serializer.Deserialize<QString>(serializer.Serialize(text)), text);
}

TEST(JsonValueSerializerTest, RecordRoundTripKeepsEveryValue)
{
    const JsonValueSerializer serializer;
    const Mould mould = FilledMould();
    const QString text = serializer.Serialize(mould);
    const auto read = serializer.Deserialize<Mould>(text);

    EXPECT_EQ(read.Name, mould.Name);
    // Null and empty texts are different values here. Note was written as "", so it must not come
    // back as null; the second and third tags repeat the check inside a list.
    EXPECT_FALSE(read.Note.isNull());
    EXPECT_TRUE(read.Note.isEmpty());
    EXPECT_TRUE(read.Active);
    EXPECT_EQ(read.Cavities, -4);
    EXPECT_EQ(read.Serial, std::numeric_limits<std::int64_t>::min());
    // This number needs all 64 bits. Passing through a double on the way would round it up to
    // 18446744073709551616, which no longer fits the type.
    EXPECT_EQ(read.Big, std::numeric_limits<std::uint64_t>::max());
    // Compared without a tolerance: the written digits must lead back to the very same double.
    EXPECT_EQ(read.Weight, 0.1);
    EXPECT_EQ(read.Ratio, 1.5F);
    // Compared as text, because the trailing zero is part of what has to survive; 1234.5 would not
    // do.
    EXPECT_EQ(read.Price.ToString(), S("1234.50"));
    EXPECT_EQ(read.Shots, 12000);
    ASSERT_EQ(read.Tags.size(), 3);
    EXPECT_TRUE(read.Tags[1].isNull());
    EXPECT_FALSE(read.Tags[2].isNull());
    EXPECT_EQ(read.Limits, mould.Limits);
    ASSERT_EQ(read.Parts.size(), 2U);
    EXPECT_EQ(read.Parts[1].Name, S("plate"));
    EXPECT_EQ(read.Grade, Hardness::Hard);
    EXPECT_EQ(read.Photo, mould.Photo);
    EXPECT_EQ(read.Inspected, mould.Inspected);
    EXPECT_EQ(read.Inspected.Kind(), System::DateTimeKind::Utc);
    EXPECT_EQ(read.Id, mould.Id);
    // FilledMould leaves Spare unset, so this shows that an empty optional stays empty.
    EXPECT_FALSE(read.Spare.has_value());
    ASSERT_NE(read.Main, nullptr);
    EXPECT_EQ(read.Main->Count, 2);
    // Writing what was read gives the same text.
    EXPECT_EQ(serializer.Serialize(read), text);
}

TEST(JsonValueSerializerTest, WritesTheDocumentedForm)
{
    const JsonValueSerializer serializer;
    // Members not set below keep their defaults, and these supply the null and empty forms checked
    // further down.
    Mould mould;
    mould.Name = S("x");
    mould.Big = 7;
    // JSON has no number for this, so the text "NaN" is expected in its place.
    mould.Weight = std::nan("");
    mould.Price = Decimal::Parse(S("-0.50"));
    const QString text = serializer.Serialize(mould);
    EXPECT_TRUE(text.startsWith(S(R"({"$type":"SerializerFixtures.Mould","Name":"x","Note":null,"Active":false,)")))
        << text.toStdString();
    // Each piece is looked for separately, so the order between pieces is not checked. An empty
    // list keeps both $type and $values, while an empty map has only its $type. Grade appears as
    // the number 1, the value of its default Soft, and the unset Shots, Photo and Main appear as
    // null.
    for (const char* piece : {R"("Big":7,)", R"("Weight":"NaN")", R"("Price":"-0.50")", R"("Shots":null)",
                              R"("Tags":{"$type":"QList<QString>","$values":[]})",
                              R"("Limits":{"$type":"QMap<QString, int>"})", R"("Grade":1)", R"("Photo":null)",
                              R"("Main":null)"}) {
        EXPECT_TRUE(text.contains(S(piece))) << piece << " in " << text.toStdString();
    }
}

TEST(JsonValueSerializerTest, TypeNamesMustNameTheRequestedType)
{
    const JsonValueSerializer serializer;
    // A type name is optional in the input, but one that is present must fit the type asked for;
    // the next line reads the same record without it.
    EXPECT_EQ(serializer.Deserialize<Part>(S(R"({"$type":"SerializerFixtures.Part","Name":"pin"})")).Name, S("pin"));
    EXPECT_EQ(serializer.Deserialize<Part>(S(R"({"Name":"pin"})")).Name, S("pin"));

    const QString foreign = FailureOf<JsonSerializationException>(
        [&] { (void)serializer.Deserialize<Part>(S(R"({"$type":"Some.Other.Type, Assembly","Name":"x"})")); });
    EXPECT_TRUE(foreign.contains(S("'Some.Other.Type, Assembly' is not allowed"))) << foreign.toStdString();

    // The wrong name sits one level down, where a list of int stands in for the parts. The failure
    // must give the path to that place, not just the root.
    const QString nested = FailureOf<JsonSerializationException>([&] {
        (void)serializer.Deserialize<Mould>(S(R"({"Parts":{"$type":"QList<int>","$values":[]}})"));
    });
    EXPECT_TRUE(nested.contains(S("$.Parts"))) << nested.toStdString();
}

TEST(JsonValueSerializerTest, OnlyRegisteredTypesStandInForABase)
{
    // Main names a derived type and Others the declared type itself. The same text is read twice
    // below, so the registration alone makes the difference.
    const QString text = S(R"({"Main":{"$type":"SerializerFixtures.Circle","Label":"c","Radius":2.5},)"
                           R"("Others":[{"$type":"SerializerFixtures.Shape","Label":"plain"}]})");
    JsonValueSerializer serializer;
    const QString refused = FailureOf<JsonSerializationException>([&] { (void)serializer.Deserialize<Drawing>(text); });
    EXPECT_TRUE(refused.contains(S("'SerializerFixtures.Circle' is not allowed where 'SerializerFixtures.Shape'")))
        << refused.toStdString();

    // The derived type comes first and the base it may stand in for second.
    serializer.AllowType<Circle, Shape>();
    const auto drawing = serializer.Deserialize<Drawing>(text);
    // Shows that a real Circle was built. Checking the label alone would also pass for a plain
    // Shape.
    const auto* circle = dynamic_cast<const Circle*>(drawing.Main.get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->Radius, 2.5);
    EXPECT_EQ(circle->Label, S("c"));
    ASSERT_EQ(drawing.Others.size(), 1);
    // Compares the exact run-time type, which a dynamic_cast to Shape could not do, as it succeeds
    // for derived objects too.
    EXPECT_EQ(typeid(*drawing.Others[0]), typeid(Shape));

    // Allowing Circle does not allow Square.
    EXPECT_THROW((void)serializer.Deserialize<Drawing>(S(R"({"Main":{"$type":"SerializerFixtures.Square"}})")),
                 JsonSerializationException);
}

TEST(JsonValueSerializerTest, WritesTheRunTimeTypeOnlyWhenRegistered)
{
    Drawing drawing;
    auto circle = std::make_shared<Circle>();
    circle->Label = S("c");
    circle->Radius = 1.25;
    // From here on the static type is only Shape; the serializer has to find the Circle from the
    // object itself.
    drawing.Main = circle;

    JsonValueSerializer serializer;
    // Writing only the Shape part would drop the radius without a word.
    EXPECT_THROW((void)serializer.Serialize(drawing), System::InvalidOperationException);

    serializer.AllowType<Circle, Shape>();
    const QString text = serializer.Serialize(drawing);
    EXPECT_TRUE(text.contains(S(R"("Main":{"$type":"SerializerFixtures.Circle","Label":"c","Radius":1.25})")))
        << text.toStdString();
    const auto read = serializer.Deserialize<Drawing>(text);
    // A cast to a reference throws std::bad_cast if the object is not a Circle, so the test fails
    // without a separate null check.
    EXPECT_EQ(dynamic_cast<const Circle&>(*read.Main).Radius, 1.25);
}

TEST(JsonValueSerializerTest, WithoutSettingsNoTypeNamesAreWrittenOrChecked)
{
    JsonValueSerializer serializer;
    // Without settings $type is neither written nor compared: the name "Anything" further down is
    // passed over and Count is still read.
    serializer.SetSettings(std::nullopt);
    EXPECT_FALSE(serializer.Settings().has_value());
    EXPECT_EQ(serializer.Serialize(Part{S("pin"), 3}), S(R"({"Name":"pin","Count":3})"));
    EXPECT_EQ(serializer.Serialize(QList<int>{1}), S("[1]"));
    EXPECT_EQ(serializer.Deserialize<Part>(S(R"({"$type":"Anything","Count":3})")).Count, 3);

    JsonSerializerSettings objectsOnly;
    // Names are now written for records but not for collections, so the list is a bare array
    // around an element that carries its $type.
    objectsOnly.TypeNameHandling = TypeNameHandling::Objects;
    serializer.SetSettings(objectsOnly);
    EXPECT_EQ(serializer.Serialize(QList<Part>{Part{S("a"), 1}}),
              S(R"([{"$type":"SerializerFixtures.Part","Name":"a","Count":1}])"));
}

TEST(JsonValueSerializerTest, ExistingRecordsAreFilledCollectionsReplaced)
{
    JsonValueSerializer serializer;
    // Y is left out on purpose of the text: whether it ends as 6 or 0 tells if the existing record
    // was filled or a new one made.
    const QString text = S(R"({"In":{"X":1},"Numbers":[3]})");
    const auto reused = serializer.Deserialize<Outer>(text);
    EXPECT_EQ(reused.In.X, 1);
    EXPECT_EQ(reused.In.Y, 6); // kept from the record the constructor made
    // The constructor put 1 and 2 in the list. Appending would give 1, 2, 3, so the result shows
    // that a collection starts afresh.
    EXPECT_EQ(reused.Numbers, QList<int>{3});

    // Copies the settings in force, so that only the creation handling changes. The dereference
    // relies on a new serializer having settings.
    JsonSerializerSettings replace = *serializer.Settings();
    replace.ObjectCreationHandling = ObjectCreationHandling::Replace;
    serializer.SetSettings(replace);
    const auto replaced = serializer.Deserialize<Outer>(text);
    EXPECT_EQ(replaced.In.X, 1);
    // A fresh Inner starts from its own defaults, so the 6 from Outer's constructor is gone.
    EXPECT_EQ(replaced.In.Y, 0);
}

TEST(JsonValueSerializerTest, ReadingIsLenientAboutNamesAndStrictAboutValues)
{
    const JsonValueSerializer serializer;
    // Three liberties in one text: names match without regard to case, a quoted "4" becomes an
    // integer, and an unknown member is skipped together with its nested content.
    const auto part = serializer.Deserialize<Part>(S(R"({"name":"pin","COUNT":"4","Unknown":[1,{}]})"));
    EXPECT_EQ(part.Name, S("pin"));
    EXPECT_EQ(part.Count, 4);
    // The enumerator's name is accepted here although the serializer writes the number.
    EXPECT_EQ(serializer.Deserialize<Mould>(S(R"({"Grade":"Hard"})")).Grade, Hardness::Hard);
    EXPECT_EQ(serializer.Deserialize<Mould>(S(R"({"Price":12.5})")).Price, Decimal::Parse(S("12.5")));

    struct Case
    {
        const char* name;
        const char* text;
        const char* path;
    };
    // 3000000000 is a whole number but lies above 2147483647, the largest 32-bit int. Null is
    // refused because a plain int has no way to hold it. Every failure must name the member by its
    // path.
    for (const Case& c : {Case{"TextForInteger", R"({"Count":"many"})", "$.Count"},
                          Case{"Fraction", R"({"Count":1.5})", "$.Count"},
                          Case{"Overflow", R"({"Count":3000000000})", "$.Count"},
                          Case{"NullForInteger", R"({"Count":null})", "$.Count"},
                          Case{"ArrayForText", R"({"Name":[]})", "$.Name"}}) {
        const QString failure =
            FailureOf<JsonSerializationException>([&] { (void)serializer.Deserialize<Part>(S(c.text)); });
        EXPECT_TRUE(failure.contains(S(c.path))) << c.name << ": " << failure.toStdString();
    }
    EXPECT_THROW((void)serializer.Deserialize<Mould>(S(R"({"Tags":[1,{"a":1}]})")), JsonSerializationException);
    // Valid JSON, but the asterisks are not Base64, so no bytes can be made from it.
    EXPECT_THROW((void)serializer.Deserialize<Mould>(S(R"({"Photo":"***"})")), JsonSerializationException);
    // The record is returned by value, which leaves nothing for null to become.
    EXPECT_THROW((void)serializer.Deserialize<Part>(S("null")), JsonSerializationException);
}

TEST(JsonValueSerializerTest, CircularReferencesFailInsteadOfRecursingForEver)
{
    const JsonValueSerializer json;
    const XmlValueSerializer xml;
    // Holds plain pointers to the two serializers above, which outlive the loop.
    const std::pair<const char*, const IValueSerializer*> forms[] = {{"json", &json}, {"xml", &xml}};
    for (const auto& [name, serializer] : forms) {
        SCOPED_TRACE(name);
        auto first = std::make_shared<Link>(Link{S("first"), nullptr});
        auto second = std::make_shared<Link>(Link{S("second"), first});
        // Closes the ring: second already points to first.
        first->Next = second;
        const QString circular = FailureOf<System::InvalidOperationException>(
            [&] { (void)serializer->Serialize(*first); });
        // Done before the checks and also needed for the last one: second now leads to first and
        // ends there, so it can be written as an ordinary chain.
        first->Next.reset(); // break the cycle, or the links are never freed
        EXPECT_TRUE(circular.contains(S("A circular reference was detected"))) << circular.toStdString();
        EXPECT_TRUE(circular.contains(S("SerializerFixtures.Link"))) << circular.toStdString();

        // The same object twice side by side is no cycle.
        const auto shared = std::make_shared<Part>(Part{S("pin"), 2});
        const auto pair = serializer->Deserialize<Pair>(serializer->Serialize(Pair{shared, shared}));
        ASSERT_TRUE(pair.First && pair.Second);
        // The second mention must carry the full content. A guard that remembered every object
        // seen, and not just those still being written, would have failed on it.
        EXPECT_EQ(pair.Second->Name, S("pin"));
        // A chain without a cycle is written in full.
        const auto chain = serializer->Deserialize<Link>(serializer->Serialize(*second));
        ASSERT_TRUE(chain.Next);
        EXPECT_EQ(chain.Next->Name, S("first"));
    }
}

TEST(JsonValueSerializerTest, MalformedTextIsAReaderFailure)
{
    const JsonValueSerializer serializer;
    // None of these is complete, valid JSON: they are empty, cut short, lack a value, have content
    // after the first value, or use single quotes. That is a reader failure, in contrast to the
    // valid texts above whose values do not fit the type.
    for (const char* text : {"", "{", R"({"Name":})", "[1,2", "1 2", "{'Name':'x'}", "nul"}) {
        EXPECT_THROW((void)serializer.Deserialize<Part>(S(text)), JsonReaderException) << text;
    }
}

TEST(JsonValueSerializerTest, ScalarsAtTheTop)
{
    const JsonValueSerializer serializer;
    EXPECT_EQ(serializer.Serialize(42), S("42"));
    EXPECT_EQ(serializer.Deserialize<int>(S(" 42 ")), 42);
    // The last character is a control character with no short escape, so it takes the four-digit
    // form, while the line feed gets \n.
    EXPECT_EQ(serializer.Serialize(S("a\"b\\c\n\x01")), S(R"("a\"b\\c\n\u0001")"));
    EXPECT_EQ(serializer.Deserialize<QString>(S(R"("a\"b\\c\n\u0001")")), S("a\"b\\c\n\x01"));
    // A null text and the JSON null stand for each other in both directions; the next line writes
    // it.
    EXPECT_TRUE(serializer.Deserialize<QString>(S("null")).isNull());
    EXPECT_EQ(serializer.Serialize(QString()), S("null"));
    EXPECT_EQ(serializer.Serialize(-std::numeric_limits<double>::infinity()), S(R"("-Infinity")"));
    EXPECT_TRUE(std::isinf(serializer.Deserialize<double>(S(R"("Infinity")"))));
    // Needs all 17 digits. Cut to 15 it would be 0.3, which is a different double.
    EXPECT_EQ(serializer.Serialize(0.30000000000000004), S("0.30000000000000004"));
    // The number is quoted here and must still be read to its last digit.
    EXPECT_EQ(serializer.Deserialize<std::uint64_t>(S(R"("18446744073709551615")")),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(serializer.Deserialize<std::optional<int>>(S("null")), std::nullopt);
}

} // namespace

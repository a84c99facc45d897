/*
 * Writes values to XML and reads them back, checking the exact layout, a full record, hand-written
 * input and the failures. The records are those of the JSON tests, so both formats must keep the
 * same values. Failures come in two layers, a general message outside and the cause inside, and
 * the helper Failure turns both into texts that a test can compare.
 */
#include "Lumivast.Common/Serializing/XmlValueSerializer.h"

#include "Lumivast.Common/Xml/XmlException.h"
#include "tests/Lumivast.Common/Serializing/SerializerFixtures.h"

#include <gtest/gtest.h>

#include <limits>

using namespace SerializerFixtures;
using Lumivast::Common::Serializing::XmlValueSerializer;
namespace System = Lumivast::Common::System;
namespace Xml = Lumivast::Common::Xml;

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

//! The failure a call throws and its inner failure, as texts.
template <typename F>
std::pair<QString, QString> Failure(F call)
{
    try {
        call();
    } catch (const System::InvalidOperationException& e) {
        // The cause is given as type name, colon and message, the form in which the table of
        // failures spells it.
        return {e.Message(), System::ExceptionTypeName(e.InnerException()) + QStringLiteral(": ")
                                 + System::ExceptionMessage(e.InnerException())};
    }
    // Matches no expected beginning, so a call that does not throw fails the check.
    return {QStringLiteral("<no failure>"), QString()};
}

TEST(XmlValueSerializerTest, DeclarationNamesUtf16AndNestedElementsAreIndented)
{
    const XmlValueSerializer serializer;
    const QString text = serializer.Serialize(QList<int>{1, 2});
    // Pins the layout to the character: two spaces of indent, bare line feeds and no line end
    // after the root. The root's name is built from the element type, ArrayOfInt.
    EXPECT_EQ(text, S("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
                      "<ArrayOfInt xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                      "  <int>1</int>\n"
                      "  <int>2</int>\n"
                      "</ArrayOfInt>"));
    EXPECT_EQ(serializer.Deserialize<QList<int>>(text), (QList<int>{1, 2}));
}

TEST(XmlValueSerializerTest, RecordRoundTripKeepsEveryValue)
{
    const XmlValueSerializer serializer;
    const Mould mould = FilledMould();
    const QString text = serializer.Serialize(mould);
    const auto read = serializer.Deserialize<Mould>(text);

    // An XML reader turns a literal carriage return and line feed into a line feed alone, so the
    // writer has to escape the first.
    EXPECT_EQ(read.Name, mould.Name); // the carriage return survives
    EXPECT_FALSE(read.Note.isNull());
    EXPECT_TRUE(read.Note.isEmpty());
    EXPECT_EQ(read.Serial, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(read.Big, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(read.Weight, 0.1);
    EXPECT_EQ(read.Price.ToString(), S("1234.50"));
    ASSERT_EQ(read.Tags.size(), 3);
    // An element for a null text must differ from one for an empty text, or these two tags would
    // come back alike.
    EXPECT_TRUE(read.Tags[1].isNull());
    EXPECT_FALSE(read.Tags[2].isNull());
    EXPECT_EQ(read.Limits, mould.Limits);
    ASSERT_EQ(read.Parts.size(), 2U);
    EXPECT_EQ(read.Parts[0].Count, 4);
    EXPECT_EQ(read.Grade, Hardness::Hard);
    EXPECT_EQ(read.Photo, mould.Photo);
    EXPECT_EQ(read.Inspected, mould.Inspected);
    EXPECT_EQ(read.Id, mould.Id);
    EXPECT_FALSE(read.Spare.has_value());
    ASSERT_NE(read.Main, nullptr);
    EXPECT_EQ(read.Main->Name, S("core"));
    // Also covers members not compared above, such as Note's neighbours Active and Cavities.
    EXPECT_EQ(serializer.Serialize(read), text);
}

TEST(XmlValueSerializerTest, EmptyElementsAndReadableForms)
{
    const XmlValueSerializer serializer;
    // Has neither declaration nor namespace. The digit 1 with blanks around it is read as true,
    // and the comment and the unknown element are skipped.
    const auto mould = serializer.Deserialize<Mould>(S(
        "<Mould><Tags/><Limits/><Parts></Parts><Grade>Hard</Grade><Active> 1 </Active>"
        "<Spare><Name>s</Name></Spare><!-- a comment --><Unknown><x/></Unknown></Mould>"));
    EXPECT_TRUE(mould.Tags.isEmpty());
    EXPECT_TRUE(mould.Limits.isEmpty());
    EXPECT_TRUE(mould.Parts.empty());
    EXPECT_EQ(mould.Grade, Hardness::Hard);
    EXPECT_TRUE(mould.Active);
    // The mere presence of the element fills the optional, though it gives only one of the two
    // members.
    ASSERT_TRUE(mould.Spare.has_value());
    EXPECT_EQ(mould.Spare->Name, S("s"));
    EXPECT_TRUE(mould.Name.isNull()); // not in the text: left as it was
}

TEST(XmlValueSerializerTest, FailuresCarryTheirCause)
{
    const XmlValueSerializer serializer;
    struct Case
    {
        const char* name;
        std::function<void()> call;
        // Both texts are beginnings, not whole messages, so details such as the column can follow
        // freely.
        const char* message;
        const char* inner;
    };
    // Reading and writing have different outer messages. A position is expected for malformed text
    // and a wrong root, while the value that does not fit has a message ending in a full stop
    // without one. The last two cases fail on writing: XML 1.0 has no place for the control
    // character 0x07, nor for half of a surrogate pair.
    const Case cases[] = {
        {"Malformed", [&] { (void)serializer.Deserialize<Part>(S("<Part><Name>x</Part>")); },
         "There is an error in XML document (1, ", "Lumivast.Common.Xml.XmlException"},
        {"Empty", [&] { (void)serializer.Deserialize<Part>(S("")); }, "There is an error in XML document",
         "Lumivast.Common.Xml.XmlException"},
        {"OtherRoot", [&] { (void)serializer.Deserialize<Part>(S("<Mould/>")); },
         "There is an error in XML document (1, ", "System.InvalidOperationException: <Mould xmlns=''> was not expected."},
        {"Unfitting", [&] { (void)serializer.Deserialize<Part>(S("<Part><Count>many</Count></Part>")); },
         "There is an error in XML document.", "System.FormatException: Could not convert 'many'"},
        {"InvalidCharacter", [&] { (void)serializer.Serialize(S("bell\x07")); },
         "There was an error generating the XML document.",
         "System.ArgumentException: '\x07', hexadecimal value 0x07, is an invalid character."},
        {"LoneSurrogate", [&] { (void)serializer.Serialize(QString(QChar(0xD800))); },
         "There was an error generating the XML document.", "System.ArgumentException"},
    };
    for (const Case& c : cases) {
        const auto [message, inner] = Failure(c.call);
        EXPECT_TRUE(message.startsWith(S(c.message))) << c.name << ": " << message.toStdString();
        EXPECT_TRUE(inner.startsWith(S(c.inner))) << c.name << ": " << inner.toStdString();
    }
}

TEST(XmlValueSerializerTest, DeeplyNestedInputIsRefusedNotRecursedInto)
{
    const XmlValueSerializer serializer;
    QString text;
    // The elements are never closed, so the text is malformed as well. That is why the inner
    // message is checked: it must name the depth and not a missing end tag, which shows that
    // reading stopped before the end of the input.
    for (int i = 0; i < 5000; ++i) {
        text += S("<Part>");
    }
    const auto [message, inner] = Failure([&] { (void)serializer.Deserialize<Part>(text); });
    EXPECT_TRUE(message.startsWith(S("There is an error in XML document"))) << message.toStdString();
    EXPECT_TRUE(inner.contains(S("nested too deeply"))) << inner.toStdString();
}

} // namespace

/*
 * Round-trips values through XML text, first as whole documents and then as a fragment inside a
 * document that the caller writes and reads.
 */
#include "Lumivast.Common/Xml/Xml.h"

#include "tests/Lumivast.Common/Serializing/SerializerFixtures.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

using namespace SerializerFixtures;
using Lumivast::Common::Xml::Xml;

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(XmlTest, WriteHasTheDeclarationAndNoIndentation)
{
    const QString text = Xml::Write(Part{S("pin"), 4});
    // The full text is compared, so element order, the namespace declaration and the lack of line
    // breaks are all fixed.
    EXPECT_EQ(text, S("<?xml version=\"1.0\" encoding=\"utf-16\"?><Part xmlns:xsi=\"http://www.w3.org/2001/"
                      "XMLSchema-instance\"><Name>pin</Name><Count>4</Count></Part>"));
    const auto part = Xml::Parse<Part>(text);
    EXPECT_EQ(part.Name, S("pin"));
    EXPECT_EQ(part.Count, 4);
    EXPECT_EQ(Xml::Parse<QString>(Xml::Write(S(" spaced  text "))), S(" spaced  text "));
    // Null text must come back as null, not as empty text.
    EXPECT_TRUE(Xml::Parse<QString>(Xml::Write(QString())).isNull());
}

TEST(XmlTest, SerializerWritesAndReadsInsideALargerDocument)
{
    const auto serializer = Xml::SerializerForType<QList<Part>>();
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartDocument();
    writer.writeStartElement(S("Envelope"));
    // The writer still has Envelope open, so the list becomes its child.
    serializer.Serialize(writer, QList<Part>{Part{S("a"), 1}, Part{S("b"), 2}});
    writer.writeEndElement();
    writer.writeEndDocument();

    QXmlStreamReader reader(text);
    ASSERT_TRUE(reader.readNextStartElement());
    ASSERT_EQ(reader.name(), S("Envelope"));
    // Moves from Envelope to the list's own start element, where Deserialize is to begin.
    ASSERT_TRUE(reader.readNextStartElement());
    const auto parts = serializer.Deserialize(reader);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[1].Name, S("b"));
}

} // namespace

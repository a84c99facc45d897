/*
 * Converts ValueNode trees to XML text and back by recursion over elements. Writing starts at
 * WriteRootElement, which declares the xsi prefix once for the nil markers below it, and text and
 * keys are checked before they reach the writer. Reading finds a start element, checks its name,
 * and lets ReadCurrentElement consume it up to its end tag. The tree read back is untyped: an
 * element becomes a null, an object with members or a string, so numbers, arrays and maps are left
 * for the code that reads the nodes to recognise.
 */
#include "Lumivast.Common/Xml/detail/XmlNodeText.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Xml/XmlException.h"

namespace Lumivast::Common::Xml::detail {

using Serializing::ValueNode;
using Kind = ValueNode::Kind;

namespace {

const QString XsiNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString Declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?>");
const QString EntryName = QStringLiteral("Item");
const QString KeyName = QStringLiteral("Key");
// Deeper documents are refused before the recursion can exhaust the stack.
constexpr int MaxDepth = 256;

//! Fails for a character XML 1.0 cannot hold: controls other than tab, line feed and carriage
//! return, U+FFFE, U+FFFF and unpaired surrogates.
void CheckCharacters(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Surrogates and the two noncharacters also pass this range test, so the branches below
        // must override it.
        bool valid = c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r';
        if (c == 0xFFFE || c == 0xFFFF) {
            valid = false;
        } else if (QChar::isHighSurrogate(c)) {
            // A valid pair is consumed whole: for D83D DE00 the extra step skips DE00, which would
            // otherwise be refused as a lone low surrogate.
            valid = i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode());
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            valid = false;
        }
        if (!valid) {
            // The code is padded to two digits, so U+000B is reported as 0x0B.
            const auto inner = std::make_exception_ptr(System::ArgumentException(
                QStringLiteral("'%1', hexadecimal value 0x%2, is an invalid character.")
                    .arg(QChar(c))
                    .arg(QString::number(unsigned(c), 16).toUpper().rightJustified(2, u'0'))));
            throw System::InvalidOperationException(
                QStringLiteral("There was an error generating the XML document."), inner);
        }
    }
}

void WriteText(QXmlStreamWriter& writer, const QString& text)
{
    CheckCharacters(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Text is written in runs between carriage returns. "a\rb" writes "a", then the reference
        // at index 1, sets start to 2, and leaves "b" for the tail after the loop.
        if (text[i] == u'\r') {
            if (i > start) {
                writer.writeCharacters(text.mid(start, i - start));
            }
            writer.writeEntityReference(QStringLiteral("#13"));
            start = i + 1;
        }
    }
    if (start < text.size()) {
        writer.writeCharacters(text.mid(start));
    }
}

void WriteNode(QXmlStreamWriter& writer, const QString& name, const ValueNode& node, const QString& key,
               bool root)
{
    writer.writeStartElement(name);
    // The declaration must follow the start tag and precede the nil attribute, which finds its
    // prefix through it.
    if (root) {
        writer.writeNamespace(XsiNamespace, QStringLiteral("xsi"));
    }
    // A null key means no attribute, while an empty key is still written as Key="". Keys bypass
    // WriteText, so they are checked here.
    if (!key.isNull()) {
        CheckCharacters(key);
        writer.writeAttribute(KeyName, key);
    }
    switch (node.NodeKind) {
    case Kind::Null:
        writer.writeAttribute(XsiNamespace, QStringLiteral("nil"), QStringLiteral("true"));
        break;
    case Kind::Boolean:
        writer.writeCharacters(node.Boolean ? QStringLiteral("true") : QStringLiteral("false"));
        break;
    case Kind::Number:
    case Kind::String:
        WriteText(writer, node.Text);
        break;
    case Kind::Array:
        for (const ValueNode& item : node.Items) {
            WriteNode(writer, item.ElementName.isEmpty() ? EntryName : item.ElementName, item, QString(), false);
        }
        break;
    case Kind::Object:
        for (const auto& [memberName, value] : node.Members) {
            // A map's key is data and may not be a legal element name, so it goes into the
            // attribute; a record's member name becomes the element name itself.
            if (node.IsDictionary) {
                WriteNode(writer, EntryName, value, memberName, false);
            } else {
                WriteNode(writer, memberName, value, QString(), false);
            }
        }
        break;
    }
    writer.writeEndElement();
}

[[noreturn]] void ThrowMalformed(const QXmlStreamReader& reader, const QString& message)
{
    const auto inner = std::make_exception_ptr(XmlException(message, reader.lineNumber(), reader.columnNumber()));
    throw System::InvalidOperationException(QStringLiteral("There is an error in XML document (%1, %2).")
                                                .arg(reader.lineNumber())
                                                .arg(reader.columnNumber()),
                                            inner);
}

// The reader must stand on a start element. On return it stands on the matching end element, so
// the caller's loop goes on with the next sibling. The root has depth 0, so depth 256 is still
// accepted and 257 throws.
ValueNode ReadCurrentElement(QXmlStreamReader& reader, int depth)
{
    if (depth > MaxDepth) {
        ThrowMalformed(reader, QStringLiteral("The document is nested too deeply."));
    }
    ValueNode node;
    node.IsElementContent = true;
    node.ElementName = reader.name().toString();
    // Attributes are taken before the first readNext, which moves the reader past the start tag.
    // The nil view points into this local copy.
    const QXmlStreamAttributes attributes = reader.attributes();
    const QStringView nil = attributes.value(XsiNamespace, QStringLiteral("nil"));
    const bool isNil = nil == u"true" || nil == u"1";
    if (attributes.hasAttribute(KeyName)) {
        node.Key = attributes.value(KeyName).toString();
    }
    QString text;
    bool hasChildren = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ValueNode child = ReadCurrentElement(reader, depth + 1);
            // The name is copied before the child is moved, so it serves as the member name while
            // the child keeps its own ElementName.
            QString childName = child.ElementName;
            node.Members.emplace_back(std::move(childName), std::move(child));
            hasChildren = true;
        } else if (token == QXmlStreamReader::Characters || token == QXmlStreamReader::EntityReference) {
            // Text can arrive in several tokens, for example on both sides of a comment, so it is
            // accumulated.
            text += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            break;
        }
    }
    // An error also ends the loop through atEnd, so it must be tested before the partial node is
    // used.
    if (reader.hasError()) {
        ThrowMalformed(reader, reader.errorString());
    }
    // Nil wins over any content, dropping children and text. Next come children: text beside them
    // is ignored, which discards the indentation between elements. ElementName and Key are kept in
    // all cases.
    if (isNil) {
        node.NodeKind = Kind::Null;
        node.Members.clear();
    } else if (hasChildren) {
        node.NodeKind = Kind::Object;
    } else {
        node.NodeKind = Kind::String;
        // An empty element holds the empty text, never a null one (null is xsi:nil).
        node.Text = text.isNull() ? QStringLiteral("") : std::move(text);
    }
    return node;
}

} // namespace

void WriteRootElement(QXmlStreamWriter& writer, const ValueNode& node)
{
    WriteNode(writer, node.ElementName.isEmpty() ? EntryName : node.ElementName, node, QString(), true);
}

QString WriteDocument(const ValueNode& node, bool indent)
{
    QString text = Declaration;
    // The writer appends to the string, so the declaration placed there beforehand stays in front.
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(indent);
    writer.setAutoFormattingIndent(2);
    WriteRootElement(writer, node);
    if (writer.hasError()) {
        throw System::InvalidOperationException(QStringLiteral("There was an error generating the XML document."));
    }
    return text;
}

ValueNode ReadElement(QXmlStreamReader& reader, const QString& expectedName)
{
    // A reader already on a start element is not advanced, so a caller may position it first.
    // After an earlier read it stands on an end element and moves on to the next start.
    while (!reader.atEnd() && !reader.isStartElement()) {
        reader.readNext();
    }
    // Tested before the missing-root case so that the reader's own description of the error is
    // reported.
    if (reader.hasError()) {
        ThrowMalformed(reader, reader.errorString());
    }
    if (!reader.isStartElement()) {
        ThrowMalformed(reader, QStringLiteral("Root element is missing."));
    }
    // A null expected name accepts any element. Only the local name is compared, with case; the
    // namespace appears just in the message.
    if (!expectedName.isNull() && reader.name() != expectedName) {
        const auto inner = std::make_exception_ptr(System::InvalidOperationException(
            QStringLiteral("<%1 xmlns='%2'> was not expected.")
                .arg(reader.name().toString(), reader.namespaceUri().toString())));
        throw System::InvalidOperationException(QStringLiteral("There is an error in XML document (%1, %2).")
                                                    .arg(reader.lineNumber())
                                                    .arg(reader.columnNumber()),
                                                inner);
    }
    return ReadCurrentElement(reader, 0);
}

ValueNode ReadDocument(const QString& text, const QString& expectedName)
{
    QXmlStreamReader reader(text);
    ValueNode node = ReadElement(reader, expectedName);
    // Whatever follows the root must still be well-formed (comments, processing instructions).
    while (!reader.atEnd()) {
        reader.readNext();
    }
    if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        ThrowMalformed(reader, reader.errorString());
    }
    return node;
}

void ThrowDocumentError(std::exception_ptr inner)
{
    throw System::InvalidOperationException(QStringLiteral("There is an error in XML document."), inner);
}

} // namespace Lumivast::Common::Xml::detail

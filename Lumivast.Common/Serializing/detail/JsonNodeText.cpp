/*
 * Turns node trees into compact JSON text and JSON text back into node trees. Writing walks the
 * tree depth first and appends to one byte array, deciding at each array or object whether its
 * type name goes in. Reading wraps the text in brackets, parses it as one document and converts
 * the parsed value recursively, lifting type names out of the members into the nodes. The two
 * directions share no changing state, only the two reserved keys they must agree on.
 */
#include "Lumivast.Common/Serializing/detail/JsonNodeText.h"

#include "Lumivast.Common/Serializing/JsonException.h"
#include "Lumivast.Common/Serializing/detail/JsonDocumentText.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>

namespace Lumivast::Common::Serializing::detail {

namespace {

using Kind = ValueNode::Kind;

// The reading side looks these keys up, while Write spells the same names inside its literals, so
// a change here must be made there too.
const QString TypeKey = QStringLiteral("$type");
const QString ValuesKey = QStringLiteral("$values");

void WriteString(QByteArray& out, const QString& text)
{
    out.append('"');
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'"':
            out.append("\\\"");
            break;
        case u'\\':
            out.append("\\\\");
            break;
        case u'\n':
            out.append("\\n");
            break;
        case u'\r':
            out.append("\\r");
            break;
        case u'\t':
            out.append("\\t");
            break;
        case u'\b':
            out.append("\\b");
            break;
        case u'\f':
            out.append("\\f");
            break;
        default:
            if (c < 0x20) {
                out.append("\\u00");
                out.append("0123456789abcdef"[c >> 4]);
                out.append("0123456789abcdef"[c & 0xF]);
            } else {
                out.append(QString(ch).toUtf8());
            }
        }
    }
    out.append('"');
}

// Write asks this for arrays and objects only, so the All case never puts a name on a leaf. A node
// without a type name is refused first, whatever the handling.
bool Wants(TypeNameHandling handling, const ValueNode& node)
{
    if (node.TypeName.isNull()) {
        return false;
    }
    switch (handling) {
    case TypeNameHandling::None:
        return false;
    case TypeNameHandling::Objects:
        return node.NodeKind == Kind::Object;
    case TypeNameHandling::Arrays:
        return node.NodeKind == Kind::Array;
    case TypeNameHandling::All:
        return true;
    case TypeNameHandling::Auto:
        return node.DynamicType;
    }
    return false;
}

void Write(QByteArray& out, const ValueNode& node, TypeNameHandling handling)
{
    switch (node.NodeKind) {
    case Kind::Null:
        out.append("null");
        return;
    case Kind::Boolean:
        out.append(node.Boolean ? "true" : "false");
        return;
    case Kind::Number:
        // The number text goes out unquoted and unchecked, so the node must already hold valid
        // JSON number text.
        out.append(node.Text.toLatin1());
        return;
    case Kind::String:
        WriteString(out, node.Text);
        return;
    case Kind::Array: {
        // A JSON array has no place for a name, so a typed one is wrapped in an object: items 1
        // and 2 of type T become {"$type":"T","$values":[1,2]}. The same flag closes the wrapper
        // after the items.
        const bool typed = Wants(handling, node);
        if (typed) {
            out.append("{\"$type\":");
            WriteString(out, node.TypeName);
            out.append(",\"$values\":");
        }
        out.append('[');
        bool first = true;
        for (const ValueNode& item : node.Items) {
            if (!first) {
                out.append(',');
            }
            first = false;
            Write(out, item, handling);
        }
        out.append(']');
        if (typed) {
            out.append('}');
        }
        return;
    }
    case Kind::Object: {
        out.append('{');
        bool first = true;
        if (Wants(handling, node)) {
            out.append("\"$type\":");
            WriteString(out, node.TypeName);
            // The type name counts as the first member, so the next one is preceded by a comma.
            first = false;
        }
        for (const auto& [key, value] : node.Members) {
            if (!first) {
                out.append(',');
            }
            first = false;
            WriteString(out, key);
            out.append(':');
            Write(out, value, handling);
        }
        out.append('}');
        return;
    }
    }
}

// Integers are taken through CBOR because it keeps all 64 bits: 9007199254740993 would become
// 9007199254740992 as a double. Other numbers get the shortest text that reads back as the same
// double, independent of locale.
QString NumberText(const QJsonValue& value)
{
    const QCborValue cbor = QCborValue::fromJsonValue(value);
    if (cbor.isInteger()) {
        return QString::number(cbor.toInteger());
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble());
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

QByteArray WriteJsonText(const ValueNode& node, TypeNameHandling handling)
{
    QByteArray out;
    Write(out, node, handling);
    return out;
}

ValueNode NodeFromJson(const QJsonValue& value)
{
    ValueNode node;
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    case QJsonValue::Bool:
        node.NodeKind = Kind::Boolean;
        node.Boolean = value.toBool();
        node.Text = node.Boolean ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case QJsonValue::Double:
        node.NodeKind = Kind::Number;
        node.Text = NumberText(value);
        break;
    case QJsonValue::String:
        node.NodeKind = Kind::String;
        node.Text = value.toString();
        break;
    case QJsonValue::Array: {
        node.NodeKind = Kind::Array;
        const QJsonArray array = value.toArray();
        node.Items.reserve(std::size_t(array.size()));
        for (const QJsonValue& item : array) {
            node.Items.push_back(NodeFromJson(item));
        }
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        const QJsonValue type = object.value(TypeKey);
        // Only an object of exactly these two members is an array wrapper. With a third member
        // beside them it stays an object, and "$values" is kept as an ordinary member.
        if (type.isString() && object.size() == 2 && object.value(ValuesKey).isArray()) {
            node = NodeFromJson(object.value(ValuesKey));
            // Set after the conversion, since the assignment above replaces the whole node.
            node.TypeName = type.toString();
            break;
        }
        node.NodeKind = Kind::Object;
        if (type.isString()) {
            node.TypeName = type.toString();
        }
        // QJsonObject iterates in key order, so {"b":1,"a":2} yields the members a, then b, not
        // the order of the text.
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it.key() != TypeKey) {
                node.Members.emplace_back(it.key(), NodeFromJson(it.value()));
            }
        }
        break;
    }
    }
    return node;
}

ValueNode ReadJsonText(const QString& text)
{
    // The document parser takes only objects and arrays at the top: wrap the text in one.
    const QByteArray wrapped = '[' + text.toUtf8() + ']';
    QJsonParseError error;
    const QJsonDocument document = ParseJsonDocument(wrapped, error);
    // The brackets also let through texts that are not one value: an empty text parses as no
    // elements and "1,2" as two, so the count is checked as well.
    if (error.error != QJsonParseError::NoError || document.array().size() != 1) {
        // The parser's offset counts the added bracket, so one is taken off, never going below
        // zero. A wrong count has no parser offset and is reported at the end of the text: 3 for
        // "1,2". Offsets are in UTF-8 bytes, not characters.
        const int offset = error.error != QJsonParseError::NoError ? std::max(0, error.offset - 1)
                                                                   : int(text.toUtf8().size());
        const QString reason = error.error != QJsonParseError::NoError
                                   ? error.errorString()
                                   : (document.array().isEmpty() ? QStringLiteral("no value")
                                                                 : QStringLiteral("more than one value"));
        throw JsonReaderException(
            QStringLiteral("Error reading JSON text: %1 at offset %2.").arg(reason).arg(offset));
    }
    return NodeFromJson(document.array().at(0));
}

} // namespace Lumivast::Common::Serializing::detail

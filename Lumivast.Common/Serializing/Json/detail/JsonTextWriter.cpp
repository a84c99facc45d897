/*
 * Appends JSON text to one byte buffer as the calls arrive, with no tree for the containers it
 * opens. A stack with one flag per open container decides where commas go, and a flag set by a key
 * keeps its value from being separated from it. Each Begin call needs its matching End, and inside
 * an object each value needs a key before it.
 */
#include "Lumivast.Common/Serializing/Json/detail/JsonTextWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace Lumivast::Common::Serializing::Json::detail {

void JsonTextWriter::BeginObject()
{
    // Must run before the push, so that the comma is decided by the parent container and not by
    // the new, still empty one.
    Separate();
    _text += '{';
    _hasElements.push_back(false);
}

void JsonTextWriter::EndObject()
{
    _hasElements.pop_back();
    _text += '}';
}

void JsonTextWriter::BeginArray()
{
    Separate();
    _text += '[';
    _hasElements.push_back(false);
}

void JsonTextWriter::EndArray()
{
    _hasElements.pop_back();
    _text += ']';
}

void JsonTextWriter::Key(const QString& key)
{
    Separate();
    WriteString(key);
    _text += ':';
    // Tells the next Separate to add no comma: in {"a":1,"b":2} the one comma comes from the
    // second key.
    _afterKey = true;
}

void JsonTextWriter::Value(const QJsonValue& value)
{
    Separate();
    switch (value.type()) {
    case QJsonValue::Bool:
        _text += value.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double: {
        // Integers are held exactly (64 bits) and written as such; other numbers in their
        // shortest round-trip form. Non-finite numbers have no JSON form.
        const qint64 integer = value.toInteger(0);
        // toInteger returns its argument when the number is not a 64-bit integer, so two defaults
        // expose that case: 1.5 gives 0 and 1, while 7 gives 7 twice.
        if (integer == value.toInteger(1))
            _text += QByteArray::number(integer);
        else if (const double number = value.toDouble(); qIsFinite(number))
            _text += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
        else
            _text += "null";
        break;
    }
    case QJsonValue::String:
        WriteString(value.toString());
        break;
    case QJsonValue::Array:
        _text += QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
        break;
    case QJsonValue::Object:
        _text += QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        _text += "null";
        break;
    }
}

void JsonTextWriter::Separate()
{
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    // A root value has no container around it and so takes no comma.
    if (_hasElements.empty())
        return;
    if (_hasElements.back())
        _text += ',';
    _hasElements.back() = true;
}

void JsonTextWriter::WriteString(const QString& text)
{
    static constexpr char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    _text.reserve(_text.size() + utf8.size() + 2);
    _text += '"';
    for (const char c : utf8) {
        // Plain char may be signed, and UTF-8 bytes from 0x80 up would then compare as below 0x20
        // and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': _text += "\\\""; break;
        case '\\': _text += "\\\\"; break;
        case '\b': _text += "\\b"; break;
        case '\f': _text += "\\f"; break;
        case '\n': _text += "\\n"; break;
        case '\r': _text += "\\r"; break;
        case '\t': _text += "\\t"; break;
        default:
            if (byte < 0x20) {
                _text += "\\u00";
                _text += hex[byte >> 4];
                _text += hex[byte & 0xF];
            } else {
                _text += c;
            }
        }
    }
    _text += '"';
}

} // namespace Lumivast::Common::Serializing::Json::detail

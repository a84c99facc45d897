/*
 * Appends compact JSON piece by piece to a caller's string. Values and keys first pass through
 * Separate, which places commas using a stack with one flag per open object or array. Value and
 * Object call each other to write nested Qt JSON. The calls have to form valid JSON themselves:
 * each Begin needs its End, and each Key one value after it.
 */
#include "tools/ReferenceServer/JsonWriter.h"

#include <QJsonArray>
#include <QLocale>

#include <charconv>
#include <cmath>

namespace ReferenceServer {

// For {"a":1,"b":2}, the first key finds the flag false, writes no comma and sets it. The value 1
// only clears _afterKey, and the second key finds the flag true and writes the comma. At top level
// the stack is empty and nothing is written.
void JsonWriter::Separate()
{
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (!_hasItems.empty()) {
        if (_hasItems.back())
            _out.push_back(',');
        _hasItems.back() = true;
    }
}

void JsonWriter::BeginObject()
{
    // Runs before the new level is pushed, so the comma belongs to the enclosing object or array.
    Separate();
    _out.push_back('{');
    _hasItems.push_back(false);
}

void JsonWriter::EndObject()
{
    // Popping an empty stack is undefined, so an End without its Begin must not happen.
    _hasItems.pop_back();
    _out.push_back('}');
}

void JsonWriter::BeginArray()
{
    Separate();
    _out.push_back('[');
    _hasItems.push_back(false);
}

void JsonWriter::EndArray()
{
    _hasItems.pop_back();
    _out.push_back(']');
}

void JsonWriter::Key(std::string_view key)
{
    Separate();
    _out.push_back('"');
    Escaped(key);
    _out.append("\":");
    _afterKey = true;
}

void JsonWriter::Null()
{
    Separate();
    _out.append("null");
}

void JsonWriter::Bool(bool value)
{
    Separate();
    _out.append(value ? "true" : "false");
}

void JsonWriter::Integer(qint64 value)
{
    Separate();
    // The longest qint64 text has 20 characters, so 24 are enough. std::to_chars writes no
    // terminator; result.ptr marks the end.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    _out.append(buffer, result.ptr);
}

void JsonWriter::String(QStringView value)
{
    // The array has to live in a variable because the view passed on points into it.
    const QByteArray utf8 = value.toUtf8();
    String(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void JsonWriter::String(std::string_view utf8)
{
    Separate();
    _out.push_back('"');
    Escaped(utf8);
    _out.push_back('"');
}

// Nothing is escaped or checked, so the caller has to pass one complete JSON value.
void JsonWriter::Raw(std::string_view json)
{
    Separate();
    _out.append(json);
}

void JsonWriter::Object(const QJsonObject& object)
{
    BeginObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QByteArray key = it.key().toUtf8();
        Key(std::string_view(key.constData(), size_t(key.size())));
        Value(it.value());
    }
    EndObject();
}

// Each case writes exactly one value, so an element of an array or a member of an object is never
// left out; an undefined value becomes null.
void JsonWriter::Value(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        Null();
        return;
    case QJsonValue::Bool:
        Bool(value.toBool());
        return;
    case QJsonValue::Double: {
        // Qt keeps integers read from JSON as integers; they are written back without a fraction.
        const QVariant variant = value.toVariant();
        if (variant.typeId() == QMetaType::LongLong || variant.typeId() == QMetaType::Int) {
            Integer(variant.toLongLong());
            return;
        }
        const double number = value.toDouble();
        // JSON has no notation for infinity or NaN.
        if (!std::isfinite(number)) {
            Null();
            return;
        }
        // The shortest text that reads back as the same double: 0.1 stays 0.1 rather than a long
        // row of digits.
        const QByteArray text = QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
        Raw(std::string_view(text.constData(), size_t(text.size())));
        return;
    }
    case QJsonValue::String:
        String(value.toString());
        return;
    case QJsonValue::Array: {
        BeginArray();
        for (const QJsonValue& element : value.toArray())
            Value(element);
        EndArray();
        return;
    }
    case QJsonValue::Object:
        Object(value.toObject());
        return;
    }
}

void JsonWriter::Escaped(std::string_view utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    for (const char c : utf8) {
        // Where char is signed, bytes of multi-byte UTF-8 characters are negative and would pass
        // the test for control characters; as unsigned values they are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': _out.append("\\\""); break;
        case '\\': _out.append("\\\\"); break;
        case '\n': _out.append("\\n"); break;
        case '\r': _out.append("\\r"); break;
        case '\t': _out.append("\\t"); break;
        case '\b': _out.append("\\b"); break;
        case '\f': _out.append("\\f"); break;
        default:
            if (byte < 0x20) {
                _out.append("\\u00");
                _out.push_back(hex[byte >> 4]);
                _out.push_back(hex[byte & 0xf]);
            } else {
                _out.push_back(c);
            }
        }
    }
}

} // namespace ReferenceServer

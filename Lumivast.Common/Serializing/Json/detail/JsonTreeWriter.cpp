/*
 * Builds the tree bottom-up: each open container is a frame on a stack, and closing it hands the
 * finished container to Value, which stores it in the parent frame or, with no frame left, as the
 * result.
 */
#include "Lumivast.Common/Serializing/Json/detail/JsonTreeWriter.h"

namespace Lumivast::Common::Serializing::Json::detail {

void JsonTreeWriter::BeginObject()
{
    _stack.push_back(Frame{.IsObject = true});
}

void JsonTreeWriter::EndObject()
{
    QJsonObject object = std::move(_stack.back().Object);
    // The pop comes before Value, which would otherwise insert the object into its own frame.
    _stack.pop_back();
    Value(object);
}

void JsonTreeWriter::BeginArray()
{
    _stack.push_back(Frame{.IsObject = false});
}

void JsonTreeWriter::EndArray()
{
    QJsonArray array = std::move(_stack.back().Array);
    _stack.pop_back();
    Value(array);
}

void JsonTreeWriter::Key(const QString& key)
{
    _stack.back().Key = key;
}

void JsonTreeWriter::Value(const QJsonValue& value)
{
    if (_stack.empty()) {
        _result = value;
        return;
    }
    Frame& top = _stack.back();
    if (top.IsObject)
        top.Object.insert(top.Key, value);
    else
        top.Array.append(value);
}

} // namespace Lumivast::Common::Serializing::Json::detail

#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <vector>

namespace Lumivast::Common::Serializing::Json::detail {

//! The sink of the value writer that writes compact UTF-8 JSON text without a byte-order mark.
//! Unlike a QJsonObject, it keeps the members in the order they are written (declaration order
//! for records, insertion order for ordered maps).
class JsonTextWriter
{
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(const QString& key);
    void Value(const QJsonValue& value);

    [[nodiscard]] QByteArray TakeResult() { return std::move(_text); }

private:
    void Separate();
    void WriteString(const QString& text);

    QByteArray _text;
    //! Per open container: whether it has an element yet.
    std::vector<bool> _hasElements;
    bool _afterKey = false;
};

} // namespace Lumivast::Common::Serializing::Json::detail

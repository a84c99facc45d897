#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <vector>

namespace Lumivast::Common::Serializing::Json::detail {

//! The sink of the value writer that builds a QJsonValue tree.
class JsonTreeWriter
{
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    //! The key of the next value inside an object.
    void Key(const QString& key);
    void Value(const QJsonValue& value);

    [[nodiscard]] QJsonValue TakeResult() { return std::move(_result); }

private:
    struct Frame
    {
        bool IsObject = false;
        QJsonObject Object;
        QJsonArray Array;
        QString Key;
    };

    std::vector<Frame> _stack;
    QJsonValue _result;
};

} // namespace Lumivast::Common::Serializing::Json::detail

#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace ReferenceServer {

//! Writes compact JSON text straight into a string, token by token, without building a
//! document first. Commas between members and elements are placed by the writer; the caller
//! keeps objects and arrays balanced.
class JsonWriter
{
public:
    explicit JsonWriter(std::string& out) : _out(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    //! The key of the next member of the current object.
    void Key(std::string_view key);

    void Null();
    void Bool(bool value);
    void Integer(qint64 value);
    void String(QStringView value);
    void String(std::string_view utf8);
    //! Any JSON value (objects and arrays written member by member).
    void Value(const QJsonValue& value);
    void Object(const QJsonObject& object);
    //! Text that already is one complete JSON value.
    void Raw(std::string_view json);

private:
    void Separate();
    void Escaped(std::string_view utf8);

    std::string& _out;
    //! One entry per open object or array: whether it already holds a member or element.
    std::vector<bool> _hasItems;
    bool _afterKey = false;
};

} // namespace ReferenceServer

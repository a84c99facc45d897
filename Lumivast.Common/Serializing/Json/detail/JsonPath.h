#pragma once

#include <QString>
#include <QStringView>

namespace Lumivast::Common::Serializing::Json::detail {

//! The location of a value inside the JSON being read or written, kept on the stack as a chain
//! of parents and turned into text ("$.data[3].created_at") only when an error names it.
class JsonPath
{
public:
    JsonPath() noexcept = default;
    JsonPath(const JsonPath& parent, QStringView key) noexcept : _parent(&parent), _key(key) {}
    JsonPath(const JsonPath& parent, qsizetype index) noexcept : _parent(&parent), _index(index) {}

    JsonPath(const JsonPath&) = delete;
    JsonPath& operator=(const JsonPath&) = delete;

    [[nodiscard]] QString ToString() const;

private:
    const JsonPath* _parent = nullptr;
    QStringView _key;
    qsizetype _index = -1;
};

} // namespace Lumivast::Common::Serializing::Json::detail

#pragma once

#include "Lumivast.Common/Serializing/Json/JsonConverter.h"
#include "Lumivast.Common/Serializing/Json/JsonWriteOptions.h"

#include <QByteArray>

#include <memory>

namespace Lumivast::Common::Net::Http {

//! The JSON reader and writer of a JSON client: the platform's record converter under one set of
//! write options. Writes compact UTF-8 text without a byte-order mark; reads UTF-8 text (a
//! byte-order mark allowed). Immutable, so one instance serves any number of clients and threads.
class JsonSerializer
{
public:
    explicit JsonSerializer(Serializing::Json::JsonWriteOptions writeOptions = {})
        : _writeOptions(writeOptions)
    {
    }

    //! The serializer a JSON client makes for itself: members whose value is null are left out.
    [[nodiscard]] static std::shared_ptr<const JsonSerializer> CreateDefault()
    {
        Serializing::Json::JsonWriteOptions options;
        options.OmitNullMembers = true;
        return std::make_shared<const JsonSerializer>(options);
    }

    [[nodiscard]] const Serializing::Json::JsonWriteOptions& WriteOptions() const noexcept
    {
        return _writeOptions;
    }

    //! The JSON text of a value; std::nullptr_t and null pointers are the JSON null.
    template <typename T>
    [[nodiscard]] QByteArray Serialize(const T& value) const
    {
        if constexpr (std::is_same_v<T, std::nullptr_t>)
            return QByteArrayLiteral("null");
        else
            return Serializing::Json::JsonConverter::Serialize(value, _writeOptions);
    }

    //! A value read from JSON text; malformed text or a value of the wrong kind throws
    //! System::FormatException.
    template <typename T>
    [[nodiscard]] T Deserialize(const QByteArray& text) const
    {
        return Serializing::Json::JsonConverter::Deserialize<T>(text);
    }

private:
    Serializing::Json::JsonWriteOptions _writeOptions;
};

using JsonSerializerPtr = std::shared_ptr<const JsonSerializer>;

} // namespace Lumivast::Common::Net::Http

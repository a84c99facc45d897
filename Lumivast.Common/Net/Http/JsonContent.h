#pragma once

#include "Lumivast.Common/Net/Http/HttpContent.h"
#include "Lumivast.Common/Net/Http/JsonSerializer.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <memory>
#include <type_traits>

namespace Lumivast::Common::Net::Http {

//! A JSON body: the serialisation target written by the serializer each time the body is sent,
//! as UTF-8 without a byte-order mark, under Content-Type "application/json; charset=utf-8" and
//! Content-Encoding "utf-8" (the header the server has always been sent). The target is kept by
//! value (records by their shared pointer), so the body can be written again for a resend.
class JsonContent : public HttpContent
{
public:
    //! Throws ArgumentNullException ("serializer") for a null serializer. A null pointer target,
    //! or nullptr, is written as the JSON null.
    template <typename T>
    JsonContent(JsonSerializerPtr serializer, T serializationTarget)
        : _serializer(std::move(serializer))
        , _serializationTarget(std::make_shared<const Target<std::decay_t<T>>>(std::move(serializationTarget)))
    {
        if (!_serializer)
            throw System::ArgumentNullException(QStringLiteral("serializer"));
        SetHeaders();
    }

    //! Writes the target through the serializer, at once: the returned task has completed.
    [[nodiscard]] QCoro::Task<> SerializeToStreamAsync(QIODevice& stream) const override;
    //! The length is not known before the target is written: false and -1. The bottom handler
    //! buffers the body before sending, so the request carries a Content-Length all the same.
    [[nodiscard]] bool TryComputeLength(qint64& length) const override;

private:
    struct ITarget
    {
        virtual ~ITarget() = default;
        [[nodiscard]] virtual QByteArray Write(const JsonSerializer& serializer) const = 0;
    };
    template <typename T>
    struct Target final : ITarget
    {
        explicit Target(T value) : Value(std::move(value)) {}
        [[nodiscard]] QByteArray Write(const JsonSerializer& serializer) const override
        {
            return serializer.Serialize(Value);
        }
        T Value;
    };

    void SetHeaders();

    JsonSerializerPtr _serializer;
    std::shared_ptr<const ITarget> _serializationTarget;
};

} // namespace Lumivast::Common::Net::Http

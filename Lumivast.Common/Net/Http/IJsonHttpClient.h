#pragma once

#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/Net/Http/JsonContent.h"
#include "Lumivast.Common/Net/Http/JsonSerializer.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <stop_token>

namespace Lumivast::Common::Net::Http {

//! JSON requests to one server. An address is a path relative to the HTTP client's base address
//! or an absolute URL. A reply whose status is not 200-299 (3xx included) fails with
//! ApiException; transport failures, time-outs and cancellation pass unchanged, and so do the
//! reader's failures on a successful reply. Leaving out the token means "never cancelled".
//!
//! The byte-level operations are virtual, so a test can mock them; the typed ones are templates
//! over the serializer and the byte level. The typed operations touch no member after their first
//! suspension, so they need the client alive only while they start.
class IJsonHttpClient
{
public:
    virtual ~IJsonHttpClient() = default;

    [[nodiscard]] virtual JsonSerializerPtr Serializer() const = 0;
    [[nodiscard]] virtual HttpClientPtr Client() const = 0;

    //! The reply body of a GET, unparsed.
    [[nodiscard]] virtual QCoro::Task<QByteArray> Get(QString uri, std::stop_token ct = {}) = 0;
    //! POST of the text as "text/plain; charset=utf-8".
    [[nodiscard]] virtual QCoro::Task<HttpResponsePtr> PostString(QString uri, QString body,
                                                                  std::stop_token ct = {}) = 0;
    //! PUT of the text as "text/plain; charset=utf-8".
    [[nodiscard]] virtual QCoro::Task<HttpResponsePtr> PutString(QString uri, QString body,
                                                                 std::stop_token ct = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<HttpResponsePtr> Delete(QString uri,
                                                              std::stop_token ct = {}) = 0;
    //! POST of any prepared body.
    [[nodiscard]] virtual QCoro::Task<HttpResponsePtr> PostContent(QString uri,
                                                                   std::shared_ptr<HttpContent> content,
                                                                   std::stop_token ct = {}) = 0;
    //! PUT of any prepared body.
    [[nodiscard]] virtual QCoro::Task<HttpResponsePtr> PutContent(QString uri,
                                                                  std::shared_ptr<HttpContent> content,
                                                                  std::stop_token ct = {}) = 0;

    //! The reply body of a GET read as a T.
    template <typename T>
    [[nodiscard]] QCoro::Task<T> GetParsed(QString uri, std::stop_token ct = {})
    {
        const JsonSerializerPtr serializer = Serializer();
        const QByteArray body = co_await Get(std::move(uri), std::move(ct));
        co_return serializer->template Deserialize<T>(body);
    }

    //! POST of the payload as JSON.
    template <typename P>
    [[nodiscard]] QCoro::Task<HttpResponsePtr> Post(QString uri, P payload, std::stop_token ct = {})
    {
        return PostContent(std::move(uri), std::make_shared<JsonContent>(Serializer(), std::move(payload)),
                           std::move(ct));
    }
    //! POST of the payload as JSON, the reply body read as a T.
    template <typename T, typename P>
    [[nodiscard]] QCoro::Task<T> PostParsed(QString uri, P payload, std::stop_token ct = {})
    {
        const JsonSerializerPtr serializer = Serializer();
        const HttpResponsePtr response = co_await PostContent(
            std::move(uri), std::make_shared<JsonContent>(serializer, std::move(payload)), std::move(ct));
        co_return serializer->template Deserialize<T>(co_await response->Content->ReadAsByteArrayAsync());
    }

    //! PUT of the payload as JSON.
    template <typename P>
    [[nodiscard]] QCoro::Task<HttpResponsePtr> Put(QString uri, P payload, std::stop_token ct = {})
    {
        return PutContent(std::move(uri), std::make_shared<JsonContent>(Serializer(), std::move(payload)),
                          std::move(ct));
    }
    //! PUT of the payload as JSON, the reply body read as a T.
    template <typename T, typename P>
    [[nodiscard]] QCoro::Task<T> PutParsed(QString uri, P payload, std::stop_token ct = {})
    {
        const JsonSerializerPtr serializer = Serializer();
        const HttpResponsePtr response = co_await PutContent(
            std::move(uri), std::make_shared<JsonContent>(serializer, std::move(payload)), std::move(ct));
        co_return serializer->template Deserialize<T>(co_await response->Content->ReadAsByteArrayAsync());
    }

    //! One JSON value of type T read from the bytes with the client's serializer.
    template <typename T>
    [[nodiscard]] T Deserialize(const QByteArray& stream) const
    {
        return Serializer()->template Deserialize<T>(stream);
    }

protected:
    IJsonHttpClient() = default;
    IJsonHttpClient(const IJsonHttpClient&) = default;
    IJsonHttpClient& operator=(const IJsonHttpClient&) = default;
};

using IJsonHttpClientPtr = std::shared_ptr<IJsonHttpClient>;

} // namespace Lumivast::Common::Net::Http

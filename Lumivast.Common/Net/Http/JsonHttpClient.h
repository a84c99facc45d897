#pragma once

#include "Lumivast.Common/Net/Http/IJsonHttpClient.h"

namespace Lumivast::Common::Net::Http {

//! Sends JSON requests through an HTTP client that is already set up (base address, headers,
//! time-out: JsonHttpClient adds none of its own) and turns every reply whose status is not a
//! success into an ApiException. It never disposes the client. Holds only its two fields, so
//! concurrent requests through one instance are as safe as those through its client.
class JsonHttpClient : public IJsonHttpClient
{
public:
    //! A null serializer makes the client its own (JsonSerializer::CreateDefault: nulls left out,
    //! no indentation). Throws ArgumentNullException ("client") for a null client.
    JsonHttpClient(JsonSerializerPtr serializer, HttpClientPtr client);

    [[nodiscard]] JsonSerializerPtr Serializer() const override { return _serializer; }
    [[nodiscard]] HttpClientPtr Client() const override { return _client; }

    [[nodiscard]] QCoro::Task<QByteArray> Get(QString uri, std::stop_token ct = {}) override;
    [[nodiscard]] QCoro::Task<HttpResponsePtr> PostString(QString uri, QString body,
                                                          std::stop_token ct = {}) override;
    [[nodiscard]] QCoro::Task<HttpResponsePtr> PutString(QString uri, QString body,
                                                         std::stop_token ct = {}) override;
    [[nodiscard]] QCoro::Task<HttpResponsePtr> Delete(QString uri, std::stop_token ct = {}) override;
    [[nodiscard]] QCoro::Task<HttpResponsePtr> PostContent(QString uri,
                                                           std::shared_ptr<HttpContent> content,
                                                           std::stop_token ct = {}) override;
    [[nodiscard]] QCoro::Task<HttpResponsePtr> PutContent(QString uri,
                                                          std::shared_ptr<HttpContent> content,
                                                          std::stop_token ct = {}) override;

private:
    //! Sends through the client; a status outside 200-299 throws the ApiException of the reply.
    [[nodiscard]] static QCoro::Task<HttpResponsePtr> Send(HttpClientPtr client, HttpMethod method,
                                                           QString uri,
                                                           std::shared_ptr<HttpContent> content,
                                                           std::stop_token ct);

    const JsonSerializerPtr _serializer;
    const HttpClientPtr _client;
};

} // namespace Lumivast::Common::Net::Http

/*
 * Funnels every verb method into one shared path: each hands its client, method, address and body,
 * if it has one, to Send, which resolves the address, builds the request and awaits the client. A
 * reply with a non-success status leaves Send as an exception, so a caller gets a response only
 * for a success. Get goes one step further and returns the body's bytes. The serializer is only
 * kept for callers to fetch; the requests here are sent without it.
 */
#include "Lumivast.Common/Net/Http/JsonHttpClient.h"

#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/Net/Http/StringContent.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::Net::Http {

JsonHttpClient::JsonHttpClient(JsonSerializerPtr serializer, HttpClientPtr client)
    : _serializer(serializer ? std::move(serializer) : JsonSerializer::CreateDefault())
    , _client(std::move(client))
{
    // The parameter has been moved from by now, so the test has to look at the field.
    if (!_client)
        throw System::ArgumentNullException(QStringLiteral("client"));
}

// Static, with the client passed by value: the task itself keeps the client alive and can run on
// after the JsonHttpClient that started it is gone.
QCoro::Task<HttpResponsePtr> JsonHttpClient::Send(HttpClientPtr client, HttpMethod method,
                                                  QString uri, std::shared_ptr<HttpContent> content,
                                                  std::stop_token ct)
{
    auto request = std::make_shared<HttpRequest>(std::move(method), client->ResolveUri(uri));
    request->Content = std::move(content);
    HttpResponsePtr response = co_await client->SendAsync(std::move(request), std::move(ct));
    if (!response->IsSuccessStatusCode()) {
        // The reply is handed over to Build and awaited before the throw, so response must not be
        // used after this line.
        ApiException failure = co_await ApiException::Build(std::move(response));
        throw failure;
    }
    co_return response;
}

QCoro::Task<QByteArray> JsonHttpClient::Get(QString uri, std::stop_token ct)
{
    const HttpResponsePtr response =
        co_await Send(_client, HttpMethod::Get(), std::move(uri), nullptr, std::move(ct));
    co_return co_await response->Content->ReadAsByteArrayAsync();
}

QCoro::Task<HttpResponsePtr> JsonHttpClient::PostString(QString uri, QString body,
                                                        std::stop_token ct)
{
    return Send(_client, HttpMethod::Post(), std::move(uri), std::make_shared<StringContent>(body),
                std::move(ct));
}

QCoro::Task<HttpResponsePtr> JsonHttpClient::PutString(QString uri, QString body,
                                                       std::stop_token ct)
{
    return Send(_client, HttpMethod::Put(), std::move(uri), std::make_shared<StringContent>(body),
                std::move(ct));
}

QCoro::Task<HttpResponsePtr> JsonHttpClient::Delete(QString uri, std::stop_token ct)
{
    return Send(_client, HttpMethod::Delete(), std::move(uri), nullptr, std::move(ct));
}

QCoro::Task<HttpResponsePtr> JsonHttpClient::PostContent(QString uri,
                                                         std::shared_ptr<HttpContent> content,
                                                         std::stop_token ct)
{
    return Send(_client, HttpMethod::Post(), std::move(uri), std::move(content), std::move(ct));
}

QCoro::Task<HttpResponsePtr> JsonHttpClient::PutContent(QString uri,
                                                        std::shared_ptr<HttpContent> content,
                                                        std::stop_token ct)
{
    return Send(_client, HttpMethod::Put(), std::move(uri), std::move(content), std::move(ct));
}

} // namespace Lumivast::Common::Net::Http

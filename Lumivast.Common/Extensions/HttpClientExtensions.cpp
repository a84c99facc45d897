/*
 * Configures HTTP clients and handlers, each setting applied to the shared object itself, so
 * whoever else holds the same pointer sees the change too. A typical chain sets up a handler
 * first, wraps it with ToHttpClient, adjusts the client, and wraps that with ToJsonHttpClient. The
 * wrapping functions create a new outer object and keep the given one inside it, while the other
 * steps hand back the pointer they received.
 */
#include "Lumivast.Common/Extensions/HttpClientExtensions.h"

namespace Lumivast::Common::Extensions {

using Net::Http::HttpClient;
using Net::Http::QtClientHandler;

HttpClientExtensions::HttpClientPtr HttpClientExtensions::WithBaseAddress(HttpClientPtr client,
                                                                          const QUrl& address)
{
    Require(client, "client");
    client->SetBaseAddress(address);
    return client;
}

HttpClientExtensions::HttpClientPtr HttpClientExtensions::WithBaseAddress(HttpClientPtr client,
                                                                          const QString& address)
{
    Require(client, "client");
    // StrictMode makes QUrl reject malformed text instead of repairing it, so a mistyped address
    // fails here and not at the first request.
    const QUrl url(address, QUrl::StrictMode);
    // Validity alone is not enough: "api/items" is a valid QUrl but has no scheme, so isRelative()
    // is what refuses it.
    if (address.isEmpty() || !url.isValid() || url.isRelative())
        throw System::UriFormatException();
    client->SetBaseAddress(url);
    return client;
}

HttpClientExtensions::HttpClientPtr HttpClientExtensions::WithAcceptJsonHeader(HttpClientPtr client)
{
    Require(client, "client");
    client->DefaultRequestHeaders().Add(QStringLiteral("Accept"), QString::fromLatin1(MediaTypeJson));
    return client;
}

HttpClientExtensions::HttpClientPtr HttpClientExtensions::WithHeader(HttpClientPtr client,
                                                                     const QString& key,
                                                                     const QString& value)
{
    Require(client, "client");
    // Removal comes first because Add leaves entries of the same name in place. If Add throws, the
    // earlier entries are already gone.
    client->DefaultRequestHeaders().Remove(key);
    client->DefaultRequestHeaders().Add(key, value);
    return client;
}

HttpClientExtensions::HttpClientPtr HttpClientExtensions::ToHttpClient(HttpMessageHandlerPtr inner)
{
    Require(inner, "inner");
    // The caller's reference is moved in, not copied, so the client holds its own share of the
    // handler's lifetime.
    return std::make_shared<HttpClient>(std::move(inner));
}

std::shared_ptr<Net::Http::JsonHttpClient>
HttpClientExtensions::ToJsonHttpClient(HttpClientPtr inner, Net::Http::JsonSerializerPtr serializer)
{
    Require(inner, "inner");
    // Only inner is checked, since a null serializer is allowed. The constructor takes the
    // serializer first, the reverse of this function's parameter order.
    return std::make_shared<Net::Http::JsonHttpClient>(std::move(serializer), std::move(inner));
}

std::shared_ptr<QtClientHandler>
HttpClientExtensions::WithDefaultSettings(std::shared_ptr<QtClientHandler> handler)
{
    Require(handler, "handler");
    handler->SetAutomaticDecompression(Net::Http::DecompressionMethods::GZip
                                       | Net::Http::DecompressionMethods::Deflate);
    return handler;
}

std::shared_ptr<QtClientHandler>
HttpClientExtensions::AllowRedirects(std::shared_ptr<QtClientHandler> handler, int maxRedirects)
{
    Require(handler, "handler");
    // The limit only matters while redirects are followed, so both settings are made together.
    handler->SetAllowAutoRedirect(true);
    handler->SetMaxAutomaticRedirections(maxRedirects);
    return handler;
}

HttpClientExtensions::HttpClientPtr HttpClientExtensions::WithTimeout(HttpClientPtr client,
                                                                      System::TimeSpan timeSpan)
{
    Require(client, "client");
    client->SetTimeout(timeSpan);
    return client;
}

HttpClientExtensions::HttpClientPtr
HttpClientExtensions::WithMaxResponseContentBufferSize(HttpClientPtr client, qint64 bufferSize)
{
    Require(client, "client");
    client->SetMaxResponseContentBufferSize(bufferSize);
    return client;
}

std::shared_ptr<Net::Http::MonitoringHttpClientHandler>
HttpClientExtensions::AsInnerHandlerForMonitoringHandler(HttpMessageHandlerPtr inner)
{
    return std::make_shared<Net::Http::MonitoringHttpClientHandler>(std::move(inner));
}

} // namespace Lumivast::Common::Extensions

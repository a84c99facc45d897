#pragma once

#include "Lumivast.Common/Net/Http/DelegatingHandler.h"
#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/Net/Http/JsonHttpClient.h"
#include "Lumivast.Common/Net/Http/MonitoringHttpClientHandler.h"
#include "Lumivast.Common/Net/Http/QtClientHandler.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <QUrl>

#include <concepts>
#include <memory>

namespace Lumivast::Common::Extensions {

//! Fluent set-up steps for HTTP clients and handlers: each changes the object it is given and
//! returns that same object, so steps nest. Set a client up before its first request.
//! A null object throws ArgumentNullException naming the argument.
class HttpClientExtensions
{
public:
    HttpClientExtensions() = delete;

    static constexpr const char* MediaTypeJson = "application/json";
    //! The redirect limit of AllowRedirects when none is given.
    static constexpr int DefaultRedirects = 5;

    using HttpClientPtr = Net::Http::HttpClientPtr;
    using HttpMessageHandlerPtr = Net::Http::HttpMessageHandlerPtr;

    //! Throws ArgumentException for an address that is not absolute.
    static HttpClientPtr WithBaseAddress(HttpClientPtr client, const QUrl& address);
    //! Parses the text as an absolute address; a text that is none throws UriFormatException
    //! before the client is changed.
    static HttpClientPtr WithBaseAddress(HttpClientPtr client, const QString& address);
    //! Adds "application/json" to the default Accept header; each call adds one more entry.
    static HttpClientPtr WithAcceptJsonHeader(HttpClientPtr client);
    //! Removes every default header named key, then adds key with value: the last call wins.
    static HttpClientPtr WithHeader(HttpClientPtr client, const QString& key, const QString& value);
    //! A new client over the handler; the client shares the handler.
    static HttpClientPtr ToHttpClient(HttpMessageHandlerPtr inner);
    //! A new JSON client over the client; without a serializer it makes its own.
    static std::shared_ptr<Net::Http::JsonHttpClient>
    ToJsonHttpClient(HttpClientPtr inner, Net::Http::JsonSerializerPtr serializer = nullptr);
    //! Unpacks gzip and deflate replies.
    static std::shared_ptr<Net::Http::QtClientHandler>
    WithDefaultSettings(std::shared_ptr<Net::Http::QtClientHandler> handler);
    //! Follows redirects, at most maxRedirects of them. A limit below 1 throws
    //! ArgumentOutOfRangeException after redirects were switched on.
    static std::shared_ptr<Net::Http::QtClientHandler>
    AllowRedirects(std::shared_ptr<Net::Http::QtClientHandler> handler,
                   int maxRedirects = DefaultRedirects);
    static HttpClientPtr WithTimeout(HttpClientPtr client, System::TimeSpan timeSpan);
    static HttpClientPtr WithMaxResponseContentBufferSize(HttpClientPtr client, qint64 bufferSize);

    //! Sets outer's inner handler; returns outer.
    template <std::derived_from<Net::Http::DelegatingHandler> T>
    static std::shared_ptr<T> WithInnerHandler(std::shared_ptr<T> outer, HttpMessageHandlerPtr inner)
    {
        Require(outer, "outer");
        outer->SetInnerHandler(std::move(inner));
        return outer;
    }
    //! Sets outer's inner handler to a new monitoring handler, which has no inner handler yet:
    //! give it one before a request is sent.
    template <std::derived_from<Net::Http::DelegatingHandler> T>
    static std::shared_ptr<T> WithMonitoringAsInnerHandler(std::shared_ptr<T> outer)
    {
        Require(outer, "outer");
        outer->SetInnerHandler(std::make_shared<Net::Http::MonitoringHttpClientHandler>());
        return outer;
    }
    //! WithInnerHandler written from the inner side; returns outer.
    template <std::derived_from<Net::Http::DelegatingHandler> T>
    static std::shared_ptr<T> AsInnerHandlerFor(HttpMessageHandlerPtr inner, std::shared_ptr<T> outer)
    {
        return WithInnerHandler(std::move(outer), std::move(inner));
    }
    //! A new monitoring handler over inner.
    static std::shared_ptr<Net::Http::MonitoringHttpClientHandler>
    AsInnerHandlerForMonitoringHandler(HttpMessageHandlerPtr inner);

private:
    template <typename P>
    static void Require(const P& pointer, const char* name)
    {
        if (!pointer)
            throw System::ArgumentNullException(QString::fromLatin1(name));
    }
};

} // namespace Lumivast::Common::Extensions

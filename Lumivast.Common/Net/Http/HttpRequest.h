#pragma once

#include "Lumivast.Common/Net/Http/HttpContent.h"
#include "Lumivast.Common/Net/Http/HttpHeaders.h"
#include "Lumivast.Common/Net/Http/HttpMethod.h"

#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace Lumivast::Common::Net::Http {

//! One HTTP request as a value: method, address, request headers, a body that can be written again
//! and a bag of properties for the handlers. A handler may change the request it is given (the
//! token handler puts its Authorization header on it) and send it again.
struct HttpRequest
{
    HttpMethod Method = HttpMethod::Get();
    //! Absolute once the client has resolved it against its base address.
    QUrl RequestUri;
    //! The request headers; the body's own headers are those of Content.
    HttpHeaders Headers;
    //! None for a request without a body.
    std::shared_ptr<HttpContent> Content;
    //! The protocol version, "1.1" unless the transport negotiates another.
    QString Version = QStringLiteral("1.1");
    //! Values handlers hand each other along a chain.
    QVariantMap Properties;
    //! The largest reply body the sending client accepts; set by HttpClient, none for no limit.
    std::optional<qint64> MaxResponseContentBufferSize;

    HttpRequest() = default;
    HttpRequest(HttpMethod method, QUrl requestUri)
        : Method(std::move(method))
        , RequestUri(std::move(requestUri))
    {
    }
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

} // namespace Lumivast::Common::Net::Http

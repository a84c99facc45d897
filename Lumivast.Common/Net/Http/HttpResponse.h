#pragma once

#include "Lumivast.Common/Net/Http/ByteArrayContent.h"
#include "Lumivast.Common/Net/Http/HttpHeaders.h"
#include "Lumivast.Common/Net/Http/HttpRequest.h"
#include "Lumivast.Common/Net/Http/HttpStatusCode.h"

#include <memory>

namespace Lumivast::Common::Net::Http {

//! One HTTP response as a value: status, reason phrase, response headers, the whole body with its
//! content headers, and the request it answers.
struct HttpResponse
{
    int StatusCode = 200;
    //! The server's phrase; null or empty when it sent none (HTTP/2 sends none).
    QString ReasonPhrase;
    //! The response headers; the body's own headers are those of Content.
    HttpHeaders Headers;
    //! Never null: a reply without a body has an empty one.
    std::shared_ptr<HttpContent> Content = std::make_shared<ByteArrayContent>();
    QString Version = QStringLiteral("1.1");
    HttpRequestPtr RequestMessage;

    HttpResponse() = default;
    explicit HttpResponse(int statusCode) : StatusCode(statusCode) {}

    [[nodiscard]] bool IsSuccessStatusCode() const noexcept
    {
        return Http::IsSuccessStatusCode(StatusCode);
    }
    //! The server's phrase, else the standard description of the code.
    [[nodiscard]] QString ReasonPhraseOrStandard() const
    {
        return ReasonPhrase.isEmpty() ? HttpStatusCodeReasonPhrase(StatusCode) : ReasonPhrase;
    }
};

using HttpResponsePtr = std::shared_ptr<HttpResponse>;

} // namespace Lumivast::Common::Net::Http

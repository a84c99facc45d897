#pragma once

#include "Lumivast.Common/Net/Http/HttpRequest.h"
#include "Lumivast.Common/Net/Http/HttpResponse.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <stop_token>

namespace Lumivast::Common::Net::Http {

//! A step of the handler chain that sends requests: it answers a request with its response, or
//! fails. Handlers are shared (std::shared_ptr) between the clients and the handlers above them;
//! a handler owned by a shared_ptr keeps itself alive until each of its sends has ended.
//!
//! Failures: cancellation through the token is OperationCanceledException, a transport failure
//! HttpRequestException. Any status, 4xx and 5xx included, is a response, not a failure.
class HttpMessageHandler : public std::enable_shared_from_this<HttpMessageHandler>
{
public:
    virtual ~HttpMessageHandler() = default;
    HttpMessageHandler(const HttpMessageHandler&) = delete;
    HttpMessageHandler& operator=(const HttpMessageHandler&) = delete;

    [[nodiscard]] virtual QCoro::Task<HttpResponsePtr> SendAsync(HttpRequestPtr request,
                                                                 std::stop_token cancellationToken) = 0;

protected:
    HttpMessageHandler() = default;
};

using HttpMessageHandlerPtr = std::shared_ptr<HttpMessageHandler>;

} // namespace Lumivast::Common::Net::Http

#pragma once

#include "Lumivast.Common/Net/Http/HttpMessageHandler.h"

#include <mutex>

namespace Lumivast::Common::Net::Http {

//! A handler that passes each request on to an inner handler; subclasses act before and after.
//! The inner handler may be set after construction (a chain is often built from the outside in);
//! reading and setting it are synchronised, so a chain may be completed while another thread
//! holds the outer handler.
class DelegatingHandler : public HttpMessageHandler
{
public:
    [[nodiscard]] HttpMessageHandlerPtr InnerHandler() const;
    void SetInnerHandler(HttpMessageHandlerPtr innerHandler);

    //! Passes the request to the inner handler. Throws InvalidOperationException when none is set.
    [[nodiscard]] QCoro::Task<HttpResponsePtr> SendAsync(HttpRequestPtr request,
                                                         std::stop_token cancellationToken) override;

protected:
    DelegatingHandler() = default;
    explicit DelegatingHandler(HttpMessageHandlerPtr innerHandler);

    //! The inner handler, or InvalidOperationException when none is set.
    [[nodiscard]] HttpMessageHandlerPtr RequireInnerHandler() const;

private:
    mutable std::mutex _mutex;
    HttpMessageHandlerPtr _innerHandler;
};

} // namespace Lumivast::Common::Net::Http

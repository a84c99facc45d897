/*
 * Forwards requests to a replaceable inner handler. Each send takes its own copy of the pointer
 * under the lock, so replacing the inner handler affects later sends and not one already passed
 * on.
 */
#include "Lumivast.Common/Net/Http/DelegatingHandler.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::Net::Http {

DelegatingHandler::DelegatingHandler(HttpMessageHandlerPtr innerHandler)
    : _innerHandler(std::move(innerHandler))
{
}

HttpMessageHandlerPtr DelegatingHandler::InnerHandler() const
{
    std::lock_guard lock(_mutex);
    return _innerHandler;
}

void DelegatingHandler::SetInnerHandler(HttpMessageHandlerPtr innerHandler)
{
    std::lock_guard lock(_mutex);
    _innerHandler = std::move(innerHandler);
}

HttpMessageHandlerPtr DelegatingHandler::RequireInnerHandler() const
{
    HttpMessageHandlerPtr inner = InnerHandler();
    if (!inner)
        throw System::InvalidOperationException(
            QStringLiteral("The inner handler has not been assigned."));
    return inner;
}

QCoro::Task<HttpResponsePtr> DelegatingHandler::SendAsync(HttpRequestPtr request,
                                                          std::stop_token cancellationToken)
{
    // Held in the coroutine frame, this keeps a shared handler alive while the send is suspended,
    // even if the caller lets go of the chain. It is null when no shared_ptr owns the handler.
    const auto keepAlive = weak_from_this().lock();
    const HttpMessageHandlerPtr inner = RequireInnerHandler();
    co_return co_await inner->SendAsync(std::move(request), std::move(cancellationToken));
}

} // namespace Lumivast::Common::Net::Http

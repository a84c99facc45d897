/*
 * Hands out one shared HttpClient built lazily from stored settings. Since a client refuses
 * changes once it has sent a request, each setter stores its value and drops the current client,
 * and the next call of Client() builds a new one. Pointers to a dropped client stay valid, but new
 * sends through it fail.
 */
#include "Lumivast.Common/Net/Http/HttpClientProvider.h"

#include "Lumivast.Common/Net/Http/QtClientHandler.h"

namespace Lumivast::Common::Net::Http {

const System::TimeSpan HttpClientProvider::DefaultTimeout = System::TimeSpan(0, 0, 20);

namespace {

HttpMessageHandlerPtr NewDecompressingHandler()
{
    auto handler = std::make_shared<QtClientHandler>();
    handler->SetAutomaticDecompression(DecompressionMethods::GZip | DecompressionMethods::Deflate);
    return handler;
}

} // namespace

const std::shared_ptr<HttpClientProvider>& HttpClientProvider::DefaultProvider()
{
    // A local static is initialised exactly once, even when several threads make the first call
    // together.
    static const std::shared_ptr<HttpClientProvider> provider = std::make_shared<HttpClientProvider>();
    return provider;
}

HttpClientProvider::HttpClientProvider()
    : _messageHandler(NewDecompressingHandler())
    , _timeout(DefaultTimeout)
{
}

HttpClientProvider::HttpClientProvider(const HttpClientProvider& other)
    : _timeout(DefaultTimeout)
{
    // The other's lock keeps its settings consistent during the copy. The handler is shared
    // afterwards, but each provider makes its own client, so dropping one does not cancel the
    // other's requests.
    std::lock_guard lock(other._mutex);
    _messageHandler = other._messageHandler;
    _disposeHandler = other._disposeHandler;
    _maxResponseContentBufferSize = other._maxResponseContentBufferSize;
    _timeout = other._timeout;
}

HttpClientProvider::~HttpClientProvider()
{
    RejectCurrentClient();
}

HttpClientPtr HttpClientProvider::Client()
{
    std::lock_guard lock(_mutex);
    // CreateClient takes the same mutex again, which is why it is recursive. If creation throws,
    // _client stays null and the next call tries again.
    if (!_client)
        _client = CreateClient();
    return _client;
}

HttpMessageHandlerPtr HttpClientProvider::MessageHandler() const
{
    std::lock_guard lock(_mutex);
    return _messageHandler;
}

void HttpClientProvider::SetMessageHandler(HttpMessageHandlerPtr value)
{
    {
        std::lock_guard lock(_mutex);
        _messageHandler = std::move(value);
    }
    // Rejecting comes after storing: a client created in between already has the new value and is
    // merely rebuilt, whereas the reverse order could leave one with the old value in use.
    RejectCurrentClient();
}

bool HttpClientProvider::DisposeHandler() const
{
    std::lock_guard lock(_mutex);
    return _disposeHandler;
}

void HttpClientProvider::SetDisposeHandler(bool value)
{
    {
        std::lock_guard lock(_mutex);
        _disposeHandler = value;
    }
    RejectCurrentClient();
}

qint64 HttpClientProvider::MaxResponseContentBufferSize() const
{
    std::lock_guard lock(_mutex);
    return _maxResponseContentBufferSize;
}

void HttpClientProvider::SetMaxResponseContentBufferSize(qint64 value)
{
    {
        std::lock_guard lock(_mutex);
        // The range is not checked here; a value HttpClient refuses shows up as an exception when
        // CreateClient applies it.
        _maxResponseContentBufferSize = value;
    }
    RejectCurrentClient();
}

System::TimeSpan HttpClientProvider::Timeout() const
{
    std::lock_guard lock(_mutex);
    return _timeout;
}

void HttpClientProvider::SetTimeout(System::TimeSpan value)
{
    {
        std::lock_guard lock(_mutex);
        _timeout = value;
    }
    RejectCurrentClient();
}

HttpMessageHandlerPtr HttpClientProvider::CreateDefaultMessageHandler()
{
    return NewDecompressingHandler();
}

HttpClientPtr HttpClientProvider::CreateClient()
{
    std::lock_guard lock(_mutex);
    HttpMessageHandlerPtr handler = _messageHandler ? _messageHandler : std::make_shared<QtClientHandler>();
    auto client = std::make_shared<HttpClient>(std::move(handler));
    // Both limits must be applied before the client is handed out, as its first send closes them.
    client->SetMaxResponseContentBufferSize(_maxResponseContentBufferSize);
    client->SetTimeout(_timeout);
    return client;
}

void HttpClientProvider::RejectCurrentClient()
{
    HttpClientPtr client;
    {
        std::lock_guard lock(_mutex);
        // Taking the pointer out under the lock lets only one of several concurrent calls shut the
        // client down. The cancellation then runs unlocked, so its callbacks do not hold up other
        // users of the provider.
        client = std::exchange(_client, nullptr);
    }
    if (client) {
        client->CancelPendingRequests();
        client->Dispose();
    }
}

void HttpClientProvider::Dispose()
{
    RejectCurrentClient();
}

} // namespace Lumivast::Common::Net::Http

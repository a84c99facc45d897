#pragma once

#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <memory>
#include <mutex>

namespace Lumivast::Common::Net::Http {

//! Obsolete: the synchronisation engine has a provider of its own.
//!
//! Holds one HTTP client, created on first use and thrown away whenever one of its settings is
//! set (also to the value it has). Used from several threads: the client and the settings are
//! guarded by one lock, and a client that is thrown away has its pending requests cancelled.
//! Handlers are shared between clients, so a client that is thrown away never makes the message
//! handler unusable for the next one; DisposeHandler is kept as a setting but has nothing left to
//! decide.
class HttpClientProvider
{
public:
    static constexpr qint64 DefaultMaxResponseContentBufferSize = 52428800;
    static const System::TimeSpan DefaultTimeout;

    //! The process-wide provider, created on first access.
    [[nodiscard]] static const std::shared_ptr<HttpClientProvider>& DefaultProvider();

    //! The defaults, over a new platform handler that unpacks gzip and deflate.
    HttpClientProvider();
    //! The defaults, then the message handler and the settings of the other (not its client).
    HttpClientProvider(const HttpClientProvider& other);
    HttpClientProvider& operator=(const HttpClientProvider&) = delete;
    virtual ~HttpClientProvider();

    //! The current client; made by CreateClient on the first access after creation or a drop.
    [[nodiscard]] HttpClientPtr Client();

    [[nodiscard]] HttpMessageHandlerPtr MessageHandler() const;
    void SetMessageHandler(HttpMessageHandlerPtr value);
    [[nodiscard]] bool DisposeHandler() const;
    void SetDisposeHandler(bool value);
    [[nodiscard]] qint64 MaxResponseContentBufferSize() const;
    void SetMaxResponseContentBufferSize(qint64 value);
    [[nodiscard]] System::TimeSpan Timeout() const;
    void SetTimeout(System::TimeSpan value);

    //! A new platform handler that unpacks gzip and deflate.
    [[nodiscard]] virtual HttpMessageHandlerPtr CreateDefaultMessageHandler();
    //! A new client over MessageHandler (over a new plain platform handler when there is none),
    //! with MaxResponseContentBufferSize and Timeout applied.
    [[nodiscard]] virtual HttpClientPtr CreateClient();

    //! Cancels the pending requests of the current client, disposes it and forgets it.
    void RejectCurrentClient();
    //! The same as RejectCurrentClient.
    void Dispose();

private:
    mutable std::recursive_mutex _mutex;
    HttpClientPtr _client;
    HttpMessageHandlerPtr _messageHandler;
    bool _disposeHandler = true;
    qint64 _maxResponseContentBufferSize = DefaultMaxResponseContentBufferSize;
    System::TimeSpan _timeout;
};

} // namespace Lumivast::Common::Net::Http

#pragma once

#include "Lumivast.Common/Net/Http/HttpHeaders.h"
#include "Lumivast.Common/Net/Http/HttpMessageHandler.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <QUrl>

#include <atomic>
#include <memory>
#include <mutex>
#include <stop_token>

namespace Lumivast::Common::Net::Http {

//! Sends requests through a handler chain, with a base address for relative addresses, default
//! request headers, a total time-out per request, a limit for reply bodies, and cancellation of
//! every pending request.
//!
//! Set it up before its first request: afterwards the settings are fixed (a change throws
//! InvalidOperationException), so that any number of threads and tasks may send through it at
//! once. Held as std::shared_ptr; a send keeps its client alive until it has ended.
class HttpClient : public std::enable_shared_from_this<HttpClient>
{
public:
    //! The default time-out, 100 seconds.
    static const System::TimeSpan DefaultTimeout;
    //! The time-out that never ends (-1 ms).
    static const System::TimeSpan InfiniteTimeout;
    //! The default and largest reply body, 2,147,483,647 bytes.
    static constexpr qint64 DefaultMaxResponseContentBufferSize = 2147483647;

    //! Throws ArgumentNullException ("handler") for a null handler.
    explicit HttpClient(HttpMessageHandlerPtr handler);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    [[nodiscard]] const HttpMessageHandlerPtr& Handler() const noexcept { return _handler; }

    //! Empty when none is set.
    [[nodiscard]] QUrl BaseAddress() const;
    //! Throws ArgumentException for an address that is not absolute (an empty one clears it).
    void SetBaseAddress(const QUrl& address);

    //! The headers every request gets unless it carries a header of that name itself. Change them
    //! only before the first request.
    [[nodiscard]] HttpHeaders& DefaultRequestHeaders();
    [[nodiscard]] const HttpHeaders& DefaultRequestHeaders() const noexcept { return _defaultHeaders; }
    //! Sets one default header to the value, also while requests are under way (a value that
    //! belongs to a period of the client's life, such as a session id): requests sent from now on
    //! carry it, requests already sent keep what they had. Replaces earlier values of the header.
    void SetDefaultRequestHeader(const QString& name, const QString& value);
    //! Removes one default header, also while requests are under way; answers whether it was set.
    bool RemoveDefaultRequestHeader(const QString& name);

    [[nodiscard]] System::TimeSpan Timeout() const;
    //! The whole time a request may take, from the send to the last byte of the reply; a request
    //! that takes longer is aborted with TimeoutException. Throws ArgumentOutOfRangeException for
    //! a span that is neither positive nor InfiniteTimeout, or longer than 2,147,483,647 ms.
    void SetTimeout(System::TimeSpan value);

    [[nodiscard]] qint64 MaxResponseContentBufferSize() const;
    //! Throws ArgumentOutOfRangeException for a size below 1 or above
    //! DefaultMaxResponseContentBufferSize.
    void SetMaxResponseContentBufferSize(qint64 value);

    //! Sends the request: the address resolved against BaseAddress (RFC 3986), the default headers
    //! added. Fails with OperationCanceledException when the token or CancelPendingRequests stops
    //! it, with TimeoutException when Timeout elapses, and with whatever the chain raises.
    [[nodiscard]] QCoro::Task<HttpResponsePtr> SendAsync(HttpRequestPtr request,
                                                         std::stop_token cancellationToken = {});
    [[nodiscard]] QCoro::Task<HttpResponsePtr> GetAsync(const QString& requestUri,
                                                        std::stop_token cancellationToken = {});
    [[nodiscard]] QCoro::Task<HttpResponsePtr> PostAsync(const QString& requestUri,
                                                         std::shared_ptr<HttpContent> content,
                                                         std::stop_token cancellationToken = {});
    [[nodiscard]] QCoro::Task<HttpResponsePtr> PutAsync(const QString& requestUri,
                                                        std::shared_ptr<HttpContent> content,
                                                        std::stop_token cancellationToken = {});
    [[nodiscard]] QCoro::Task<HttpResponsePtr> DeleteAsync(const QString& requestUri,
                                                           std::stop_token cancellationToken = {});
    //! The body of a GET; a status outside 200-299 fails with HttpRequestException
    //! "Response status code does not indicate success: 404 (Not Found)."
    [[nodiscard]] QCoro::Task<QByteArray> GetByteArrayAsync(const QString& requestUri,
                                                            std::stop_token cancellationToken = {});

    //! Cancels every request that is under way; later requests are not affected.
    void CancelPendingRequests();
    //! Cancels the pending requests; later sends fail with ObjectDisposedException.
    void Dispose();

    //! The address a request of this client goes to: relative ones resolved against BaseAddress.
    //! Throws InvalidOperationException for a relative address without a base address, and
    //! UriFormatException for a text that is no address.
    [[nodiscard]] QUrl ResolveUri(const QString& requestUri) const;

private:
    void CheckNotStarted() const;
    [[nodiscard]] std::stop_token PendingRequestsToken() const;

    const HttpMessageHandlerPtr _handler;
    HttpHeaders _defaultHeaders;
    //! Guards _defaultHeaders against the changes of SetDefaultRequestHeader and
    //! RemoveDefaultRequestHeader while sends read them.
    mutable std::mutex _headersMutex;
    QUrl _baseAddress;
    System::TimeSpan _timeout;
    qint64 _maxResponseContentBufferSize = DefaultMaxResponseContentBufferSize;

    std::atomic<bool> _operationStarted{false};
    std::atomic<bool> _disposed{false};
    mutable std::mutex _pendingMutex;
    std::stop_source _pendingRequests;
};

using HttpClientPtr = std::shared_ptr<HttpClient>;

} // namespace Lumivast::Common::Net::Http

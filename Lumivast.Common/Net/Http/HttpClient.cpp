/*
 * Prepares requests and sends them through the handler, turning an elapsed time limit into its own
 * exception. The verb methods resolve the address, build a request and hand it to SendAsync, which
 * completes it and awaits the chain. Each send listens to one linked stop signal, fed by the
 * caller's token, the client-wide stop source and a timer. The first send sets a flag that closes
 * most settings, while default headers can still be changed one at a time under a lock.
 */
#include "Lumivast.Common/Net/Http/HttpClient.h"

#include "Lumivast.Common/Net/Http/HttpRequestException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/LinkedStopSource.h"

#include <QTimer>

#include <chrono>

namespace Lumivast::Common::Net::Http {

using System::TimeSpan;

const TimeSpan HttpClient::DefaultTimeout = TimeSpan(0, 0, 100);
const TimeSpan HttpClient::InfiniteTimeout = TimeSpan(-TimeSpan::TicksPerMillisecond);

namespace {

constexpr std::int64_t MaxTimeoutMilliseconds = 2147483647;

QString FormatSeconds(TimeSpan span)
{
    // Dividing as doubles keeps fractions of a second: 1500 ms is shown as 1.5 and 100 seconds as
    // 100.
    return QString::number(double(span.Ticks()) / double(TimeSpan::TicksPerSecond), 'g', 15);
}

} // namespace

HttpClient::HttpClient(HttpMessageHandlerPtr handler)
    : _handler(std::move(handler))
    , _timeout(DefaultTimeout)
{
    if (!_handler)
        throw System::ArgumentNullException(QStringLiteral("handler"));
}

HttpClient::~HttpClient()
{
    _pendingRequests.request_stop();
}

void HttpClient::CheckNotStarted() const
{
    // Disposal is tested first, so a disposed client that has already sent requests reports the
    // disposal and not the closed settings.
    if (_disposed)
        throw System::ObjectDisposedException(QStringLiteral("Lumivast.Common.Net.Http.HttpClient"));
    if (_operationStarted)
        throw System::InvalidOperationException(
            QStringLiteral("This instance has already started one or more requests. Properties "
                           "can only be modified before sending the first request."));
}

QUrl HttpClient::BaseAddress() const
{
    return _baseAddress;
}

void HttpClient::SetBaseAddress(const QUrl& address)
{
    if (!address.isEmpty() && (!address.isValid() || address.isRelative()))
        throw System::ArgumentException(QStringLiteral("The base address must be an absolute URI."),
                                        QStringLiteral("value"));
    CheckNotStarted();
    _baseAddress = address;
}

HttpHeaders& HttpClient::DefaultRequestHeaders()
{
    CheckNotStarted();
    return _defaultHeaders;
}

void HttpClient::SetDefaultRequestHeader(const QString& name, const QString& value)
{
    const std::scoped_lock lock(_headersMutex);
    // The change is made on a copy and moved in at the end, so if adding the new value throws, the
    // old header is still in place.
    HttpHeaders headers = _defaultHeaders;
    headers.Remove(name);
    headers.Add(name, value);
    _defaultHeaders = std::move(headers);
}

bool HttpClient::RemoveDefaultRequestHeader(const QString& name)
{
    const std::scoped_lock lock(_headersMutex);
    return _defaultHeaders.Remove(name);
}

TimeSpan HttpClient::Timeout() const
{
    return _timeout;
}

void HttpClient::SetTimeout(TimeSpan value)
{
    // InfiniteTimeout is negative, so it has to be let through before the test for positive spans.
    // The upper limit is compared in whole milliseconds.
    if (value != InfiniteTimeout
        && (value <= TimeSpan::Zero
            || value.Ticks() / TimeSpan::TicksPerMillisecond > MaxTimeoutMilliseconds))
        throw System::ArgumentOutOfRangeException(QStringLiteral("value"));
    CheckNotStarted();
    _timeout = value;
}

qint64 HttpClient::MaxResponseContentBufferSize() const
{
    return _maxResponseContentBufferSize;
}

void HttpClient::SetMaxResponseContentBufferSize(qint64 value)
{
    if (value < 1 || value > DefaultMaxResponseContentBufferSize)
        throw System::ArgumentOutOfRangeException(
            QStringLiteral("value"),
            QStringLiteral("Buffering more than %1 bytes is not supported.")
                .arg(DefaultMaxResponseContentBufferSize));
    CheckNotStarted();
    _maxResponseContentBufferSize = value;
}

QUrl HttpClient::ResolveUri(const QString& requestUri) const
{
    const QUrl uri(requestUri);
    // An empty text is let through although QUrl calls it invalid: it counts as relative and so
    // stands for the base address itself.
    if (!requestUri.isEmpty() && !uri.isValid())
        throw System::UriFormatException(
            QStringLiteral("Invalid URI: The format of the URI could not be determined."));
    if (!uri.isRelative())
        return uri;
    if (_baseAddress.isEmpty())
        throw System::InvalidOperationException(
            QStringLiteral("An invalid request URI was provided. Either the request URI must be an "
                           "absolute URI or BaseAddress must be set."));
    // The last path segment of the base is replaced unless it ends in a slash: "items" against the
    // path /api/ gives /api/items, but against /api it gives /items.
    return _baseAddress.resolved(uri);
}

std::stop_token HttpClient::PendingRequestsToken() const
{
    // The lock is needed because CancelPendingRequests replaces the stop source while other
    // threads fetch tokens from it.
    std::lock_guard lock(_pendingMutex);
    return _pendingRequests.get_token();
}

void HttpClient::CancelPendingRequests()
{
    std::stop_source previous;
    {
        std::lock_guard lock(_pendingMutex);
        // A stopped source cannot be reset, so a fresh one takes its place for later requests. The
        // old one is stopped outside the lock because request_stop runs the registered callbacks
        // on this thread, and one that came back to this client would block on the mutex.
        previous = std::exchange(_pendingRequests, std::stop_source());
    }
    previous.request_stop();
}

void HttpClient::Dispose()
{
    // The flag goes first: in the reverse order, a send starting between the two steps would pick
    // up the fresh stop source and escape the cancellation.
    _disposed = true;
    CancelPendingRequests();
}

QCoro::Task<HttpResponsePtr> HttpClient::SendAsync(HttpRequestPtr request,
                                                   std::stop_token cancellationToken)
{
    // The members are used again after the suspension, so the frame holds the client until the
    // send ends. This works only for a client owned by a shared_ptr.
    const auto keepAlive = weak_from_this().lock();
    if (!request)
        throw System::ArgumentNullException(QStringLiteral("request"));
    if (_disposed)
        throw System::ObjectDisposedException(QStringLiteral("Lumivast.Common.Net.Http.HttpClient"));
    // The settings close here, even if resolving the address below then fails.
    _operationStarted = true;

    // The caller's request object itself is changed, here and with the headers below. Sent a
    // second time, it already has an absolute address and keeps the header values of its first
    // send.
    if (request->RequestUri.isRelative())
        request->RequestUri = ResolveUri(request->RequestUri.toString(QUrl::FullyEncoded));
    {
        // The block ends the lock before the co_await, so the mutex is never held while the
        // coroutine is suspended.
        const std::scoped_lock lock(_headersMutex);
        for (const HttpHeader& header : _defaultHeaders) {
            if (!request->Headers.Contains(header.Name))
                request->Headers.Add(header.Name, header.Values);
        }
    }
    request->MaxResponseContentBufferSize = _maxResponseContentBufferSize;

    Threading::LinkedStopSource linked{cancellationToken, PendingRequestsToken()};
    bool timedOut = false;
    // Declared after timedOut and linked, the timer is destroyed before them, so its callback
    // cannot reach a dead variable. It fires through the event loop of the thread that runs this
    // code, which must therefore be running.
    QTimer timer;
    if (_timeout != InfiniteTimeout) {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [&timedOut, &linked] {
            // Set before the stop is requested, because the stop may end the request at once and
            // the code after the catch reads this flag.
            timedOut = true;
            linked.RequestStop();
        });
        timer.start(std::chrono::milliseconds(_timeout.Ticks() / TimeSpan::TicksPerMillisecond));
    }

    // Only a cancellation is kept here; other exceptions leave directly and a reply returns from
    // inside the try. The code after the catch therefore runs only with failure set.
    std::exception_ptr failure;
    try {
        HttpResponsePtr response = co_await _handler->SendAsync(request, linked.Token());
        co_return response;
    } catch (const System::OperationCanceledException&) {
        failure = std::current_exception();
    }
    // Only a stop that came from the timer, not from the caller, is a time-out.
    if (timedOut && !cancellationToken.stop_requested())
        throw System::TimeoutException(
            QStringLiteral("The request was canceled due to the configured HttpClient.Timeout of "
                           "%1 seconds elapsing.").arg(FormatSeconds(_timeout)),
            failure);
    // Reached when the caller or CancelPendingRequests stopped the request, and also when the
    // caller's stop and the timer coincide: the caller's stop wins.
    std::rethrow_exception(failure);
}

QCoro::Task<HttpResponsePtr> HttpClient::GetAsync(const QString& requestUri,
                                                  std::stop_token cancellationToken)
{
    // The address is resolved before SendAsync is entered, so a bad one fails without closing the
    // client's settings.
    auto request = std::make_shared<HttpRequest>(HttpMethod::Get(), ResolveUri(requestUri));
    co_return co_await SendAsync(std::move(request), std::move(cancellationToken));
}

QCoro::Task<HttpResponsePtr> HttpClient::PostAsync(const QString& requestUri,
                                                   std::shared_ptr<HttpContent> content,
                                                   std::stop_token cancellationToken)
{
    auto request = std::make_shared<HttpRequest>(HttpMethod::Post(), ResolveUri(requestUri));
    request->Content = std::move(content);
    co_return co_await SendAsync(std::move(request), std::move(cancellationToken));
}

QCoro::Task<HttpResponsePtr> HttpClient::PutAsync(const QString& requestUri,
                                                  std::shared_ptr<HttpContent> content,
                                                  std::stop_token cancellationToken)
{
    auto request = std::make_shared<HttpRequest>(HttpMethod::Put(), ResolveUri(requestUri));
    request->Content = std::move(content);
    co_return co_await SendAsync(std::move(request), std::move(cancellationToken));
}

QCoro::Task<HttpResponsePtr> HttpClient::DeleteAsync(const QString& requestUri,
                                                     std::stop_token cancellationToken)
{
    auto request = std::make_shared<HttpRequest>(HttpMethod::Delete(), ResolveUri(requestUri));
    co_return co_await SendAsync(std::move(request), std::move(cancellationToken));
}

QCoro::Task<QByteArray> HttpClient::GetByteArrayAsync(const QString& requestUri,
                                                      std::stop_token cancellationToken)
{
    const HttpResponsePtr response = co_await GetAsync(requestUri, std::move(cancellationToken));
    // The status is tested before the body is read, so the text of an error reply is not part of
    // the exception; the status code is passed along for the caller to test.
    if (!response->IsSuccessStatusCode())
        throw HttpRequestException(
            QStringLiteral("Response status code does not indicate success: %1 (%2).")
                .arg(response->StatusCode)
                .arg(response->ReasonPhraseOrStandard()),
            nullptr, response->StatusCode);
    // The time limit belongs to SendAsync and has ended by now. The response in this frame keeps
    // the content alive during the read.
    co_return co_await response->Content->ReadAsByteArrayAsync();
}

} // namespace Lumivast::Common::Net::Http

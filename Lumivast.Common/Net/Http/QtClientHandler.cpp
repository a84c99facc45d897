/*
 * Sends requests through Qt's network access managers, one per calling thread, and turns finished
 * replies into responses held fully in memory. SendAsync validates the request, takes a snapshot
 * of the settings, reads the body, settles the redirect policy, starts the reply and waits for it,
 * while a stop request or the size limit may abort it from a callback. The outcome is then sorted
 * into too large, cancelled, failed or complete, and ReadResponse converts a complete one whatever
 * its status. A mutex guards the settings and the list of managers.
 */
#include "Lumivast.Common/Net/Http/QtClientHandler.h"

#include "Lumivast.Common/Net/Http/ByteArrayContent.h"
#include "Lumivast.Common/Net/Http/HttpRequestException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

#include <qcoro/qcoronetworkreply.h>

#include <atomic>
#include <memory>

namespace Lumivast::Common::Net::Http {

namespace {

struct DeleteLater
{
    // Deletion is left to the event loop because the coroutine may be resumed from within a signal
    // of the reply, which must not be destroyed while it is still emitting.
    void operator()(QObject* object) const noexcept { object->deleteLater(); }
};

// What the callbacks of one send report back to the coroutine.
struct SendState
{
    // Set on whichever thread asks for the stop and read by the sending coroutine, hence atomic.
    std::atomic<bool> Canceled{false};
    std::atomic<bool> TooLarge{false};
};

// Headers that describe the body rather than the message; a reply's are put on its content.
bool IsContentHeader(const QString& name)
{
    static const QStringList names = {
        QStringLiteral("Allow"),          QStringLiteral("Content-Disposition"),
        QStringLiteral("Content-Encoding"), QStringLiteral("Content-Language"),
        QStringLiteral("Content-Length"), QStringLiteral("Content-Location"),
        QStringLiteral("Content-MD5"),    QStringLiteral("Content-Range"),
        QStringLiteral("Content-Type"),   QStringLiteral("Expires"),
        QStringLiteral("Last-Modified"),
    };
    return names.contains(name, Qt::CaseInsensitive);
}

// Whether an error of a reply that has a status comes from that status (or, for a 3xx, from a
// redirect that was not followed: another origin, no or a bad Location, too many), so the reply
// is a complete response. Any other error with a status (the connection broke during the body, a
// protocol failure) leaves the body incomplete.
bool IsStatusError(int statusCode, QNetworkReply::NetworkError error) noexcept
{
    if (statusCode >= 300 && statusCode <= 399)
        return true;
    // A 404 with ContentNotFoundError is a complete reply, while a 200 with RemoteHostClosedError
    // is not. Errors that are not listed count as incomplete.
    switch (error) {
    case QNetworkReply::NoError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return true;
    default:
        return false;
    }
}

bool CarriesCredentials(const HttpRequest& request)
{
    return request.Headers.Contains(QStringLiteral("Authorization"))
        || request.Headers.Contains(QStringLiteral("Proxy-Authorization"))
        || request.Headers.Contains(QStringLiteral("Cookie"));
}

void SetHeaders(QNetworkRequest& target, const HttpHeaders& headers)
{
    // setRawHeader replaces an earlier header of the same name. SendAsync applies the request's
    // headers first and the content's second, so the content's value wins where both have one.
    for (const HttpHeader& header : headers)
        target.setRawHeader(header.Name.toLatin1(),
                            header.Values.join(QStringLiteral(", ")).toUtf8());
}

QNetworkReply* Start(QNetworkAccessManager& manager, const QNetworkRequest& request,
                     const HttpMethod& method, bool hasBody, const QByteArray& body)
{
    // Qt's short forms for GET, HEAD and DELETE are used only without a body; with one, these
    // methods go through the custom request at the end, as do others such as PATCH. POST and PUT
    // without content send an empty body.
    if (method == HttpMethod::Get() && !hasBody)
        return manager.get(request);
    if (method == HttpMethod::Head() && !hasBody)
        return manager.head(request);
    if (method == HttpMethod::Delete() && !hasBody)
        return manager.deleteResource(request);
    if (method == HttpMethod::Post())
        return manager.post(request, body);
    if (method == HttpMethod::Put())
        return manager.put(request, body);
    return manager.sendCustomRequest(request, method.Method().toLatin1(), body);
}

HttpResponsePtr ReadResponse(QNetworkReply& reply, int statusCode, const HttpRequestPtr& request)
{
    // Needs a finished reply, as the body is taken with a single readAll.
    auto response = std::make_shared<HttpResponse>(statusCode);
    response->ReasonPhrase =
        QString::fromLatin1(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    response->Version = reply.attribute(QNetworkRequest::Http2WasUsedAttribute).toBool()
        ? QStringLiteral("2.0")
        : QStringLiteral("1.1");

    auto content = std::make_shared<ByteArrayContent>(reply.readAll());
    for (const auto& [rawName, rawValue] : reply.rawHeaderPairs()) {
        const QString name = QString::fromLatin1(rawName);
        // Qt joins repeated headers: Set-Cookie with line breaks, all others with ", ".
        const QStringList values = name.compare(QStringLiteral("Set-Cookie"), Qt::CaseInsensitive) == 0
            ? QString::fromUtf8(rawValue).split(u'\n')
            : QStringList{QString::fromUtf8(rawValue)};
        try {
            // The split matters to readers of the response: MonitoringHttpClientHandler, for
            // example, looks for Content-Type on the content's headers.
            if (IsContentHeader(name))
                content->Headers().Add(name, values);
            else
                response->Headers.Add(name, values);
        } catch (const System::Exception&) {
            // A header a server sent in a malformed way is left out rather than failing the reply.
        }
    }
    response->Content = std::move(content);
    response->RequestMessage = request;
    return response;
}

} // namespace

QtClientHandler::QtClientHandler() = default;

QtClientHandler::~QtClientHandler()
{
    // Every send keeps the handler alive, so no reply of these managers is in flight any more.
    for (ThreadManager& entry : _managers) {
        // Empty when the manager was already deleted with its thread.
        if (!entry.Manager)
            continue;
        // A QObject may be deleted directly only on its own thread; for another thread the
        // deletion is posted to that thread's event loop.
        if (entry.Manager->thread() == QThread::currentThread())
            delete entry.Manager.data();
        else
            entry.Manager->deleteLater();
    }
}

DecompressionMethods QtClientHandler::AutomaticDecompression() const
{
    // The accessors share this lock with CurrentSettings. A changed setting applies to sends that
    // take their snapshot afterwards; those already past that point keep the old value.
    std::lock_guard lock(_mutex);
    return _settings.Decompression;
}

void QtClientHandler::SetAutomaticDecompression(DecompressionMethods value)
{
    std::lock_guard lock(_mutex);
    _settings.Decompression = value;
}

bool QtClientHandler::AllowAutoRedirect() const
{
    std::lock_guard lock(_mutex);
    return _settings.AllowAutoRedirect;
}

void QtClientHandler::SetAllowAutoRedirect(bool value)
{
    std::lock_guard lock(_mutex);
    _settings.AllowAutoRedirect = value;
}

int QtClientHandler::MaxAutomaticRedirections() const
{
    std::lock_guard lock(_mutex);
    return _settings.MaxAutomaticRedirections;
}

void QtClientHandler::SetMaxAutomaticRedirections(int value)
{
    // Checked before the lock and the assignment, so a refused value leaves the setting as it was.
    if (value < 1)
        throw System::ArgumentOutOfRangeException(
            QStringLiteral("value"),
            QStringLiteral("The value must be greater than 0; it was %1.").arg(value));
    std::lock_guard lock(_mutex);
    _settings.MaxAutomaticRedirections = value;
}

QNetworkRequest::RedirectPolicy QtClientHandler::RedirectPolicy() const
{
    std::lock_guard lock(_mutex);
    return _settings.Policy;
}

void QtClientHandler::SetRedirectPolicy(QNetworkRequest::RedirectPolicy value)
{
    std::lock_guard lock(_mutex);
    _settings.Policy = value;
}

QtClientHandler::Settings QtClientHandler::CurrentSettings() const
{
    // Copies all settings under one lock, so a send never works with a mix from before and after a
    // single setter call.
    std::lock_guard lock(_mutex);
    return _settings;
}

QNetworkAccessManager& QtClientHandler::ManagerForCurrentThread()
{
    // A network access manager may be used only from the thread it lives in, so each thread gets
    // its own on its first send and finds it again afterwards.
    QThread* const thread = QThread::currentThread();
    std::lock_guard lock(_mutex);
    // Must come before the search: an entry whose manager died with its thread would be
    // dereferenced if a new thread happened to get the same address.
    std::erase_if(_managers, [](const ThreadManager& entry) { return entry.Manager.isNull(); });
    for (const ThreadManager& entry : _managers) {
        if (entry.Thread == thread)
            return *entry.Manager;
    }
    // Owned by this handler through the entry; deleted by the destructor, or with its thread when
    // that ends first.
    auto manager = std::make_unique<QNetworkAccessManager>();
    const QCoreApplication* const application = QCoreApplication::instance();
    // The application's own thread is left out; its manager stays until the handler is destroyed.
    if (application && thread != application->thread())
        QObject::connect(thread, &QThread::finished, manager.get(), &QObject::deleteLater);
    // The unique_ptr lets go only after the entry is stored, so the manager is freed if push_back
    // throws.
    _managers.push_back(ThreadManager{thread, manager.get()});
    return *manager.release();
}

QCoro::Task<HttpResponsePtr> QtClientHandler::SendAsync(HttpRequestPtr request,
                                                        std::stop_token cancellationToken)
{
    // The destructor relies on this: as long as a send is suspended, its frame holds the handler
    // and with it the managers.
    const auto keepAlive = weak_from_this().lock();
    if (!request)
        throw System::ArgumentNullException(QStringLiteral("request"));
    if (cancellationToken.stop_requested())
        throw System::OperationCanceledException();
    const QUrl& uri = request->RequestUri;
    if (!uri.isValid() || uri.isRelative())
        throw System::InvalidOperationException(
            QStringLiteral("An invalid request URI was provided. Either the request URI must be an "
                           "absolute URI or BaseAddress must be set."));
    const QString scheme = uri.scheme().toLower();
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))
        throw System::NotSupportedException(
            QStringLiteral("The '%1' scheme is not supported.").arg(uri.scheme()));

    const Settings settings = CurrentSettings();
    QNetworkRequest networkRequest(uri);
    SetHeaders(networkRequest, request->Headers);

    QByteArray body;
    const bool hasBody = request->Content != nullptr;
    if (hasBody) {
        SetHeaders(networkRequest, request->Content->Headers());
        body = co_await request->Content->ReadAsByteArrayAsync();
        // The body is sent from memory, so its length is always known and always sent.
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    }
    // Qt asks for compression and unpacks the reply by itself unless Accept-Encoding is set by
    // hand. "identity" therefore turns both off, while a value the caller has set is left alone.
    if (settings.Decompression == DecompressionMethods::None
        && !request->Headers.Contains(QStringLiteral("Accept-Encoding")))
        networkRequest.setRawHeader("Accept-Encoding", "identity");

    // The property of a single request can only switch redirects off: false overrides a handler
    // that allows them, but true does not override one that forbids them. An invalid variant means
    // that the property was not set.
    const QVariant requestAllowsRedirect = request->Properties.value(QLatin1String(AllowAutoRedirectProperty));
    const bool followRedirects = settings.AllowAutoRedirect
        && (!requestAllowsRedirect.isValid() || requestAllowsRedirect.toBool());
    QNetworkRequest::RedirectPolicy policy = followRedirects
        ? settings.Policy
        : QNetworkRequest::ManualRedirectPolicy;
    // NoLessSafeRedirectPolicy would also follow a redirect to another host. With credential
    // headers on the request, only the same scheme, host and port are followed; any other redirect
    // comes back to the caller as the 3xx reply itself.
    if (policy == QNetworkRequest::NoLessSafeRedirectPolicy && CarriesCredentials(*request))
        policy = QNetworkRequest::SameOriginRedirectPolicy;
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, policy);
    networkRequest.setMaximumRedirectsAllowed(settings.MaxAutomaticRedirections);

    // Reading the body may have suspended for a while, so the token is checked again before
    // anything goes out.
    if (cancellationToken.stop_requested())
        throw System::OperationCanceledException();

    // Looked up after the last suspension before the start, because the manager has to belong to
    // the thread that is running now.
    QNetworkAccessManager& manager = ManagerForCurrentThread();
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(
        Start(manager, networkRequest, request->Method, hasBody, body));
    QNetworkReply* const rawReply = reply.get();
    const auto state = std::make_shared<SendState>();

    if (request->MaxResponseContentBufferSize) {
        const qint64 limit = *request->MaxResponseContentBufferSize;
        QObject::connect(rawReply, &QNetworkReply::downloadProgress, rawReply,
                         [state, rawReply, limit](qint64 received, qint64 total) {
                             // The total is -1 while the length is unknown, so then only the
                             // received bytes count. With a limit of 1000, an announced total of
                             // 5000 is refused at the first report, and exactly 1000 bytes pass.
                             // The exchange lets only the first excess post an abort, which is
                             // queued so that it does not run inside the reply's own signal.
                             if ((received > limit || total > limit) && !state->TooLarge.exchange(true))
                                 QMetaObject::invokeMethod(rawReply, &QNetworkReply::abort,
                                                           Qt::QueuedConnection);
                         });
    }

    {
        // Runs on the thread that asks for the stop; the abort is posted to the reply's thread.
        // The callback is unregistered (and waited for) before the reply can be deleted.
        const std::stop_callback onStop(cancellationToken, [state, rawReply] {
            // If the stop was requested after the last check, the callback runs right here during
            // its construction, so no request to stop slips through between the two. The flag is
            // set before the abort is posted and is therefore visible once the aborted reply
            // finishes.
            state->Canceled = true;
            QMetaObject::invokeMethod(rawReply, &QNetworkReply::abort, Qt::QueuedConnection);
        });
        if (!rawReply->isFinished())
            co_await qCoro(rawReply).waitForFinished();
    }

    const QNetworkReply::NetworkError error = rawReply->error();
    // Tested first, because the abort for an oversized body also ends in OperationCanceledError
    // and would otherwise pass for a cancellation.
    if (state->TooLarge)
        throw HttpRequestException(
            QStringLiteral("Cannot write more bytes to the buffer than the configured maximum "
                           "buffer size: %1.").arg(*request->MaxResponseContentBufferSize),
            nullptr, std::nullopt, error);
    // A stop request wins even if the reply finished in the meantime. The error code covers an
    // abort that did not come from the token.
    if (state->Canceled || error == QNetworkReply::OperationCanceledError)
        throw System::OperationCanceledException();

    const QVariant status = rawReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status no HTTP reply arrived at all, as when the host is not found or refuses the
    // connection, so the exception carries none.
    if (!status.isValid())
        throw HttpRequestException(rawReply->errorString(), nullptr, std::nullopt, error);
    // A body cut short is never handed on as if it were the whole reply.
    if (!IsStatusError(status.toInt(), error))
        throw HttpRequestException(rawReply->errorString(), nullptr, status.toInt(), error);

    // The address the reply finally came from, after the redirects that were followed.
    if (rawReply->url().isValid())
        request->RequestUri = rawReply->url();
    // The address is updated before this call, so the response's RequestMessage shows the final
    // one. A 404 is returned here like a 200; it is JsonHttpClient that turns it into an
    // exception.
    co_return ReadResponse(*rawReply, status.toInt(), request);
}

} // namespace Lumivast::Common::Net::Http

#pragma once

#include "Lumivast.Common/Net/Http/DecompressionMethods.h"
#include "Lumivast.Common/Net/Http/HttpMessageHandler.h"

#include <QNetworkRequest>
#include <QPointer>

#include <mutex>
#include <vector>

class QNetworkAccessManager;
class QThread;

namespace Lumivast::Common::Net::Http {

//! The bottom of every handler chain: sends each request over Qt Network and buffers the whole
//! reply. Qt objects belong to one thread, so the handler keeps one network manager per thread
//! that sends through it, created on that thread at its first request and deleted on it; each
//! sending thread needs a running event loop. The settings may be changed from any thread; a
//! request uses the settings in force when it starts.
//!
//! TLS peers are always verified. A request that carries credentials (Authorization,
//! Proxy-Authorization or Cookie) is redirected at most within its own origin, so a credential
//! never reaches another host; a redirect that leaves the origin ends the request with the 3xx
//! reply as its response.
//!
//! Cancellation aborts the reply and fails with OperationCanceledException; a transport failure,
//! a reply whose body was cut short included, is HttpRequestException; every status is a response.
class QtClientHandler : public HttpMessageHandler
{
public:
    //! The platform's defaults: no decompression, redirects followed up to 50 times.
    static constexpr int DefaultMaxAutomaticRedirections = 50;
    //! A request property: false hands this request's 3xx reply to the caller as it is, whatever
    //! the handler's setting (a probe that must see a redirect through a shared client).
    static constexpr const char* AllowAutoRedirectProperty = "QtClientHandler.AllowAutoRedirect";

    QtClientHandler();
    ~QtClientHandler() override;

    [[nodiscard]] DecompressionMethods AutomaticDecompression() const;
    //! Qt unpacks gzip and deflate by itself whenever it asks for them; None sends
    //! "Accept-Encoding: identity" so that the server sends the body as it is.
    void SetAutomaticDecompression(DecompressionMethods value);

    [[nodiscard]] bool AllowAutoRedirect() const;
    //! False hands every 3xx reply to the caller as it is.
    void SetAllowAutoRedirect(bool value);

    [[nodiscard]] int MaxAutomaticRedirections() const;
    //! Throws ArgumentOutOfRangeException ("value") for a limit below 1.
    void SetMaxAutomaticRedirections(int value);

    [[nodiscard]] QNetworkRequest::RedirectPolicy RedirectPolicy() const;
    //! The rule for the redirects that are followed; Qt's NoLessSafeRedirectPolicy by default.
    //! Clients that carry a bearer token set SameOriginRedirectPolicy.
    void SetRedirectPolicy(QNetworkRequest::RedirectPolicy value);

    [[nodiscard]] QCoro::Task<HttpResponsePtr> SendAsync(HttpRequestPtr request,
                                                         std::stop_token cancellationToken) override;

private:
    struct Settings
    {
        DecompressionMethods Decompression = DecompressionMethods::None;
        bool AllowAutoRedirect = true;
        int MaxAutomaticRedirections = DefaultMaxAutomaticRedirections;
        QNetworkRequest::RedirectPolicy Policy = QNetworkRequest::NoLessSafeRedirectPolicy;
    };
    struct ThreadManager
    {
        QThread* Thread = nullptr;
        QPointer<QNetworkAccessManager> Manager;
    };

    [[nodiscard]] Settings CurrentSettings() const;
    [[nodiscard]] QNetworkAccessManager& ManagerForCurrentThread();

    mutable std::mutex _mutex;
    Settings _settings;
    std::vector<ThreadManager> _managers;
};

} // namespace Lumivast::Common::Net::Http

#pragma once

#include "Lumivast.Common/Net/Http/DelegatingHandler.h"

#include <QString>

#include <atomic>
#include <utility>

namespace Lumivast::Common::Net::Http {

//! A delegating handler that numbers every request process-wide and logs, at Debug, its start and
//! its end with the number of requests in flight in all monitoring handlers. With LogHttpTraffic
//! on it also dumps whole requests and responses, with the values of credential headers and the
//! JSON members "password", "access_token" and "refresh_token" masked; it is off by default.
//! Thread-safe: the counters are atomics, the switch is atomic.
class MonitoringHttpClientHandler : public DelegatingHandler
{
public:
    //! The text a secret is replaced with in a dump.
    static constexpr const char* RedactedText = "***";

    //! The caller gives the inner handler before the first request.
    MonitoringHttpClientHandler() = default;
    explicit MonitoringHttpClientHandler(HttpMessageHandlerPtr innerHandler);

    [[nodiscard]] bool LogHttpTraffic() const noexcept { return _logHttpTraffic; }
    void SetLogHttpTraffic(bool value) noexcept { _logHttpTraffic = value; }

    //! Logs "Starting Http Request #{n} ({running} running): {method} {uri}", passes the request
    //! on, and logs "{Successfully (<StatusName>)|Erroneously} finished Http Request #{n}
    //! ({running} running): {method} {uri}" on every path, with " (" + the complete message + ")"
    //! after it when a failure passed. The failure then reaches the caller unchanged.
    [[nodiscard]] QCoro::Task<HttpResponsePtr> SendAsync(HttpRequestPtr request,
                                                         std::stop_token cancellationToken) override;

    //! A copy of the request (same method, address, version, properties and headers) with a copy
    //! of its body, and the body's text; a null text when the request has no body.
    [[nodiscard]] static QCoro::Task<std::pair<HttpRequestPtr, QString>>
    CopyRequest(HttpRequestPtr request, std::stop_token cancellationToken);
    //! Logs "REQUEST #n", "HTTP/{version} {method} {uri}", the request headers, an empty line and
    //! the body text, each on its own line, at Debug; secrets masked.
    static void LogRequest(int num, const HttpRequest& request, const QString& contentString);
    //! A copy of the response (status, reason, request, version, headers) with a copy of its body,
    //! and the body's text. The token is not used.
    [[nodiscard]] static QCoro::Task<std::pair<HttpResponsePtr, QString>>
    CopyResponse(HttpResponsePtr response, std::stop_token cancellationToken);
    //! Logs "RESPONSE #n", "HTTP/{version} {status} {reason}", the response headers, an empty line
    //! and the body text, at Debug; secrets masked.
    static void LogResponse(int num, const HttpResponse& response, const QString& contentString);
    //! Removes every header of target, then adds each header of source with all its values, in
    //! source's order.
    static void CopyHeaders(const HttpHeaders& source, HttpHeaders& target);

    //! The value as a dump shows it: masked for Authorization (its scheme kept),
    //! Proxy-Authorization, Cookie and Set-Cookie.
    [[nodiscard]] static QString RedactHeaderValue(const QString& name, const QString& value);
    //! The text with the string values of the JSON members "password", "access_token" and
    //! "refresh_token" masked.
    [[nodiscard]] static QString RedactBody(const QString& text);

private:
    static inline std::atomic<int> _running{0};
    static inline std::atomic<int> _requestNumber{0};

    std::atomic<bool> _logHttpTraffic{false};
};

} // namespace Lumivast::Common::Net::Http

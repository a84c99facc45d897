/*
 * Turns an HTTP reply into an exception whose message joins the status with the body text, which
 * is read asynchronously before the exception object is made.
 */
#include "Lumivast.Common/Net/Http/ApiException.h"

#include "Lumivast.Common/Net/Http/HttpStatusCode.h"

namespace Lumivast::Common::Net::Http {

ApiException::ApiException(HttpResponsePtr response)
    : _response(std::move(response))
{
}

ApiException::ApiException(HttpResponsePtr response, QString message)
    : Exception(std::move(message))
    , _response(std::move(response))
{
}

QString ApiException::StatusText(const HttpResponse& response)
{
    // The single arg() call fills all three places in one pass, so a percent sign in the reason
    // phrase is not taken for a place marker.
    return QStringLiteral("[%1] (%2-%3)")
        .arg(QString::number(response.StatusCode), HttpStatusCodeName(response.StatusCode),
             response.ReasonPhraseOrStandard());
}

QCoro::Task<ApiException> ApiException::Build(HttpResponsePtr response)
{
    if (!response)
        co_return ApiException(std::move(response));
    const QString statusText = StatusText(*response);
    QString message = statusText;
    try {
        if (response->Content)
            message = statusText + QStringLiteral(": ") + co_await response->Content->ReadAsStringAsync();
        else
            message = statusText + QStringLiteral(": ");
    } catch (...) {
        // Whatever the read raised is dropped here, so the caller learns of the HTTP failure and
        // not of the broken body.
        message = statusText;
    }
    co_return ApiException(std::move(response), std::move(message));
}

} // namespace Lumivast::Common::Net::Http

/*
 * Passes a failed request's message and cause to the base exception and keeps the status and
 * transport error beside them.
 */
#include "Lumivast.Common/Net/Http/HttpRequestException.h"

namespace Lumivast::Common::Net::Http {

HttpRequestException::HttpRequestException(QString message, std::exception_ptr innerException,
                                           std::optional<int> statusCode,
                                           QNetworkReply::NetworkError networkError)
    : Exception(std::move(message), std::move(innerException))
    , _statusCode(statusCode)
    , _networkError(networkError)
{
}

// A fixed text, independent of the status and network error held in the object.
QString HttpRequestException::DefaultMessage() const
{
    return QStringLiteral("An error occurred while sending the request.");
}

} // namespace Lumivast::Common::Net::Http

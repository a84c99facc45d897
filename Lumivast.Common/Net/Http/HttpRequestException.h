#pragma once

#include "Lumivast.Common/System/Exception.h"

#include <QNetworkReply>

#include <optional>

namespace Lumivast::Common::Net::Http {

//! A request that got no usable reply: no connection, name resolution, TLS, a broken transfer, a
//! reply larger than allowed, or a status a caller required to be a success.
class HttpRequestException : public System::Exception
{
public:
    explicit HttpRequestException(QString message = QString(),
                                  std::exception_ptr innerException = nullptr,
                                  std::optional<int> statusCode = std::nullopt,
                                  QNetworkReply::NetworkError networkError = QNetworkReply::NoError);

    //! The status of the reply when there was one.
    [[nodiscard]] std::optional<int> StatusCode() const noexcept { return _statusCode; }
    //! The transport's error code; NoError when the failure was not the transport's.
    [[nodiscard]] QNetworkReply::NetworkError NetworkError() const noexcept { return _networkError; }

protected:
    [[nodiscard]] QString DefaultMessage() const override;

private:
    std::optional<int> _statusCode;
    QNetworkReply::NetworkError _networkError;
};

} // namespace Lumivast::Common::Net::Http

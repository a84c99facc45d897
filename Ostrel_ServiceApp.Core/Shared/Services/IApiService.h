#pragma once

#include "Lumivast.Common/Net/Http/IJsonHttpClient.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <utility>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The application's own small gateway to the master-data server: whether it answers, and JSON
//! posts through a fresh client (the sign-in).
class IApiService
{
public:
    virtual ~IApiService() = default;

    //! Whether the server answers its base address with 200 or 301; never fails.
    [[nodiscard]] virtual QCoro::Task<bool> IsApiReachable() = 0;

    //! Posts `data` as JSON to the path relative to the server's base address ("api/auth/login")
    //! and reads the reply as an R. Catches nothing: a status that is not a success is
    //! ApiException, a transport failure the client's error, an unreadable reply FormatException.
    template <typename R, typename D>
    [[nodiscard]] QCoro::Task<R> RequestApi(QString apiName, D data)
    {
        // The fresh client lives until the reply is read, then goes with this frame.
        const Lumivast::Common::Net::Http::IJsonHttpClientPtr client = CreateRequestClient();
        co_return co_await client->template PostParsed<R>(RequestUri(apiName), std::move(data));
    }

    //! The server's base address joined with the path, with one "/" between them.
    [[nodiscard]] virtual QString RequestUri(const QString& apiName) const = 0;
    //! A new JSON client for one request: no base address, no shared headers, no token handling,
    //! no compression, the platform's time-out.
    [[nodiscard]] virtual Lumivast::Common::Net::Http::IJsonHttpClientPtr CreateRequestClient() const = 0;

protected:
    IApiService() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

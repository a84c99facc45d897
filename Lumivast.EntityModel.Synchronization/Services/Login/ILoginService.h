#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Login/AuthenticationPtr.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/ILoginIdentification.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/detail/LoginBodies.h"

#include "Lumivast.Common/Net/Http/JsonHttpClient.h"

#include <QVariantMap>

#include <qcoro/qcorotask.h>

namespace Lumivast::EntityModel::Synchronization::Services::Login {

//! Signs a user in against the server's sign-in endpoint and signs the device out.
class ILoginService
{
public:
    virtual ~ILoginService() = default;

    [[nodiscard]] virtual QCoro::Task<Models::Login::AuthenticationPtr> Login(QString userName, QString password) = 0;
    [[nodiscard]] virtual QCoro::Task<Models::Login::AuthenticationPtr>
    Login(QString userName, QString password, QVariantMap additionalValues) = 0;
    [[nodiscard]] virtual QCoro::Task<Models::Login::AuthenticationPtr>
    Login(Models::Login::ILoginIdentificationPtr loginId) = 0;

    //! POSTs {"email", "password", "device_name"} to the sign-in path and reads the reply as a
    //! T; the additional values are not sent. Fails with ApiException for a reply that is no
    //! success.
    template <typename T>
    [[nodiscard]] QCoro::Task<T> Login(QString email, QString password, QString deviceName,
                                       QVariantMap additionalValues)
    {
        (void)additionalValues;
        const std::shared_ptr<Common::Net::Http::JsonHttpClient> client = LoginClient();
        const QString path = LoginPath();
        // The body and the task are named before the await: GCC 12 mishandles temporaries of a
        // co_await expression.
        Models::Login::detail::DeviceLoginBody body{std::move(email), std::move(password), std::move(deviceName)};
        QCoro::Task<T> post = client->template PostParsed<T>(path, std::move(body));
        co_return co_await std::move(post);
    }

    [[nodiscard]] virtual QCoro::Task<> Logout() = 0;

protected:
    ILoginService() = default;
    ILoginService(const ILoginService&) = delete;
    ILoginService& operator=(const ILoginService&) = delete;

    //! The JSON client and the sign-in path the typed sign-in posts to.
    [[nodiscard]] virtual std::shared_ptr<Common::Net::Http::JsonHttpClient> LoginClient() const = 0;
    [[nodiscard]] virtual QString LoginPath() const = 0;
};

using ILoginServicePtr = std::shared_ptr<ILoginService>;

} // namespace Lumivast::EntityModel::Synchronization::Services::Login

#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Login/ILoginService.h"

#include <exception>
#include <functional>

namespace Ostrel_ServiceApp::Testing {

//! The engine's sign-in and sign-out as the screens see them: sign-ins answer no
//! authentication; a sign-out is counted, runs `DuringLogout` and fails with `Failure` when set.
class RecordingLoginService : public Lumivast::EntityModel::Synchronization::Services::Login::ILoginService
{
public:
    using AuthenticationPtr = Lumivast::EntityModel::Synchronization::Models::Login::AuthenticationPtr;

    int Logouts = 0;
    std::exception_ptr Failure;
    std::function<void()> DuringLogout;

    QCoro::Task<AuthenticationPtr> Login(QString, QString) override { co_return AuthenticationPtr(); }
    QCoro::Task<AuthenticationPtr> Login(QString, QString, QVariantMap) override { co_return AuthenticationPtr(); }
    QCoro::Task<AuthenticationPtr> Login(Lumivast::EntityModel::Synchronization::Models::Login::ILoginIdentificationPtr) override
    {
        co_return AuthenticationPtr();
    }
    QCoro::Task<> Logout() override
    {
        ++Logouts;
        if (DuringLogout)
            DuringLogout();
        if (Failure)
            std::rethrow_exception(Failure);
        co_return;
    }

protected:
    std::shared_ptr<Lumivast::Common::Net::Http::JsonHttpClient> LoginClient() const override { return nullptr; }
    QString LoginPath() const override { return QStringLiteral("/api/auth/login"); }
};

} // namespace Ostrel_ServiceApp::Testing

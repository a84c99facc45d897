/*
 * Signs a user in and out and reports who is active, with the user service holding the session
 * state. Login checks the address, posts the credentials, stores the reply and reads the user back
 * before it announces success; a failure on that path is caught and becomes a failure event with a
 * null result. IsAuthenticated and Logout delegate to the user service and have no such handler,
 * so their exceptions reach the awaiting caller.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/AuthService.h"

#include "Ostrel_ServiceApp.Core/Shared/Events/LoginFailedEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/LoginSuccededEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Auth/OstrelAuthentication.h"

#include "Lumivast.EntityModel.Synchronization/Services/Configuration/ServerAddress.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <QJsonObject>

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::System::ArgumentNullException;
using Lumivast::EntityModel::Synchronization::Models::Database::User::User;
using Lumivast::EntityModel::Synchronization::Models::Login::AuthenticationPtr;
using Lumivast::EntityModel::Synchronization::Services::User::IUserService;

namespace {

// Passes a non-null pointer through, so that arguments can be checked inside the initializer list,
// before the base class or a member receives them.
template <typename T>
std::shared_ptr<T> Required(std::shared_ptr<T> value, const char* name)
{
    if (!value)
        throw ArgumentNullException(QString::fromLatin1(name));
    return value;
}

} // namespace

// The base class is initialized before the members, so it gets a copy of eventAggregator and the
// member takes the original last. Moving it in the base call could leave the member null.
AuthService::AuthService(
    Lumivast::EntityModel::Synchronization::Services::Configuration::IAppConfigurationPtr configuration,
    Lumivast::EntityModel::Synchronization::Services::ClientProvider::IHttpClientProviderPtr httpClientProvider,
    Lumivast::EntityModel::Synchronization::Models::Login::ILoginIdentificationFactoryPtr loginIdentificationFactory,
    std::shared_ptr<Lumivast::EntityModel::Synchronization::Hosted::HostedAuthenticationMessenger> hostedAuthenticationMessenger,
    std::shared_ptr<IApiService> apiService,
    Lumivast::EntityModel::Synchronization::Services::User::IUserServicePtr userService,
    std::shared_ptr<Lumivast::Framework::Events::EventAggregator> eventAggregator)
    : HostedLoginService(std::move(httpClientProvider), Required(eventAggregator, "eventAggregator"), std::move(configuration),
                         Required(std::move(userService), "userService"), std::move(loginIdentificationFactory),
                         std::move(hostedAuthenticationMessenger))
    , _apiService(Required(std::move(apiService), "apiService"))
    , _eventAggregator(std::move(eventAggregator))
{
}

QCoro::Task<std::pair<IAuthService::ActiveUserPtr, bool>> AuthService::IsAuthenticated()
{
    QCoro::Task<IUserService::ActiveUserDataPtr> current = _userService->GetCurrentActiveUser();
    const IUserService::ActiveUserDataPtr data = co_await std::move(current);
    // Missing data and data without a user both end as a null user and false, so the flag is true
    // exactly when the pointer is set.
    ActiveUserPtr user = data ? data->User : nullptr;
    const bool authenticated = user != nullptr;
    co_return std::pair<ActiveUserPtr, bool>(std::move(user), authenticated);
}

QCoro::Task<AuthenticationPtr> AuthService::Login(QString email, QString password)
{
    // Held by value in this frame only: the error value published below carries nothing of the
    // request, so the password leaves with the frame.
    std::exception_ptr failure;
    try {
        // Checked before the body is built, so a refused address goes to the catch block without a
        // request being sent.
        const QString address = _apiService->RequestUri(LoginApi);
        // The password travels only over https, or in the clear to a loopback test server.
        (void)Lumivast::EntityModel::Synchronization::Services::Configuration::ServerAddress::Require(
            address, QStringLiteral("BaseUrl"));
        QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
        // The body holds the password by now, so this parameter is emptied before the coroutine
        // first suspends.
        password.clear();
        QCoro::Task<std::shared_ptr<Auth::OstrelAuthentication>> request =
            _apiService->RequestApi<std::shared_ptr<Auth::OstrelAuthentication>>(LoginApi, std::move(body));
        const AuthenticationPtr authentication = co_await std::move(request);

        // Storing must be finished before the user is read back, since the success event carries
        // the user service's current user and not the one in the reply.
        QCoro::Task<> store = _userService->SetCurrentUser(authentication);
        co_await std::move(store);
        QCoro::Task<IUserService::IUserPtr> current = _userService->GetCurrentUser();
        const IUserService::IUserPtr user = co_await std::move(current);
        // A current user that is not a User gives null here as well, and then no success event is
        // published.
        if (auto signedIn = std::dynamic_pointer_cast<User>(user))
            _eventAggregator->Publish<Events::LoginSuccededEvent>(signedIn);
        co_return AuthenticationPtr(authentication);
    } catch (...) {
        // Keeps the exception alive beyond the handler, so that it can be converted and published
        // after the catch block has ended.
        failure = std::current_exception();
    }
    const Events::LoginError error = Events::LoginError::From(failure);
    // Drops this frame's hold on the exception before subscribers run; they receive the converted
    // error value instead.
    failure = nullptr;
    _eventAggregator->Publish<Events::LoginFailedEvent>(error);
    co_return AuthenticationPtr();
}

// Completes once the user service has finished the removal, and publishes no event itself.
QCoro::Task<> AuthService::Logout()
{
    QCoro::Task<> remove = _userService->RemoveCurrentActiveUser();
    co_await std::move(remove);
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services

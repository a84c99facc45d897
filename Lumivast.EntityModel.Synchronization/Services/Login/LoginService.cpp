/*
 * Signs a user in by posting credentials to the configured path, and signs out by removing the
 * active user and publishing two events. The sign-in overloads form a chain: the first adds an
 * empty map, the second builds an identification through the factory, and the third sends the
 * request. Only the HTTP client is checked at construction; a null configuration, user service or
 * factory is reported by the first operation that needs it.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Login/LoginService.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::Synchronization::Services::Login {

using Common::System::ArgumentNullException;
using Models::Login::Authentication;
using Models::Login::AuthenticationPtr;

namespace {

// Runs in the constructor's initializer list, so a missing provider or client fails before a
// service exists.
std::shared_ptr<Common::Net::Http::JsonHttpClient> JsonClientOf(const ClientProvider::IHttpClientProviderPtr& provider)
{
    if (!provider)
        throw ArgumentNullException(QStringLiteral("httpClientProvider"));
    auto client = provider->JsonHttpClient();
    if (!client)
        throw ArgumentNullException(QStringLiteral("httpClientProvider.JsonHttpClient"));
    return client;
}

} // namespace

LoginService::LoginService(ClientProvider::IHttpClientProviderPtr httpClientProvider,
                           Configuration::IAppConfigurationPtr config, User::IUserServicePtr userService,
                           Models::Login::ILoginIdentificationFactoryPtr loginIdentificationFactory)
    : _client(JsonClientOf(httpClientProvider))
    , _config(std::move(config))
    , _userService(std::move(userService))
    , _loginIdentificationFactory(std::move(loginIdentificationFactory))
{
}

QCoro::Task<AuthenticationPtr> LoginService::Login(QString userName, QString password)
{
    // Not a coroutine itself: it returns the task of the next overload, which owns the moved
    // strings.
    return Login(std::move(userName), std::move(password), QVariantMap());
}

QCoro::Task<AuthenticationPtr> LoginService::Login(QString userName, QString password, QVariantMap additionalValues)
{
    // isNull holds only for a null QString; an empty but non-null "" passes and goes on to the
    // factory.
    if (userName.isNull())
        throw ArgumentNullException(QStringLiteral("userName"));
    if (password.isNull())
        throw ArgumentNullException(QStringLiteral("password"));
    if (!_loginIdentificationFactory)
        throw Common::System::NullReferenceException(QStringLiteral("The login service has no identification factory."));
    Models::Login::ILoginIdentificationPtr identification =
        _loginIdentificationFactory->Create(userName, password, additionalValues);
    QCoro::Task<AuthenticationPtr> login = Login(std::move(identification));
    co_return co_await std::move(login);
}

QCoro::Task<AuthenticationPtr> LoginService::Login(Models::Login::ILoginIdentificationPtr loginId)
{
    if (!loginId)
        throw ArgumentNullException(QStringLiteral("loginId"));
    // The copy lives in the coroutine frame and keeps the client alive during the request. Nothing
    // after the await uses the service's own members.
    const std::shared_ptr<Common::Net::Http::JsonHttpClient> client = _client;
    const QString path = LoginPath();
    auto body = Models::Login::detail::LoginBody::From(*loginId);
    // Possible only once the body has been built from it; this coroutine then no longer holds the
    // identification while waiting for the reply.
    loginId.reset();
    QCoro::Task<std::shared_ptr<Authentication>> post =
        client->PostParsed<std::shared_ptr<Authentication>>(path, std::move(body));
    std::shared_ptr<Authentication> authentication = co_await std::move(post);
    co_return AuthenticationPtr(std::move(authentication));
}

QCoro::Task<> LoginService::Logout()
{
    if (!_userService)
        throw Common::System::NullReferenceException(QStringLiteral("The login service has no user service."));
    // The events follow only after the removal has completed; if it throws, neither is published.
    // The null passed last stands for no authentication.
    co_await _userService->RemoveCurrentActiveUser();
    PublishLogoutEvent();
    PublishAuthenticationChangedEvent(nullptr);
}

// Asks the configuration at each sign-in instead of keeping a copy of the path.
QString LoginService::LoginPath() const
{
    if (!_config)
        throw Common::System::NullReferenceException(QStringLiteral("The login service has no configuration."));
    return _config->LoginUrl();
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Login

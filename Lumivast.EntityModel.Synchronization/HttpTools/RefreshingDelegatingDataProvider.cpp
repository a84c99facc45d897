/*
 * Holds the state a token refresh works with and derives the addresses it needs from the
 * configuration. The getters for changeable state return copies made under the lock, so callers
 * use an authentication, policy or action without holding it. The configuration and the strategy
 * are fixed at construction and need no lock. Addresses are read from the configuration on each
 * call and not cached here.
 */
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingDataProvider.h"

#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientExtension.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/ServerAddress.h"

#include "Lumivast.Common/HttpTools/NoOpAsyncPolicy.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/Util/UrlPath.h"

namespace Lumivast::EntityModel::Synchronization::HttpTools {

using Common::System::ArgumentNullException;
using Common::System::TimeSpan;
using Models::Login::AuthenticationPtr;

namespace {

int EffectivePort(const QUrl& url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

} // namespace

RefreshingDelegatingDataProvider::RefreshingDelegatingDataProvider(
    Services::Configuration::IAppConfigurationPtr appConfig,
    RefreshStrategies::IRefreshStrategyPtr refreshStrategy)
    : _appConfig(std::move(appConfig))
    , _refreshStrategy(std::move(refreshStrategy))
    , _policy(std::make_shared<Common::HttpTools::NoOpAsyncPolicy>())
    , _timeUntilExpirationIn(TimeSpan::FromMinutes(5))
{
    // The members are tested, not the parameters, which have been moved from by now.
    if (!_appConfig)
        throw ArgumentNullException(QStringLiteral("appConfig"));
    if (!_refreshStrategy)
        throw ArgumentNullException(QStringLiteral("refreshStrategy"));
}

QCoro::Task<AuthenticationPtr> RefreshingDelegatingDataProvider::GetAuthentication()
{
    AuthenticationPtr current;
    {
        // The lock covers only the copy and is released before the coroutine completes.
        std::lock_guard guard(_mutex);
        current = _authentication;
    }
    co_return current;
}

void RefreshingDelegatingDataProvider::SetAuthentication(AuthenticationPtr auth)
{
    std::lock_guard guard(_mutex);
    _authentication = std::move(auth);
}

Common::HttpTools::IAsyncPolicyPtr RefreshingDelegatingDataProvider::Policy() const
{
    std::lock_guard guard(_mutex);
    return _policy;
}

void RefreshingDelegatingDataProvider::SetPolicy(Common::HttpTools::IAsyncPolicyPtr value)
{
    // Refusing null here, with the no-op policy set by the constructor, means Policy() never
    // returns null.
    if (!value)
        throw ArgumentNullException(QStringLiteral("value"));
    std::lock_guard guard(_mutex);
    _policy = std::move(value);
}

IRefreshingDelegatingDataProvider::RefreshAction RefreshingDelegatingDataProvider::OnRefresh() const
{
    std::lock_guard guard(_mutex);
    // The fallback spares callers a test for an empty action; the copy also stays valid if the
    // action is replaced later.
    return _onRefresh ? _onRefresh : RefreshAction(&OnRefreshedAuthentication);
}

void RefreshingDelegatingDataProvider::SetOnRefresh(RefreshAction value)
{
    if (!value)
        throw ArgumentNullException(QStringLiteral("value"));
    std::lock_guard guard(_mutex);
    _onRefresh = std::move(value);
}

QCoro::Task<QString> RefreshingDelegatingDataProvider::GetRefreshUrl()
{
    // RefreshURL throws inside the coroutine, so a bad configuration is reported to the awaiting
    // caller.
    co_return RefreshURL();
}

TimeSpan RefreshingDelegatingDataProvider::TimeUntilExpirationIn() const
{
    std::lock_guard guard(_mutex);
    return _timeUntilExpirationIn;
}

void RefreshingDelegatingDataProvider::SetTimeUntilExpirationIn(TimeSpan value)
{
    std::lock_guard guard(_mutex);
    _timeUntilExpirationIn = value;
}

void RefreshingDelegatingDataProvider::Authenticate(Common::Net::Http::HttpRequest& request,
                                                    const Models::Login::Authentication& authentication)
{
    Services::ClientProvider::HttpClientExtension::WithAuthorizationHeader(request, authentication);
}

QString RefreshingDelegatingDataProvider::RefreshURL() const
{
    const QString baseUrl = _appConfig->BaseUrl();
    const QString refreshUrl = _appConfig->RefreshUrl();
    // The base address is checked first, so it is the one named when both are null. An empty
    // string is not null and passes these two tests.
    if (baseUrl.isNull())
        throw ArgumentNullException(QStringLiteral("path1"));
    if (refreshUrl.isNull())
        throw ArgumentNullException(QStringLiteral("path2"));
    (void)Services::Configuration::ServerAddress::Require(baseUrl, QStringLiteral("baseUrl"));
    return Common::Util::UrlPath::CombineNoChecks(baseUrl, refreshUrl);
}

bool RefreshingDelegatingDataProvider::IsAuthenticationEndpoint(const QUrl& requestUri) const
{
    const QString baseUrl = _appConfig->BaseUrl();
    // Without a base address nothing can match, so the answer is false, whereas RefreshURL throws
    // in that case.
    if (baseUrl.isNull())
        return false;
    const auto sameEndpoint = [&](const QString& path) {
        if (path.isNull())
            return false;
        const QUrl endpoint(Common::Util::UrlPath::CombineNoChecks(baseUrl, path));
        return endpoint.scheme().compare(requestUri.scheme(), Qt::CaseInsensitive) == 0
               && endpoint.host().compare(requestUri.host(), Qt::CaseInsensitive) == 0
               && EffectivePort(endpoint) == EffectivePort(requestUri)
               && endpoint.path(QUrl::FullyDecoded) == requestUri.path(QUrl::FullyDecoded);
    };
    return sameEndpoint(_appConfig->LoginUrl()) || sameEndpoint(_appConfig->RefreshUrl());
}

// Deliberately empty, so that OnRefresh() can be called before an action has been set.
void RefreshingDelegatingDataProvider::OnRefreshedAuthentication(AuthenticationPtr)
{
}

} // namespace Lumivast::EntityModel::Synchronization::HttpTools

/*
 * Trades a refresh token for a new authentication by posting it as JSON and parsing the reply. The
 * constructor wraps the given HTTP client in a JSON client, and Default supplies an HTTP client
 * set up for this purpose. Authenticate checks its arguments, copies the token into the body and
 * awaits the post, whose failure surfaces to whoever awaits the task.
 */
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/RefreshTokenRefreshStrategy.h"

#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/RefreshToken.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientExtension.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Extensions/HttpClientExtensions.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::EntityModel::Synchronization::HttpTools::RefreshStrategies {

using Common::Extensions::HttpClientExtensions;
using Models::Login::Authentication;
using Models::Login::AuthenticationPtr;
using Services::ClientProvider::HttpClientExtension;

// _jsonClient is built from the stored _httpClient, so _httpClient must stay declared first.
RefreshTokenRefreshStrategy::RefreshTokenRefreshStrategy(Common::Net::Http::HttpClientPtr client)
    : _httpClient(client ? std::move(client)
                         : throw Common::System::ArgumentNullException(QStringLiteral("client")))
    , _jsonClient(HttpClientExtensions::ToJsonHttpClient(_httpClient))
{
}

std::shared_ptr<RefreshTokenRefreshStrategy> RefreshTokenRefreshStrategy::Default()
{
    auto client = HttpClientExtensions::ToHttpClient(HttpClientExtension::CreateMonitoredPlatformHandler());
    return std::make_shared<RefreshTokenRefreshStrategy>(HttpClientExtension::WithAppHeader(std::move(client)));
}

QCoro::Task<AuthenticationPtr> RefreshTokenRefreshStrategy::Authenticate(QString url, AuthenticationPtr auth,
                                                                        std::stop_token cancellationToken)
{
    // Both checks run inside the coroutine, so their exceptions arrive when the task is awaited,
    // not at the call.
    Common::SimpleContracts::NotNull(url);
    Common::SimpleContracts::NotNull(auth);
    RefreshToken body{auth->RefreshToken};
    // The token itself never reaches the log.
    Common::Debugging::Logger::Info(QStringLiteral("Refreshing with Refreshtoken: "));
    // The copy lives in the coroutine frame and keeps the JSON client alive while the post is
    // pending, even if the strategy is destroyed meanwhile.
    const std::shared_ptr<Common::Net::Http::JsonHttpClient> client = _jsonClient;
    // A reply of JSON null is no authentication.
    QCoro::Task<std::shared_ptr<Authentication>> post = client->PostParsed<std::shared_ptr<Authentication>>(
        std::move(url), std::move(body), std::move(cancellationToken));
    std::shared_ptr<Authentication> renewed = co_await std::move(post);
    co_return AuthenticationPtr(std::move(renewed));
}

} // namespace Lumivast::EntityModel::Synchronization::HttpTools::RefreshStrategies

/*
 * Builds the HTTP client that the provider base class asks for. CreateHttpClient has
 * CreateBareClient assemble the handler chain, address and time-out, and then adds the headers.
 * Missing pieces show up at two moments: the configuration and the refresh handler in the
 * constructor, the version service, base address and token handler only when a client is built.
 */
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientProvider.h"

#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientExtension.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/ServerAddress.h"

#include "Lumivast.Common/Extensions/HttpClientExtensions.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider {

using Common::Extensions::HttpClientExtensions;
using Common::Net::Http::HttpClientPtr;

// Members are initialised in the order of their declaration, so if both required arguments are
// null the exception names appConfiguration.
HttpClientProvider::HttpClientProvider(Configuration::IAppConfigurationPtr appConfiguration,
                                       HttpTools::IRefreshingDelegatingDataProviderPtr tokenRefreshHandler,
                                       HttpTools::RefreshingDelegatingHandlerPtr tokenHandler,
                                       Settings::IAppVersionServicePtr appVersionService)
    : _appConfiguration(appConfiguration
                            ? std::move(appConfiguration)
                            : throw Common::System::ArgumentNullException(QStringLiteral("appConfiguration")))
    , _appVersionService(std::move(appVersionService))
    , _tokenRefreshHandler(tokenRefreshHandler
                               ? std::move(tokenRefreshHandler)
                               : throw Common::System::ArgumentNullException(QStringLiteral("tokenRefreshHandler")))
    , _tokenHandler(std::move(tokenHandler))
{
}

HttpClientPtr HttpClientProvider::CreateBareClient()
{
    // The address is checked before the token handler is touched, so a rejected address leaves
    // that handler's chain as it was.
    const QUrl baseAddress =
        Configuration::ServerAddress::Require(_appConfiguration->BaseUrl(), QStringLiteral("BaseUrl"));
    if (!_tokenHandler)
        throw Common::System::NullReferenceException(QStringLiteral("The provider has no token handler."));
    // The token handler is the object passed to the constructor, not a copy, so each call replaces
    // its inner handler with a new one.
    _tokenHandler->SetInnerHandler(HttpClientExtension::CreateMonitoredPlatformHandler());
    HttpClientPtr client = HttpClientExtensions::ToHttpClient(_tokenHandler);
    client->SetBaseAddress(baseAddress);
    client->SetTimeout(Common::System::TimeSpan::FromMinutes(1));
    return client;
}

HttpClientPtr HttpClientProvider::CreateHttpClient()
{
    // Tested before CreateBareClient, so a missing service fails before the token handler is
    // changed.
    if (!_appVersionService)
        throw Common::System::NullReferenceException(QStringLiteral("The provider has no version service."));
    HttpClientPtr client = CreateBareClient();
    // Both header steps set Accept JSON; the second replaces the first, so the order of the two
    // does not matter.
    client = HttpClientExtension::WithVersionHeader(std::move(client), *_appConfiguration, *_appVersionService);
    return HttpClientExtension::WithAppHeader(std::move(client));
}

std::shared_ptr<Common::Net::Http::JsonHttpClient> HttpClientProvider::CreateJsonHttpClient(HttpClientPtr client)
{
    return HttpClientExtensions::ToJsonHttpClient(std::move(client));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider

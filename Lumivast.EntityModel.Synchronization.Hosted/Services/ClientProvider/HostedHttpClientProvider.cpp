/*
 * Builds the provider's HTTP client on demand. CreateHttpClient checks the two services it needs,
 * settles the User-Agent text, sets up a token refresher that listens for authentication changes,
 * and then passes a bare client through three header steps. The refresher works on the token
 * handler and data provider held by the base class.
 */
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/ClientProvider/HostedHttpClientProvider.h"

#include "Lumivast.EntityModel.Synchronization/Models/Login/AuthenticationChangedEvent.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientExtension.h"

#include "Lumivast.Common/Extensions/HttpClientExtensions.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace Lumivast::EntityModel::Synchronization::Hosted {

using Common::Extensions::HttpClientExtensions;
using Services::ClientProvider::HttpClientExtension;

// An absent aggregator is accepted here and reported only when the client is built.
HostedHttpClientProvider::HostedHttpClientProvider(Services::Configuration::IAppConfigurationPtr appConfiguration,
                                                   HttpTools::IRefreshingDelegatingDataProviderPtr tokenRefreshHandler,
                                                   HttpTools::RefreshingDelegatingHandlerPtr tokenHandler,
                                                   std::shared_ptr<Framework::Events::EventAggregator> ea,
                                                   Services::Settings::IAppVersionServicePtr appVersionService)
    : HttpClientProvider(std::move(appConfiguration), std::move(tokenRefreshHandler), std::move(tokenHandler),
                         std::move(appVersionService))
    , _eventAggregator(std::move(ea))
{
}

QString HostedHttpClientProvider::RemoveSpecialCharacters(const QString& str)
{
    // Static, so the pattern is built once. Blanks stay and non-ASCII letters go: "Café (Beta)
    // 1.2" becomes "Caf Beta 1.2".
    static const QRegularExpression special(QStringLiteral("[^a-zA-Z0-9_. ]+"));
    QString result = str;
    return result.remove(special);
}

Common::Net::Http::HttpClientPtr HostedHttpClientProvider::CreateHttpClient()
{
    // Both checks precede any change to the members, so a failing call leaves no refresher or
    // subscription behind.
    if (!_appVersionService)
        throw Common::System::NullReferenceException(QStringLiteral("The provider has no version service."));
    if (!_eventAggregator)
        throw Common::System::NullReferenceException(QStringLiteral("The provider has no event aggregator."));
    // Built once and then kept. The blank between name and version survives the filter, so the
    // text is not empty after the first pass, even when both parts are.
    if (_useragent.isEmpty())
        _useragent = RemoveSpecialCharacters(QCoreApplication::applicationName() + QStringLiteral(" ")
                                             + QCoreApplication::applicationVersion());
    _refresher = std::make_shared<HostedTimeBasedTokenRefresher>(_tokenHandler, _tokenRefreshHandler);
    // The subscription gets only a weak pointer; the _refresher member is what keeps the refresher
    // alive to hear the event.
    _refresherSubscription = _eventAggregator->Subscribe<Models::Login::AuthenticationChangedEvent>(
        std::weak_ptr<HostedTimeBasedTokenRefresher>(_refresher), &HostedTimeBasedTokenRefresher::OnNewAuthentication);

    Common::Net::Http::HttpClientPtr client = CreateBareClient();
    client = HttpClientExtension::WithVersionHeader(std::move(client), *_appConfiguration, *_appVersionService);
    client = HttpClientExtensions::WithHeader(std::move(client), QStringLiteral("User-Agent"), _useragent);
    return HttpClientExtension::WithAppHeader(std::move(client));
}

} // namespace Lumivast::EntityModel::Synchronization::Hosted

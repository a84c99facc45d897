#pragma once

#include "Lumivast.EntityModel.Synchronization.Hosted/Services/ClientProvider/HostedTimeBasedTokenRefresher.h"

#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientProvider.h"

#include "Lumivast.Framework/Events/EventAggregator.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Hosted {

//! The provider variant that also sends a User-Agent (the application's name and version) and
//! refreshes the token shortly before it expires: building the client creates a time-based
//! refresher that hears every AuthenticationChangedEvent.
class HostedHttpClientProvider : public Services::ClientProvider::HttpClientProvider
{
public:
    //! Throws ArgumentNullException ("appConfiguration", "tokenRefreshHandler").
    HostedHttpClientProvider(Services::Configuration::IAppConfigurationPtr appConfiguration,
                             HttpTools::IRefreshingDelegatingDataProviderPtr tokenRefreshHandler,
                             HttpTools::RefreshingDelegatingHandlerPtr tokenHandler,
                             std::shared_ptr<Framework::Events::EventAggregator> ea,
                             Services::Settings::IAppVersionServicePtr appVersionService);

    //! The text without every run of characters other than A-Z, a-z, 0-9, "_", "." and blank.
    [[nodiscard]] static QString RemoveSpecialCharacters(const QString& str);

    //! The refresher made with the client; none before.
    [[nodiscard]] std::shared_ptr<HostedTimeBasedTokenRefresher> Refresher() const { return _refresher; }

protected:
    [[nodiscard]] Common::Net::Http::HttpClientPtr CreateHttpClient() override;

private:
    const std::shared_ptr<Framework::Events::EventAggregator> _eventAggregator;
    QString _useragent;
    std::shared_ptr<HostedTimeBasedTokenRefresher> _refresher;
    Framework::Events::EventSubscription _refresherSubscription;
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted

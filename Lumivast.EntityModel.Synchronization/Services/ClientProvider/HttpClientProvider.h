#pragma once

#include "Lumivast.EntityModel.Synchronization/HttpTools/IRefreshingDelegatingDataProvider.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingHandler.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientProviderService.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/IHttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/IAppConfiguration.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/IAppVersionService.h"

namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider {

//! The engine's provider of the shared client: on first use it builds the chain token handler,
//! monitoring handler (traffic logging off), platform handler with gzip and deflate, with the
//! configuration's base address, a one-minute time-out and the headers "LV-Version", Accept JSON
//! and "LV-ClientType: app". A later change of the base address does not reach the client.
class HttpClientProvider : public HttpClientProviderService, public IHttpClientProvider
{
public:
    //! Throws ArgumentNullException ("appConfiguration", "tokenRefreshHandler"); the others may be
    //! absent until the client is built.
    HttpClientProvider(Configuration::IAppConfigurationPtr appConfiguration,
                       HttpTools::IRefreshingDelegatingDataProviderPtr tokenRefreshHandler,
                       HttpTools::RefreshingDelegatingHandlerPtr tokenHandler,
                       Settings::IAppVersionServicePtr appVersionService);

protected:
    //! Fails with ArgumentException for a base address that is missing, malformed or not https
    //! on a host other than a loopback one, and with NullReferenceException without a token
    //! handler or version service.
    [[nodiscard]] Common::Net::Http::HttpClientPtr CreateHttpClient() override;
    [[nodiscard]] std::shared_ptr<Common::Net::Http::JsonHttpClient>
    CreateJsonHttpClient(Common::Net::Http::HttpClientPtr client) override;

    //! Steps 1 to 6 of building the client, shared with the hosted provider: the handler chain,
    //! the base address and the time-out, without headers.
    [[nodiscard]] Common::Net::Http::HttpClientPtr CreateBareClient();

    const Configuration::IAppConfigurationPtr _appConfiguration;
    const Settings::IAppVersionServicePtr _appVersionService;
    const HttpTools::IRefreshingDelegatingDataProviderPtr _tokenRefreshHandler;
    const HttpTools::RefreshingDelegatingHandlerPtr _tokenHandler;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider

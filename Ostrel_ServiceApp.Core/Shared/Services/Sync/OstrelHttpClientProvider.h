#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientProviderService.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/IHttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/IAppConfiguration.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/IAppVersionService.h"

#include "Lumivast.Common/System/TimeSpan.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync {

//! The application's own provider of the shared HTTP client: the configuration's base address, a
//! time-out of 3 minutes, gzip and deflate replies, and the headers "LV-Version" with Accept
//! JSON, "User-Agent" ("{display name} {version}"), Accept JSON and "LV-ClientType: app". It has
//! no token handler. The composition root keeps the engine's provider in force, so this one is
//! registered but never asked for a client; it is kept apart on purpose, since putting it in
//! force would change the headers and time-outs the server sees.
class OstrelHttpClientProvider final
    : public Lumivast::EntityModel::Synchronization::Services::ClientProvider::HttpClientProviderService
    , public Lumivast::EntityModel::Synchronization::Services::ClientProvider::IHttpClientProvider
{
public:
    //! The time-out of the client.
    static inline const Lumivast::Common::System::TimeSpan Timeout = Lumivast::Common::System::TimeSpan::FromMinutes(3);

    //! ArgumentNullException ("appConfiguration") without a configuration.
    OstrelHttpClientProvider(Lumivast::EntityModel::Synchronization::Services::Configuration::IAppConfigurationPtr appConfiguration,
                             Lumivast::EntityModel::Synchronization::Services::Settings::IAppVersionServicePtr appVersionService);

    //! A new configured client on every call (HttpClient() keeps the first). ArgumentException for a base address that is missing, malformed
    //! or not https on a host other than a loopback one; NullReferenceException without a
    //! version service.
    [[nodiscard]] Lumivast::Common::Net::Http::HttpClientPtr CreateHttpClient() override;
    //! A JSON client over the client, with the JSON client's default serializer.
    [[nodiscard]] std::shared_ptr<Lumivast::Common::Net::Http::JsonHttpClient>
    CreateJsonHttpClient(Lumivast::Common::Net::Http::HttpClientPtr client) override;

private:
    const Lumivast::EntityModel::Synchronization::Services::Configuration::IAppConfigurationPtr _appConfiguration;
    const Lumivast::EntityModel::Synchronization::Services::Settings::IAppVersionServicePtr _appVersionService;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync

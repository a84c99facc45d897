#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IApiService.h"

#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/IHttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/IAppConfiguration.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! IApiService over the server configuration and the shared HTTP client, taken once at
//! construction. The probe goes through the shared client (its headers, token handling and
//! time-out) but sees redirects as they are, so a 301 counts as an answer. Posts go through a new
//! client each, which never carries the shared client's headers or token; their bodies (a
//! password among them) are never logged.
class ApiService : public IApiService
{
public:
    //! The time-out of a fresh request client.
    static const Lumivast::Common::System::TimeSpan RequestTimeout;

    //! Takes the provider's shared client at once. Throws ArgumentNullException for a null
    //! argument; a provider that cannot build its client fails here with its error.
    ApiService(Lumivast::EntityModel::Synchronization::Services::Configuration::IAppConfigurationPtr configuration,
               const Lumivast::EntityModel::Synchronization::Services::ClientProvider::IHttpClientProviderPtr&
                   httpClientProvider);

    [[nodiscard]] QCoro::Task<bool> IsApiReachable() override;
    [[nodiscard]] QString RequestUri(const QString& apiName) const override;
    [[nodiscard]] Lumivast::Common::Net::Http::IJsonHttpClientPtr CreateRequestClient() const override;

private:
    const Lumivast::EntityModel::Synchronization::Services::Configuration::IAppConfigurationPtr _configuration;
    const Lumivast::Common::Net::Http::HttpClientPtr _httpClient;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

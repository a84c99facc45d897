#pragma once

#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/Net/Http/JsonHttpClient.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider {

//! The shared HTTP client of the process and the JSON client over it.
class IHttpClientProviderService
{
public:
    virtual ~IHttpClientProviderService() = default;

    [[nodiscard]] virtual Common::Net::Http::HttpClientPtr HttpClient() = 0;
    //! A JSON client over the same client as HttpClient.
    [[nodiscard]] virtual std::shared_ptr<Common::Net::Http::JsonHttpClient> JsonHttpClient() = 0;

protected:
    IHttpClientProviderService() = default;
    IHttpClientProviderService(const IHttpClientProviderService&) = default;
    IHttpClientProviderService& operator=(const IHttpClientProviderService&) = default;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider

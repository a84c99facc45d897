#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/IHttpClientProviderService.h"

#include <exception>
#include <mutex>

namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider {

//! Creates the HTTP client and the JSON client once, on first use, and keeps them for its own
//! lifetime. A creation that fails is kept as well: every later read raises the same failure.
//! Thread-safe: readers that arrive during the creation wait for it and get the same instance.
class HttpClientProviderService : public virtual IHttpClientProviderService
{
public:
    ~HttpClientProviderService() override = default;
    HttpClientProviderService(const HttpClientProviderService&) = delete;
    HttpClientProviderService& operator=(const HttpClientProviderService&) = delete;

    [[nodiscard]] Common::Net::Http::HttpClientPtr HttpClient() final;
    [[nodiscard]] std::shared_ptr<Common::Net::Http::JsonHttpClient> JsonHttpClient() final;

protected:
    HttpClientProviderService() = default;

    [[nodiscard]] virtual Common::Net::Http::HttpClientPtr CreateHttpClient() = 0;
    [[nodiscard]] virtual std::shared_ptr<Common::Net::Http::JsonHttpClient>
    CreateJsonHttpClient(Common::Net::Http::HttpClientPtr client) = 0;

private:
    std::mutex _httpClientMutex;
    bool _httpClientCreated = false;
    Common::Net::Http::HttpClientPtr _httpClient;
    std::exception_ptr _httpClientFailure;

    std::mutex _jsonHttpClientMutex;
    bool _jsonHttpClientCreated = false;
    std::shared_ptr<Common::Net::Http::JsonHttpClient> _jsonHttpClient;
    std::exception_ptr _jsonHttpClientFailure;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider

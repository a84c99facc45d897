/*
 * Creates a plain HTTP client and a JSON client on demand, each with its own mutex, flag, value
 * and stored exception. The first JsonHttpClient() call runs HttpClient() while the JSON mutex is
 * held, so the locks are taken in the order JSON, then HTTP. A CreateHttpClient that called
 * JsonHttpClient() would wait on itself.
 */
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientProviderService.h"

namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider {

namespace {

// Runs the factory once and keeps its value or its failure; every call answers the same.
template <typename T, typename Factory>
T Once(std::mutex& mutex, bool& created, T& value, std::exception_ptr& failure, Factory&& factory)
{
    std::lock_guard guard(mutex);
    if (!created) {
        try {
            value = factory();
        } catch (...) {
            failure = std::current_exception();
        }
        // Set after a failure too, so the factory is not tried a second time.
        created = true;
    }
    if (failure)
        std::rethrow_exception(failure);
    return value;
}

} // namespace

Common::Net::Http::HttpClientPtr HttpClientProviderService::HttpClient()
{
    return Once(_httpClientMutex, _httpClientCreated, _httpClient, _httpClientFailure,
                [this] { return CreateHttpClient(); });
}

std::shared_ptr<Common::Net::Http::JsonHttpClient> HttpClientProviderService::JsonHttpClient()
{
    return Once(_jsonHttpClientMutex, _jsonHttpClientCreated, _jsonHttpClient, _jsonHttpClientFailure,
                [this] { return CreateJsonHttpClient(HttpClient()); });
}

} // namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider

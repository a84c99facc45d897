/*
 * Tells whether the configured server answers, builds request addresses and creates clients for
 * single requests. The constructor takes the shared client from the provider once, and the
 * reachability probe sends through it. The base URL is read from the configuration at each call,
 * whereas request clients are built from a new handler each time.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/ApiService.h"

#include "Lumivast.Common/Net/Http/HttpRequest.h"
#include "Lumivast.Common/Net/Http/JsonHttpClient.h"
#include "Lumivast.Common/Net/Http/QtClientHandler.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/Util/UrlPath.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

using namespace Lumivast::Common::Net::Http;
using Lumivast::Common::System::ArgumentNullException;

const Lumivast::Common::System::TimeSpan ApiService::RequestTimeout = HttpClient::DefaultTimeout;

namespace {

// Runs inside the initializer list, so a null provider is refused before it is dereferenced; a
// check in the constructor body would come too late.
HttpClientPtr SharedClientOf(
    const Lumivast::EntityModel::Synchronization::Services::ClientProvider::IHttpClientProviderPtr& provider)
{
    if (!provider)
        throw ArgumentNullException(QStringLiteral("httpClientProvider"));
    return provider->HttpClient();
}

} // namespace

ApiService::ApiService(
    Lumivast::EntityModel::Synchronization::Services::Configuration::IAppConfigurationPtr configuration,
    const Lumivast::EntityModel::Synchronization::Services::ClientProvider::IHttpClientProviderPtr& httpClientProvider)
    : _configuration(std::move(configuration))
    , _httpClient(SharedClientOf(httpClientProvider))
{
    // Tests the member, because the parameter was moved from and is null here even for a valid
    // argument.
    if (!_configuration)
        throw ArgumentNullException(QStringLiteral("configuration"));
}

QCoro::Task<bool> ApiService::IsApiReachable()
{
    // The coroutine frame keeps its own reference, so the client stays alive across the co_await
    // even if the service is destroyed meanwhile.
    const HttpClientPtr client = _httpClient;
    try {
        auto request = std::make_shared<HttpRequest>(HttpMethod::Get(), QUrl(_configuration->BaseUrl()));
        request->Properties.insert(QString::fromLatin1(QtClientHandler::AllowAutoRedirectProperty), false);
        const HttpResponsePtr response = co_await client->SendAsync(std::move(request));
        // Any other status gives false although a server replied, for example 302, 404 or 500.
        co_return response->StatusCode == 200 || response->StatusCode == 301;
    } catch (...) {
        // No network, a time-out, an unknown host: the server does not answer.
    }
    co_return false;
}

QString ApiService::RequestUri(const QString& apiName) const
{
    return Lumivast::Common::Util::UrlPath::CombineNoChecks(_configuration->BaseUrl(), apiName);
}

IJsonHttpClientPtr ApiService::CreateRequestClient() const
{
    auto client = std::make_shared<HttpClient>(std::make_shared<QtClientHandler>());
    client->SetTimeout(RequestTimeout);
    return std::make_shared<JsonHttpClient>(nullptr, std::move(client));
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services

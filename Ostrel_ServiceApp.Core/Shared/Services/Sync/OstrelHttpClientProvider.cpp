/*
 * Builds HTTP clients for the application's server from the configured address and the version
 * service. CreateHttpClient checks its inputs first, then wraps a Qt handler into a client, sets
 * address and time-out, and adds the headers one after another.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/OstrelHttpClientProvider.h"

#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientExtension.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/ServerAddress.h"

#include "Lumivast.Common/Extensions/HttpClientExtensions.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QGuiApplication>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync {

namespace Engine = Lumivast::EntityModel::Synchronization;
using Engine::Services::ClientProvider::HttpClientExtension;
using Lumivast::Common::Extensions::HttpClientExtensions;
using Lumivast::Common::Net::Http::HttpClientPtr;

OstrelHttpClientProvider::OstrelHttpClientProvider(Engine::Services::Configuration::IAppConfigurationPtr appConfiguration,
                                                   Engine::Services::Settings::IAppVersionServicePtr appVersionService)
    : _appConfiguration(appConfiguration
                            ? std::move(appConfiguration)
                            : throw Lumivast::Common::System::ArgumentNullException(QStringLiteral("appConfiguration")))
    , _appVersionService(std::move(appVersionService))
{
}

// Checks come before any client is made, so a failure leaves nothing half configured.
HttpClientPtr OstrelHttpClientProvider::CreateHttpClient()
{
    if (!_appVersionService)
        throw Lumivast::Common::System::NullReferenceException(QStringLiteral("The provider has no version service."));
    const QUrl baseAddress =
        Engine::Services::Configuration::ServerAddress::Require(_appConfiguration->BaseUrl(), QStringLiteral("BaseUrl"));
    // The display name falls back to the application name when none is set.
    const QString userAgent =
        QGuiApplication::applicationDisplayName() + QStringLiteral(" ") + QCoreApplication::applicationVersion();

    auto handler = HttpClientExtensions::WithDefaultSettings(std::make_shared<Lumivast::Common::Net::Http::QtClientHandler>());
    HttpClientPtr client = HttpClientExtensions::ToHttpClient(std::move(handler));
    client->SetBaseAddress(baseAddress);
    client->SetTimeout(Timeout);
    client = HttpClientExtension::WithVersionHeader(std::move(client), *_appConfiguration, *_appVersionService);
    client = HttpClientExtensions::WithHeader(std::move(client), QStringLiteral("User-Agent"), userAgent);
    client = HttpClientExtensions::WithAcceptJsonHeader(std::move(client));
    return HttpClientExtensions::WithHeader(std::move(client), QStringLiteral("LV-ClientType"), QStringLiteral("app"));
}

std::shared_ptr<Lumivast::Common::Net::Http::JsonHttpClient> OstrelHttpClientProvider::CreateJsonHttpClient(HttpClientPtr client)
{
    return HttpClientExtensions::ToJsonHttpClient(std::move(client));
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync

/*
 * Puts the application's headers on clients and single requests, and builds the platform handler
 * at the end of the handler chains. The client functions take the pointer, pass it through the
 * common helpers and return it, so calls can be nested; the request functions change the message
 * in place and return the same reference. Nothing is stored here: version, variant and token are
 * read at the moment of the call, so a header keeps its old value until it is set again.
 */
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientExtension.h"

#include "Lumivast.Common/Extensions/HttpClientExtensions.h"
#include "Lumivast.Common/Net/Http/QtClientHandler.h"

namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider {

using Common::Extensions::HttpClientExtensions;
using Common::Net::Http::HttpRequest;

HttpClientExtension::HttpClientPtr HttpClientExtension::WithAppHeader(HttpClientPtr client)
{
    return HttpClientExtensions::WithHeader(HttpClientExtensions::WithAcceptJsonHeader(std::move(client)),
                                            QStringLiteral("LV-ClientType"), QStringLiteral("app"));
}

HttpClientExtension::HttpClientPtr
HttpClientExtension::WithVersionHeader(HttpClientPtr client, const Configuration::IAppConfiguration& appConfiguration,
                                       const Settings::IAppVersionService& appVersionService)
{
    const QString variant = appConfiguration.ShortVersionVariantString();
    // The hyphen belongs to the suffix: version 2.1.0 with variant beta gives 2.1.0-beta, and with
    // an empty variant plain 2.1.0.
    const QString suffix = variant.isEmpty() ? QString() : QStringLiteral("-") + variant;
    client = HttpClientExtensions::WithAcceptJsonHeader(std::move(client));
    return HttpClientExtensions::WithHeader(std::move(client), QStringLiteral("LV-Version"),
                                            appVersionService.GetAppVersion() + suffix);
}

HttpClientExtension::HttpClientPtr HttpClientExtension::WithAuthorizationHeader(HttpClientPtr client,
                                                                                const Models::Login::Authentication& auth)
{
    return HttpClientExtensions::WithHeader(std::move(client), QStringLiteral("Authorization"),
                                            QStringLiteral("Bearer ") + auth.AccessToken);
}

HttpRequest& HttpClientExtension::WithHeader(HttpRequest& message, const QString& key, const QString& value)
{
    // Removing first leaves one header per key, so setting Authorization again on the same request
    // replaces the earlier token instead of adding a second value.
    message.Headers.Remove(key);
    message.Headers.Add(key, value);
    return message;
}

HttpRequest& HttpClientExtension::WithAuthorizationHeader(HttpRequest& message,
                                                          const Models::Login::Authentication& auth)
{
    return WithHeader(message, QStringLiteral("Authorization"), QStringLiteral("Bearer ") + auth.AccessToken);
}

std::shared_ptr<Common::Net::Http::MonitoringHttpClientHandler>
HttpClientExtension::AsInnerHandlerForMonitoringHandler(Common::Net::Http::HttpMessageHandlerPtr inner,
                                                        bool withHttpTrafficLogging)
{
    auto monitoring = HttpClientExtensions::AsInnerHandlerForMonitoringHandler(std::move(inner));
    // Set on every call, so the default of false switches logging off whatever the helper's
    // handler starts with.
    monitoring->SetLogHttpTraffic(withHttpTrafficLogging);
    return monitoring;
}

std::shared_ptr<Common::Net::Http::MonitoringHttpClientHandler> HttpClientExtension::CreateMonitoredPlatformHandler()
{
    auto platform = HttpClientExtensions::WithDefaultSettings(std::make_shared<Common::Net::Http::QtClientHandler>());
    // The redirect policy has to be set before the next line, which moves the pointer into the
    // monitoring handler and leaves platform empty.
    platform->SetRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    return AsInnerHandlerForMonitoringHandler(std::move(platform));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider

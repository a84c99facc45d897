#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Login/AuthenticationPtr.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/IAppConfiguration.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/IAppVersionService.h"

#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/Net/Http/HttpRequest.h"
#include "Lumivast.Common/Net/Http/MonitoringHttpClientHandler.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider {

//! The application's headers on clients and requests. Set a client's default headers before its
//! first request; the client steps replace a default header of the same name.
class HttpClientExtension
{
public:
    HttpClientExtension() = delete;

    using HttpClientPtr = Common::Net::Http::HttpClientPtr;

    //! Accept JSON, then "LV-ClientType: app".
    static HttpClientPtr WithAppHeader(HttpClientPtr client);
    //! Accept JSON, then "LV-Version" = the application version, followed by "-" and the
    //! configuration's short variant when that is not empty.
    static HttpClientPtr WithVersionHeader(HttpClientPtr client,
                                           const Configuration::IAppConfiguration& appConfiguration,
                                           const Settings::IAppVersionService& appVersionService);
    //! The default header "Authorization: Bearer <access token>".
    static HttpClientPtr WithAuthorizationHeader(HttpClientPtr client, const Models::Login::Authentication& auth);
    //! Removes every header named key from the request, then adds key = value.
    static Common::Net::Http::HttpRequest& WithHeader(Common::Net::Http::HttpRequest& message, const QString& key,
                                                       const QString& value);
    //! The request's one "Authorization: Bearer <access token>".
    static Common::Net::Http::HttpRequest& WithAuthorizationHeader(Common::Net::Http::HttpRequest& message,
                                                                    const Models::Login::Authentication& auth);
    //! A new monitoring handler over inner.
    static std::shared_ptr<Common::Net::Http::MonitoringHttpClientHandler>
    AsInnerHandlerForMonitoringHandler(Common::Net::Http::HttpMessageHandlerPtr inner,
                                       bool withHttpTrafficLogging = false);

    //! The bottom of the engine's handler chains: the platform handler, unpacking gzip and
    //! deflate and following redirects only within the origin of a request (its clients carry
    //! tokens), under a monitoring handler with traffic logging off.
    static std::shared_ptr<Common::Net::Http::MonitoringHttpClientHandler> CreateMonitoredPlatformHandler();
};

} // namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider

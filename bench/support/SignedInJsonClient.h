#pragma once

#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/Net/Http/JsonHttpClient.h"
#include "Lumivast.Common/Net/Http/QtClientHandler.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QUrl>

#include <memory>

namespace Bench {

//! A JSON client on the server that sends the access token of a sign-in with the given
//! credentials on every request: what a floor fetches pages with, bare.
inline std::shared_ptr<Lumivast::Common::Net::Http::JsonHttpClient> SignedInJsonClient(const QString& baseUrl,
                                                                                     const QString& email,
                                                                                     const QString& password)
{
    using namespace Lumivast::Common::Net::Http;
    auto login = std::make_shared<HttpClient>(std::make_shared<QtClientHandler>());
    login->SetBaseAddress(QUrl(baseUrl));
    JsonHttpClient loginClient(nullptr, login);
    const QJsonObject reply = QCoro::waitFor(
        loginClient.PostParsed<QJsonObject>(QStringLiteral("api/auth/login"), QJsonObject{{"email", email}, {"password", password}}));
    auto http = std::make_shared<HttpClient>(std::make_shared<QtClientHandler>());
    http->SetBaseAddress(QUrl(baseUrl));
    http->SetTimeout(Lumivast::Common::System::TimeSpan::FromSeconds(600));
    http->DefaultRequestHeaders().Add(QStringLiteral("Authorization"),
                                      QStringLiteral("Bearer ") + reply.value(QStringLiteral("access_token")).toString());
    return std::make_shared<JsonHttpClient>(nullptr, http);
}

} // namespace Bench

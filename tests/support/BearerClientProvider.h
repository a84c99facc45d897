#pragma once

#include "Lumivast.Common/Net/Http/HttpClientProvider.h"

#include <QString>
#include <QUrl>

namespace Lumivast::Testing {

//! Clients on a test server that carry a bearer token, as a signed-in client's would.
class BearerClientProvider final : public Common::Net::Http::HttpClientProvider
{
public:
    BearerClientProvider(QString baseUrl, QString token)
        : _baseUrl(std::move(baseUrl))
        , _token(std::move(token))
    {
    }
    Common::Net::Http::HttpClientPtr CreateClient() override
    {
        auto client = HttpClientProvider::CreateClient();
        client->SetBaseAddress(QUrl(_baseUrl));
        client->DefaultRequestHeaders().Add(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + _token);
        return client;
    }

private:
    QString _baseUrl;
    QString _token;
};

} // namespace Lumivast::Testing

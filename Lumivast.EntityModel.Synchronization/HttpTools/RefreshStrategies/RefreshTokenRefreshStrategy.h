#pragma once

#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/IRefreshStrategy.h"

#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/Net/Http/JsonHttpClient.h"

namespace Lumivast::EntityModel::Synchronization::HttpTools::RefreshStrategies {

//! Refreshes with the refresh token: POST {"refresh_token"} to the refresh address, the reply
//! read like a sign-in reply. Its client never passes the token handler.
class RefreshTokenRefreshStrategy final : public IRefreshStrategy
{
public:
    //! Throws ArgumentNullException ("client").
    explicit RefreshTokenRefreshStrategy(Common::Net::Http::HttpClientPtr client);

    //! A strategy over a client of its own: the platform handler with gzip and deflate under a
    //! monitoring handler (traffic logging off), Accept JSON and "LV-ClientType: app", no base
    //! address, no version header and no token handler.
    [[nodiscard]] static std::shared_ptr<RefreshTokenRefreshStrategy> Default();

    //! Throws ArgumentNullException for an absent address or authentication, ApiException for a
    //! reply that is no success.
    [[nodiscard]] QCoro::Task<Models::Login::AuthenticationPtr>
    Authenticate(QString url, Models::Login::AuthenticationPtr auth, std::stop_token cancellationToken) override;

    [[nodiscard]] const Common::Net::Http::HttpClientPtr& HttpClient() const noexcept { return _httpClient; }

private:
    const Common::Net::Http::HttpClientPtr _httpClient;
    const std::shared_ptr<Common::Net::Http::JsonHttpClient> _jsonClient;
};

} // namespace Lumivast::EntityModel::Synchronization::HttpTools::RefreshStrategies

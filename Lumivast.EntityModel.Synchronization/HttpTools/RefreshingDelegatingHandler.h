#pragma once

#include "Lumivast.EntityModel.Synchronization/HttpTools/IRefreshingDelegatingDataProvider.h"

#include "Lumivast.Common/Net/Http/DelegatingHandler.h"
#include "Lumivast.Common/Threading/AsyncLock.h"

namespace Lumivast::EntityModel::Synchronization::HttpTools {

//! The outermost handler of the shared client: it puts the bearer token of the current
//! authentication on every request, and when the server answers 401 it refreshes the token
//! once and sends the request again. Refreshes are serialised by an asynchronous lock; the
//! rejected token is remembered, so of several requests that meet a 401 at once only the first
//! refreshes and the others resend with its result. The sign-in and refresh endpoints never take
//! this path: their 401 means refused credentials.
//!
//! Authentications are immutable snapshots: nothing changes one that another request holds.
//! Thread-safe as far as its data provider is; sends may run concurrently.
class RefreshingDelegatingHandler : public Common::Net::Http::DelegatingHandler
{
public:
    //! Copies the provider's policy and refresh strategy once. Throws ArgumentNullException
    //! ("dataProvider").
    explicit RefreshingDelegatingHandler(IRefreshingDelegatingDataProviderPtr dataProvider);

    [[nodiscard]] QCoro::Task<Common::Net::Http::HttpResponsePtr>
    SendAsync(Common::Net::Http::HttpRequestPtr request, std::stop_token cancellationToken) override;

    //! Under the lock: the provider's authentication, refreshed first when it is forced, when it
    //! is still the one whose access token the server rejected, or when no more than the margin
    //! is left. None when there is none. Fails with CouldNotRefreshException when the refresh
    //! fails, with OperationCanceledException when the token stops the wait.
    [[nodiscard]] QCoro::Task<Models::Login::AuthenticationPtr>
    RefreshTokenIfExpired(std::stop_token cancellationToken, bool forceTokenRefresh = false,
                          QString rejectedAccessToken = QString());

    //! Whether more than the provider's margin is left until the access token expires.
    [[nodiscard]] bool EnoughTimeUntilAccessTokenExpiration(
        const Models::Login::Authentication& authentication) const;

    [[nodiscard]] static bool IsAuthorized(const Common::Net::Http::HttpResponse& response) noexcept;
    [[nodiscard]] static bool IsUnauthorized(const Common::Net::Http::HttpResponse& response) noexcept;

private:
    [[nodiscard]] QCoro::Task<Common::Net::Http::HttpResponsePtr>
    ExecuteSend(Common::Net::Http::HttpRequestPtr request, Models::Login::AuthenticationPtr authentication,
                std::stop_token cancellationToken);
    //! Refreshes, hands the result to the provider's OnRefresh and returns it; when the
    //! provider's authentication was replaced meanwhile (a sign-in or sign-out), drops the result
    //! and returns the provider's current one.
    [[nodiscard]] QCoro::Task<Models::Login::AuthenticationPtr>
    RefreshTokenWithMessage(Models::Login::AuthenticationPtr auth, std::stop_token cancellationToken);
    [[nodiscard]] QCoro::Task<Models::Login::AuthenticationPtr>
    RefreshToken(Models::Login::AuthenticationPtr authentication, std::stop_token cancellationToken);
    //! Whether the provider's authentication is still the one that was refreshed.
    [[nodiscard]] static bool IsSameSession(const Models::Login::AuthenticationPtr& current,
                                            const Models::Login::AuthenticationPtr& refreshed) noexcept;

    const IRefreshingDelegatingDataProviderPtr _dataProvider;
    const Common::HttpTools::IAsyncPolicyPtr _policy;
    const RefreshStrategies::IRefreshStrategyPtr _refreshStrategy;
    Common::Threading::AsyncLock _mutex;
};

using RefreshingDelegatingHandlerPtr = std::shared_ptr<RefreshingDelegatingHandler>;

} // namespace Lumivast::EntityModel::Synchronization::HttpTools

/*
 * Sends a request with the current token and, on a 401 from an address that is not an
 * authentication endpoint, goes through a refresh and sends once more. SendAsync uses ExecuteSend
 * for both attempts; between them RefreshTokenIfExpired takes the lock and decides whether
 * RefreshTokenWithMessage has to run. That method gets new tokens through RefreshToken and
 * publishes them only if the session is still the same. The authentication lives in the data
 * provider, so it is read again under the lock and once more after the refresh.
 */
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingHandler.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/HttpTools/CouldNotRefreshException.h"
#include "Lumivast.Common/HttpTools/PolicyExtensions.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/DateTimeOffset.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Cancellation.h"

namespace Lumivast::EntityModel::Synchronization::HttpTools {

using Common::Debugging::Logger;
using Common::HttpTools::CouldNotRefreshException;
using Common::HttpTools::PolicyExtensions;
using Common::Net::Http::HttpRequestPtr;
using Common::Net::Http::HttpResponse;
using Common::Net::Http::HttpResponsePtr;
using Models::Login::Authentication;
using Models::Login::AuthenticationPtr;

// Members are initialised in their declaration order, so _dataProvider must stay declared before
// _policy and _refreshStrategy, which are read through it. A null provider throws before either is
// touched.
RefreshingDelegatingHandler::RefreshingDelegatingHandler(IRefreshingDelegatingDataProviderPtr dataProvider)
    : _dataProvider(dataProvider ? std::move(dataProvider)
                                 : throw Common::System::ArgumentNullException(QStringLiteral("dataProvider")))
    , _policy(_dataProvider->Policy())
    , _refreshStrategy(_dataProvider->RefreshStrategy())
{
}

QCoro::Task<HttpResponsePtr> RefreshingDelegatingHandler::SendAsync(HttpRequestPtr request,
                                                                    std::stop_token cancellationToken)
{
    // No refresh before the first send: a token is used as it is until the server refuses it.
    const AuthenticationPtr authentication = co_await _dataProvider->GetAuthentication();
    // The response is held back until its status is known; anything but a 401, a 500 for example,
    // goes to the caller as it is.
    HttpResponsePtr response = co_await ExecuteSend(request, authentication, cancellationToken);
    if (!IsUnauthorized(*response) || _dataProvider->IsAuthenticationEndpoint(request->RequestUri))
        co_return response;

    // A caller that has given up must not start a refresh, so this check comes before the lock is
    // requested.
    if (cancellationToken.stop_requested())
        throw Common::System::OperationCanceledException();
    // This is the token the failed send used. It stays null when there was no authentication,
    // which switches off the rejected-token comparison in RefreshTokenIfExpired.
    const QString rejected = authentication ? authentication->AccessToken : QString();
    const AuthenticationPtr renewed =
        co_await RefreshTokenIfExpired(cancellationToken, false, rejected);
    // A second 401 goes to the caller: there is no further refresh.
    co_return co_await ExecuteSend(request, renewed, cancellationToken);
}

QCoro::Task<HttpResponsePtr> RefreshingDelegatingHandler::ExecuteSend(HttpRequestPtr request,
                                                                      AuthenticationPtr authentication,
                                                                      std::stop_token cancellationToken)
{
    // The same request object is sent twice. If the renewed authentication is null, the header set
    // for the first attempt has to be removed, or the second would carry the refused token again.
    if (authentication)
        _dataProvider->Authenticate(*request, *authentication);
    else
        request->Headers.Remove(QStringLiteral("Authorization"));
    // A QCoro task starts running when it is created, so the policy wraps one send already under
    // way and has no means here to start another.
    QCoro::Task<HttpResponsePtr> send = RequireInnerHandler()->SendAsync(request, cancellationToken);
    QCoro::Task<HttpResponsePtr> guarded = PolicyExtensions::WithAsyncPolicy(std::move(send), _policy);
    co_return co_await std::move(guarded);
}

QCoro::Task<AuthenticationPtr> RefreshingDelegatingHandler::RefreshTokenIfExpired(
    std::stop_token cancellationToken, bool forceTokenRefresh, QString rejectedAccessToken)
{
    Logger::Info(QStringLiteral("Locked for Refreshing Authentication"));
    // The token also ends the wait for the lock, so a cancelled request need not sit out another
    // request's refresh.
    auto releaser = co_await _mutex.LockAsync(cancellationToken);
    // Read only once the lock is held, because the previous holder may have replaced the
    // authentication during the wait.
    AuthenticationPtr authentication = co_await _dataProvider->GetAuthentication();
    // Say two requests are refused with "t1" and the first refreshes to "t2". The second then
    // finds "t2" here, which differs from "t1", and returns it without a refresh unless it is too
    // close to expiry. A null authentication skips the refresh and is returned as null.
    if (authentication
        && (forceTokenRefresh
            || (!rejectedAccessToken.isNull() && authentication->AccessToken == rejectedAccessToken)
            || !EnoughTimeUntilAccessTokenExpiration(*authentication))) {
        authentication = co_await RefreshTokenWithMessage(authentication, cancellationToken);
    }
    Logger::Info(QStringLiteral("Unlocked for Refreshing Authentication"));
    releaser.Release();
    co_return authentication;
}

bool RefreshingDelegatingHandler::EnoughTimeUntilAccessTokenExpiration(const Authentication& authentication) const
{
    // The comparison is strict: with a margin of 5 minutes, a token with 6 minutes left is kept,
    // while one with exactly 5 minutes left, or already expired, is refreshed.
    return authentication.AccessTokenExpiryDate - Common::System::DateTimeOffset::UtcNow()
           > _dataProvider->TimeUntilExpirationIn();
}

QCoro::Task<AuthenticationPtr> RefreshingDelegatingHandler::RefreshTokenWithMessage(AuthenticationPtr auth,
                                                                                 std::stop_token cancellationToken)
{
    Logger::Info(QStringLiteral("Refreshing authentication"));
    // The old authentication is passed as a copy of the pointer, since it is needed below to
    // recognise the session.
    AuthenticationPtr renewed = co_await RefreshToken(auth, cancellationToken);
    // A sign-in or sign-out that replaced the authentication while the refresh was on its way
    // ended the session it renewed: its tokens go nowhere, and the request goes on with what the
    // provider holds now.
    AuthenticationPtr current = co_await _dataProvider->GetAuthentication();
    // After a sign-out the current authentication is null while auth is not, so the sessions
    // differ and null is returned.
    if (!IsSameSession(current, auth)) {
        Logger::Info(QStringLiteral("The authentication changed while it was refreshed; the refresh result was dropped."));
        co_return current;
    }
    // Runs while RefreshTokenIfExpired still holds the lock, so the provider is told before the
    // next waiter reads from it. A null result is passed on as well.
    _dataProvider->OnRefresh()(renewed);
    co_return renewed;
}

QCoro::Task<AuthenticationPtr> RefreshingDelegatingHandler::RefreshToken(AuthenticationPtr authentication,
                                                                      std::stop_token cancellationToken)
{
    AuthenticationPtr renewed;
    std::exception_ptr failure;
    try {
        // Inside the try block, so that a failure to get the address is reported like a failed
        // refresh.
        const QString url = co_await _dataProvider->GetRefreshUrl();
        QCoro::Task<AuthenticationPtr> refresh =
            _refreshStrategy->Authenticate(url, std::move(authentication), cancellationToken);
        QCoro::Task<AuthenticationPtr> guarded = PolicyExtensions::WithAsyncPolicy(std::move(refresh), _policy);
        renewed = co_await std::move(guarded);
    } catch (const Common::System::OperationCanceledException&) {
        // A cancelled run is no failed refresh.
        throw;
    } catch (...) {
        // Kept so that it can be logged and then passed as the inner failure of the
        // CouldNotRefreshException thrown below.
        failure = std::current_exception();
    }
    if (failure) {
        Logger::Error(QStringLiteral("There was an Exception while trying to obtain a new Authentication."));
        Logger::Error(Common::System::ExceptionMessage(failure));
        throw CouldNotRefreshException(nullptr, failure, QStringLiteral(""));
    }
    // A null result is not treated as a failure: it is only logged, and the caller's resend then
    // goes out without an Authorization header.
    if (!renewed)
        Logger::Warning(QStringLiteral("The new Authentication was null."));
    co_return renewed;
}

bool RefreshingDelegatingHandler::IsSameSession(const AuthenticationPtr& current, const AuthenticationPtr& refreshed) noexcept
{
    // The same object, or the same tokens announced anew (as the restore of a stored user does).
    return current == refreshed
           || (current && refreshed && current->RefreshToken == refreshed->RefreshToken
               && current->AccessToken == refreshed->AccessToken);
}

bool RefreshingDelegatingHandler::IsAuthorized(const HttpResponse& response) noexcept
{
    // Only 401 counts as unauthorized; a 403 or a 500 gives true here.
    return response.StatusCode != 401;
}

bool RefreshingDelegatingHandler::IsUnauthorized(const HttpResponse& response) noexcept
{
    return response.StatusCode == 401;
}

} // namespace Lumivast::EntityModel::Synchronization::HttpTools

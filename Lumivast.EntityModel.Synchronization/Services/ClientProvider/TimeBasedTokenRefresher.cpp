/*
 * Turns the expiry of an authentication into a one-shot timer and starts the token handler's
 * refresh when it fires. UpdateTimer stops the old timer, then arms a new one or refreshes at
 * once. _mutex keeps the timer's state and _armedInterval in step, and it is released before a
 * refresh starts.
 */
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/TimeBasedTokenRefresher.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/DateTimeOffset.h"

#include <algorithm>
#include <cmath>

namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider {

using Common::System::ArgumentNullException;

// Members are initialised in the order of their declaration, so the handler, the provider and the
// mutex exist before the timer whose callback uses them.
TimeBasedTokenRefresher::TimeBasedTokenRefresher(HttpTools::RefreshingDelegatingHandlerPtr tokenHandler,
                                                 HttpTools::IRefreshingDelegatingDataProviderPtr dataProvider)
    : _tokenHandler(tokenHandler ? std::move(tokenHandler)
                                 : throw ArgumentNullException(QStringLiteral("tokenHandler")))
    , _dataProvider(dataProvider ? std::move(dataProvider)
                                 : throw ArgumentNullException(QStringLiteral("dataProvider")))
    , _refreshTimer(std::make_unique<Common::Threading::Timer>([this](const std::any&) { On_RefreshTimer_Elapsed(); }))
{
}

TimeBasedTokenRefresher::~TimeBasedTokenRefresher()
{
    // The timer waits for a running callback, which uses this object.
    _refreshTimer.reset();
}

void TimeBasedTokenRefresher::UpdateTimer(Models::Login::AuthenticationPtr authentication)
{
    {
        std::lock_guard guard(_mutex);
        // Stopped before the expiry is looked at, so a null authentication, as after a logout,
        // leaves no timer running.
        _refreshTimer->Change(-1, -1);
        _armedInterval.reset();
        if (!authentication)
            return;
        const Common::System::TimeSpan left =
            authentication->AccessTokenExpiryDate - Common::System::DateTimeOffset::UtcNow();
        const Common::System::TimeSpan margin = _dataProvider->TimeUntilExpirationIn();
        if (left > margin) {
            const double milliseconds = std::floor((left - margin).TotalMilliseconds());
            // With 3,600 s left and a margin of 60 s this arms 3,540,000 ms. A difference of 0.4
            // ms floors to 0 and is raised to 1, and the upper bound keeps the cast to int in
            // range.
            const qint64 interval = std::clamp<double>(milliseconds, 1.0, double(MaxInterval));
            _refreshTimer->Change(int(interval), -1);
            _armedInterval = interval;
            return;
        }
    }
    // Reached when the margin is all that is left or the token has already expired.
    RefreshAuthentication();
}

std::optional<qint64> TimeBasedTokenRefresher::ArmedInterval() const
{
    std::lock_guard guard(_mutex);
    return _armedInterval;
}

void TimeBasedTokenRefresher::On_RefreshTimer_Elapsed()
{
    {
        std::lock_guard guard(_mutex);
        _armedInterval.reset();
    }
    RefreshAuthentication();
}

void TimeBasedTokenRefresher::RefreshAuthentication()
{
    // A factory, so that a tick on the timer's thread starts the refresh on the application's.
    Common::Extensions::TaskExtensions::FireAndForget(
        [handler = _tokenHandler]() -> QCoro::Task<> { (void)co_await handler->RefreshTokenIfExpired({}); });
}

} // namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider

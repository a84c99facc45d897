#pragma once

#include "Lumivast.EntityModel.Synchronization/HttpTools/IRefreshingDelegatingDataProvider.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingHandler.h"

#include "Lumivast.Common/Threading/Timer.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider {

//! Refreshes the token shortly before it expires: each authentication arms a one-shot timer for
//! the moment when only the provider's margin is left (at most 2,147,483,647 ms ahead), and the
//! timer starts the token handler's refresh, which takes the same lock as a refresh after a 401.
//! UpdateTimer may be called from any thread; the timer fires on a thread of its own.
class TimeBasedTokenRefresher
{
public:
    //! The longest interval a timer takes, in milliseconds (about 24.8 days).
    static constexpr qint64 MaxInterval = 2147483647;

    //! Throws ArgumentNullException ("tokenHandler", "dataProvider").
    TimeBasedTokenRefresher(HttpTools::RefreshingDelegatingHandlerPtr tokenHandler,
                            HttpTools::IRefreshingDelegatingDataProviderPtr dataProvider);
    virtual ~TimeBasedTokenRefresher();
    TimeBasedTokenRefresher(const TimeBasedTokenRefresher&) = delete;
    TimeBasedTokenRefresher& operator=(const TimeBasedTokenRefresher&) = delete;

    //! Stops the timer; with an authentication, arms it for the expiry minus the margin, or
    //! refreshes at once when no more than the margin is left.
    void UpdateTimer(Models::Login::AuthenticationPtr authentication);
    //! The interval the timer was armed with last, in milliseconds; none while it is stopped.
    [[nodiscard]] std::optional<qint64> ArmedInterval() const;

protected:
    void On_RefreshTimer_Elapsed();
    //! Starts the handler's refresh (not forced) in the background; its failure is logged.
    void RefreshAuthentication();

private:
    const HttpTools::RefreshingDelegatingHandlerPtr _tokenHandler;
    const HttpTools::IRefreshingDelegatingDataProviderPtr _dataProvider;
    mutable std::mutex _mutex;
    std::optional<qint64> _armedInterval;
    std::unique_ptr<Common::Threading::Timer> _refreshTimer;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider

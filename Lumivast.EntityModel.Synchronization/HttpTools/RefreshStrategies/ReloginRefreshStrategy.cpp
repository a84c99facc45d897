/*
 * Passes each refresh on to the automatic refresher unchanged, after the constructor has made sure
 * that both collaborators are present.
 */
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/ReloginRefreshStrategy.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::EntityModel::Synchronization::HttpTools::RefreshStrategies {

using Common::System::ArgumentNullException;

// Each argument is tested and moved within its own initialiser, so when both are null the
// navigation service is the one reported.
ReloginRefreshStrategy::ReloginRefreshStrategy(std::shared_ptr<void> navigationService,
                                               std::shared_ptr<RefreshTokenRefreshStrategy> automaticRefresher)
    : _navigationService(navigationService ? std::move(navigationService)
                                           : throw ArgumentNullException(QStringLiteral("navigationService")))
    , _automaticRefresher(automaticRefresher
                              ? std::move(automaticRefresher)
                              : throw ArgumentNullException(QStringLiteral("automaticRefresher")))
{
}

QCoro::Task<Models::Login::AuthenticationPtr>
ReloginRefreshStrategy::Authenticate(QString url, Models::Login::AuthenticationPtr auth,
                                     std::stop_token cancellationToken)
{
    // No coroutine of its own: the refresher's task is returned as it is, so its result, null
    // included, and its exceptions pass through.
    return _automaticRefresher->Authenticate(std::move(url), std::move(auth), std::move(cancellationToken));
}

} // namespace Lumivast::EntityModel::Synchronization::HttpTools::RefreshStrategies

#pragma once

#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/RefreshTokenRefreshStrategy.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::HttpTools::RefreshStrategies {

//! A strategy meant to send the user back to the sign-in when a refresh fails; it refreshes with
//! its automatic refresher. The navigation service of the view layer is only held: the engine
//! knows nothing of the view layer, so it takes it as an opaque object.
class ReloginRefreshStrategy final : public IRefreshStrategy
{
public:
    //! Throws ArgumentNullException ("navigationService", "automaticRefresher").
    ReloginRefreshStrategy(std::shared_ptr<void> navigationService,
                           std::shared_ptr<RefreshTokenRefreshStrategy> automaticRefresher);

    //! The automatic refresher's result for the same arguments.
    [[nodiscard]] QCoro::Task<Models::Login::AuthenticationPtr>
    Authenticate(QString url, Models::Login::AuthenticationPtr auth, std::stop_token cancellationToken) override;

private:
    // Declared in the order the constructor checks its arguments.
    const std::shared_ptr<void> _navigationService;
    const std::shared_ptr<RefreshTokenRefreshStrategy> _automaticRefresher;
};

} // namespace Lumivast::EntityModel::Synchronization::HttpTools::RefreshStrategies

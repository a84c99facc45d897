#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Login/AuthenticationPtr.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <stop_token>

namespace Lumivast::EntityModel::Synchronization::HttpTools::RefreshStrategies {

//! Obtains a new authentication for one that has expired.
class IRefreshStrategy
{
public:
    virtual ~IRefreshStrategy() = default;

    //! The new authentication from the refresh address; none when the server gave none.
    [[nodiscard]] virtual QCoro::Task<Models::Login::AuthenticationPtr>
    Authenticate(QString url, Models::Login::AuthenticationPtr auth, std::stop_token cancellationToken) = 0;

protected:
    IRefreshStrategy() = default;
    IRefreshStrategy(const IRefreshStrategy&) = default;
    IRefreshStrategy& operator=(const IRefreshStrategy&) = default;
};

using IRefreshStrategyPtr = std::shared_ptr<IRefreshStrategy>;

} // namespace Lumivast::EntityModel::Synchronization::HttpTools::RefreshStrategies

#pragma once

#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/IRefreshStrategy.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/AuthenticationPtr.h"

#include "Lumivast.Common/HttpTools/IAsyncPolicy.h"
#include "Lumivast.Common/Net/Http/HttpRequest.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace Lumivast::EntityModel::Synchronization::HttpTools {

//! What the token handler works with: the current authentication (an immutable snapshot, replaced
//! as a whole), the refresh address and strategy, the resilience policy, the safety margin before
//! expiry and the action that receives every refreshed authentication.
class IRefreshingDelegatingDataProvider
{
public:
    using RefreshAction = std::function<void(Models::Login::AuthenticationPtr)>;

    virtual ~IRefreshingDelegatingDataProvider() = default;

    //! The stored authentication, possibly none.
    [[nodiscard]] virtual QCoro::Task<Models::Login::AuthenticationPtr> GetAuthentication() = 0;
    //! Stores the authentication; none is stored as well.
    virtual void SetAuthentication(Models::Login::AuthenticationPtr auth) = 0;
    [[nodiscard]] virtual Common::HttpTools::IAsyncPolicyPtr Policy() const = 0;
    //! Called with every refreshed authentication, also with none.
    [[nodiscard]] virtual RefreshAction OnRefresh() const = 0;
    //! Throws ArgumentNullException ("value") for an empty action.
    virtual void SetOnRefresh(RefreshAction value) = 0;
    //! The absolute refresh address.
    [[nodiscard]] virtual QCoro::Task<QString> GetRefreshUrl() = 0;
    [[nodiscard]] virtual RefreshStrategies::IRefreshStrategyPtr RefreshStrategy() const = 0;
    //! A token with no more than this left counts as expiring.
    [[nodiscard]] virtual Common::System::TimeSpan TimeUntilExpirationIn() const = 0;
    //! Puts the authentication's bearer token on the request, replacing any earlier one.
    virtual void Authenticate(Common::Net::Http::HttpRequest& request,
                              const Models::Login::Authentication& authentication) = 0;
    //! Whether the address is one of the server's sign-in or refresh endpoints: their 401 means
    //! refused credentials, never an expired token, so they take no part in the refresh.
    [[nodiscard]] virtual bool IsAuthenticationEndpoint(const QUrl& requestUri) const = 0;

protected:
    IRefreshingDelegatingDataProvider() = default;
    IRefreshingDelegatingDataProvider(const IRefreshingDelegatingDataProvider&) = default;
    IRefreshingDelegatingDataProvider& operator=(const IRefreshingDelegatingDataProvider&) = default;
};

using IRefreshingDelegatingDataProviderPtr = std::shared_ptr<IRefreshingDelegatingDataProvider>;

} // namespace Lumivast::EntityModel::Synchronization::HttpTools

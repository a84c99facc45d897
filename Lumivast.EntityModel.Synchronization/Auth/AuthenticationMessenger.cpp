/*
 * Keeps the token data provider and the user service in step, in both directions. OnNewAuth
 * carries an authentication to the provider; OnRefresh, installed in the provider as its refresh
 * action, carries a refreshed one to the provider and then to the user service.
 */
#include "Lumivast.EntityModel.Synchronization/Auth/AuthenticationMessenger.h"

#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingDataProvider.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::EntityModel::Synchronization::Auth {

using Common::System::ArgumentNullException;
using Models::Login::AuthenticationPtr;

AuthenticationMessenger::AuthenticationMessenger(HttpTools::IRefreshingDelegatingDataProviderPtr refreshingDataProvider,
                                                 Services::User::IUserServicePtr userService)
    : _refreshingDataProvider(refreshingDataProvider
                                  ? std::move(refreshingDataProvider)
                                  : throw ArgumentNullException(QStringLiteral("refreshingDataProvider")))
    , _userService(userService ? std::move(userService) : throw ArgumentNullException(QStringLiteral("userService")))
{
    // The action holds a bare this, which is why the destructor must replace it and the class
    // cannot be copied.
    _refreshingDataProvider->SetOnRefresh([this](AuthenticationPtr auth) { OnRefresh(auth); });
}

AuthenticationMessenger::~AuthenticationMessenger()
{
    // Puts a static function back, so a provider that outlives the messenger does not call into a
    // destroyed object.
    _refreshingDataProvider->SetOnRefresh(&HttpTools::RefreshingDelegatingDataProvider::OnRefreshedAuthentication);
}

void AuthenticationMessenger::OnNewAuth(const AuthenticationPtr& authentication)
{
    _refreshingDataProvider->SetAuthentication(authentication);
}

void AuthenticationMessenger::OnRefresh(const AuthenticationPtr& obj)
{
    // Set first, so the provider has the new tokens before the slower store begins.
    _refreshingDataProvider->SetAuthentication(obj);
    // Captures the service pointer instead of this, so the task does not depend on the messenger.
    Common::Extensions::TaskExtensions::FireAndForget(
        [userService = _userService, obj]() -> QCoro::Task<> { co_await userService->SetCurrentUser(obj); });
}

} // namespace Lumivast::EntityModel::Synchronization::Auth

#pragma once

#include "Lumivast.EntityModel.Synchronization/HttpTools/IRefreshingDelegatingDataProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

namespace Lumivast::EntityModel::Synchronization::Auth {

//! Connects the token handler's data provider with the user service: every authentication the
//! user service announces becomes the provider's (none included, so a sign-out takes the tokens
//! out of the shared client), and every refreshed one goes to the user service, which stores it.
//! Lives as long as the provider it serves; on destruction it takes its refresh action back.
class AuthenticationMessenger
{
public:
    //! Throws ArgumentNullException ("refreshingDataProvider", "userService").
    AuthenticationMessenger(HttpTools::IRefreshingDelegatingDataProviderPtr refreshingDataProvider,
                            Services::User::IUserServicePtr userService);
    virtual ~AuthenticationMessenger();
    AuthenticationMessenger(const AuthenticationMessenger&) = delete;
    AuthenticationMessenger& operator=(const AuthenticationMessenger&) = delete;

    //! The announced authentication becomes the provider's.
    void OnNewAuth(const Models::Login::AuthenticationPtr& authentication);
    //! Stores the refreshed authentication in the provider, then starts storing it in the user
    //! service without waiting for it.
    void OnRefresh(const Models::Login::AuthenticationPtr& obj);

private:
    const HttpTools::IRefreshingDelegatingDataProviderPtr _refreshingDataProvider;
    const Services::User::IUserServicePtr _userService;
};

} // namespace Lumivast::EntityModel::Synchronization::Auth

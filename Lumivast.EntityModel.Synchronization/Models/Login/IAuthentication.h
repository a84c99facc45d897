/*
 * Gives sign-in and refresh results one set of accessors, so callers can work with the user,
 * tokens and expiry without knowing the concrete record.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/IUser.h"

#include "Lumivast.Common/System/DateTimeOffset.h"

#include <QString>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Models::Login {

//! A sign-in or refresh result: the user (none in a refresh result), the tokens and the expiry.
class IAuthentication
{
public:
    virtual ~IAuthentication() = default;

    // May be null, so check the result before using it.
    [[nodiscard]] virtual std::shared_ptr<Database::User::IUser> GetUser() const = 0;
    // The parameter accepts the interface, but an implementation may insist on its own user type,
    // as Authentication does.
    virtual void SetUser(std::shared_ptr<Database::User::IUser> user) = 0;
    [[nodiscard]] virtual QString GetAccessToken() const = 0;
    virtual void SetAccessToken(QString accessToken) = 0;
    [[nodiscard]] virtual QString GetRefreshToken() const = 0;
    virtual void SetRefreshToken(QString refreshToken) = 0;
    [[nodiscard]] virtual Common::System::DateTimeOffset GetAccessTokenExpiryDate() const = 0;
    virtual void SetAccessTokenExpiryDate(Common::System::DateTimeOffset expiryDate) = 0;

protected:
    // Construction and copying are protected: derived records stay copyable, while an assignment
    // through two interface references does not compile.
    IAuthentication() = default;
    IAuthentication(const IAuthentication&) = default;
    IAuthentication& operator=(const IAuthentication&) = default;
};

} // namespace Lumivast::EntityModel::Synchronization::Models::Login

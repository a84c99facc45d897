/*
 * Holds the outcome of a sign-in or refresh and describes how it is read from JSON. The reader
 * fills the user and tokens through the key table; AfterRead then derives the expiry, because the
 * reply carries a duration and not a date. Code that knows just the interface reaches the same
 * fields through the overrides.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/IAuthentication.h"

#include "Lumivast.Common/Serializing/Json/JsonTraits.h"

#include <boost/describe.hpp>

#include <QJsonObject>
#include <QString>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Models::Login {

//! The JSON form of a sign-in or refresh reply: "user", "access_token", "refresh_token" and
//! "expires_in" (seconds from the moment the reply is read).
struct Authentication : public IAuthentication
{
    // Kept as the concrete type, since the JSON mapping needs a described struct; GetUser hands it
    // out as the interface. Null when the reply has no user.
    std::shared_ptr<Database::User::User> SpecificUser;
    QString AccessToken;
    QString RefreshToken;
    // An absolute time, already computed when the reply was read, so it does not depend on when it
    // is looked at.
    Common::System::DateTimeOffset AccessTokenExpiryDate;

    [[nodiscard]] std::shared_ptr<Database::User::IUser> GetUser() const override { return SpecificUser; }
    //! InvalidCastException for a user that is no `User`.
    void SetUser(std::shared_ptr<Database::User::IUser> user) override;
    [[nodiscard]] QString GetAccessToken() const override { return AccessToken; }
    void SetAccessToken(QString accessToken) override { AccessToken = std::move(accessToken); }
    [[nodiscard]] QString GetRefreshToken() const override { return RefreshToken; }
    void SetRefreshToken(QString refreshToken) override { RefreshToken = std::move(refreshToken); }
    [[nodiscard]] Common::System::DateTimeOffset GetAccessTokenExpiryDate() const override { return AccessTokenExpiryDate; }
    void SetAccessTokenExpiryDate(Common::System::DateTimeOffset expiryDate) override { AccessTokenExpiryDate = expiryDate; }
};
// The base list is empty: the interface has no data members to describe.
BOOST_DESCRIBE_STRUCT(Authentication, (), (SpecificUser, AccessToken, RefreshToken, AccessTokenExpiryDate))

} // namespace Lumivast::EntityModel::Synchronization::Models::Login

//! The expiry is read by ExpirationConverter from "expires_in" and never written.
template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Lumivast::EntityModel::Synchronization::Models::Login::Authentication>
{
    // The expiry is marked as ignored, so the generic mapping does not try to read a count of
    // seconds as a date.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "SpecificUser", .Key = "user"},
        {.Member = "AccessToken", .Key = "access_token"},
        {.Member = "RefreshToken", .Key = "refresh_token"},
        {.Member = "AccessTokenExpiryDate", .Key = "expires_in", .Ignore = true},
    };
    // Receives the whole JSON object, which gives it access to the ignored "expires_in".
    static void AfterRead(Lumivast::EntityModel::Synchronization::Models::Login::Authentication& record,
                          const QJsonObject& json);
};

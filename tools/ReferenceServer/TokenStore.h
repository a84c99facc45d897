#pragma once

#include "tools/ReferenceServer/UserAccount.h"

#include <QJsonObject>
#include <QString>

#include <chrono>
#include <map>
#include <optional>

namespace ReferenceServer {

//! The tokens a sign-in or refresh hands out.
struct TokenPair
{
    QString AccessToken;
    QString RefreshToken;
    //! Seconds the access token is accepted, as the reply's "expires_in" states it.
    qint64 ExpiresIn = 0;
};

//! Users, and the access and refresh tokens issued to them. Access tokens expire after the
//! lifetime; a refresh token is good for one refresh, which replaces it (rotation). Not
//! thread-safe: the server guards it.
class TokenStore
{
public:
    using Clock = std::chrono::steady_clock;

    explicit TokenStore(std::chrono::seconds lifetime) : _lifetime(lifetime) {}

    void SetLifetime(std::chrono::seconds lifetime) { _lifetime = lifetime; }
    [[nodiscard]] std::chrono::seconds Lifetime() const noexcept { return _lifetime; }

    //! Adds or replaces the user with that e-mail address (compared without regard to case);
    //! returns the completed "user" object.
    QJsonObject AddUser(UserAccount account, const QString& now);
    //! The user object for the credentials, or nothing when they are wrong.
    [[nodiscard]] std::optional<QJsonObject> CheckPassword(const QString& email, const QString& password) const;

    //! New tokens for a known user; nothing for an unknown e-mail address.
    std::optional<TokenPair> Issue(const QString& email);
    //! Takes a refresh token: new tokens when it is known and unused, nothing otherwise. The
    //! token given is used up either way.
    std::optional<TokenPair> Refresh(const QString& refreshToken);
    //! The e-mail address of the holder when the access token is known and not expired.
    [[nodiscard]] std::optional<QString> Holder(const QString& accessToken) const;
    //! Every access token issued so far counts as expired from now on.
    void ExpireAccessTokens();

private:
    struct AccessEntry
    {
        QString Email;
        Clock::time_point ExpiresAt;
    };
    struct RefreshEntry
    {
        QString Email;
        bool Used = false;
    };

    [[nodiscard]] static QString NewToken();

    std::chrono::seconds _lifetime;
    std::map<QString, UserAccount> _users;
    std::map<QString, AccessEntry> _access;
    std::map<QString, RefreshEntry> _refresh;
};

} // namespace ReferenceServer

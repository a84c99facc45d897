/*
 * Holds users, access tokens and refresh tokens in three maps and decides which credentials are
 * accepted. The lower-cased email is the user key, and both token maps store it, so a token leads
 * back to its user. Refresh uses up one token and lets Issue create the next pair; Holder resolves
 * an access token until it expires.
 */
#include "tools/ReferenceServer/TokenStore.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QUuid>

namespace ReferenceServer {

namespace {

void SetDefault(QJsonObject& object, const QString& key, const QJsonValue& value)
{
    // Fills only a missing key: an explicit null counts as present and stays.
    if (!object.contains(key))
        object.insert(key, value);
}

} // namespace

QJsonObject TokenStore::AddUser(UserAccount account, const QString& now)
{
    QJsonObject& user = account.User;
    if (user.value(QStringLiteral("Id")).toString().isEmpty())
        user.insert(QStringLiteral("Id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    SetDefault(user, QStringLiteral("version"), 1);
    SetDefault(user, QStringLiteral("created_at"), now);
    SetDefault(user, QStringLiteral("updated_at"), now);
    SetDefault(user, QStringLiteral("deleted_at"), QJsonValue::Null);
    SetDefault(user, QStringLiteral("name"), QString());
    SetDefault(user, QStringLiteral("email"), account.Email);
    SetDefault(user, QStringLiteral("roles"), QJsonArray());
    // Copied before the move below, because user refers into account.
    const QJsonObject completed = user;
    _users.insert_or_assign(account.Email.toLower(), std::move(account));
    return completed;
}

std::optional<QJsonObject> TokenStore::CheckPassword(const QString& email, const QString& password) const
{
    const auto it = _users.find(email.toLower());
    // An unknown email and a wrong password give the same empty result; only the email ignores
    // case.
    if (it == _users.end() || it->second.Password != password)
        return std::nullopt;
    return it->second.User;
}

std::optional<TokenPair> TokenStore::Issue(const QString& email)
{
    const QString key = email.toLower();
    if (!_users.contains(key))
        return std::nullopt;
    TokenPair pair{NewToken(), NewToken(), qint64(_lifetime.count())};
    // The expiry is fixed here, so a later change of _lifetime affects new tokens only.
    _access.insert_or_assign(pair.AccessToken, AccessEntry{key, Clock::now() + _lifetime});
    _refresh.insert_or_assign(pair.RefreshToken, RefreshEntry{key, false});
    return pair;
}

std::optional<TokenPair> TokenStore::Refresh(const QString& refreshToken)
{
    const auto it = _refresh.find(refreshToken);
    if (it == _refresh.end() || it->second.Used)
        return std::nullopt;
    // The used entry stays in the map, so presenting the token again is refused.
    it->second.Used = true;
    return Issue(it->second.Email);
}

std::optional<QString> TokenStore::Holder(const QString& accessToken) const
{
    const auto it = _access.find(accessToken);
    if (it == _access.end() || Clock::now() >= it->second.ExpiresAt)
        return std::nullopt;
    return it->second.Email;
}

void TokenStore::ExpireAccessTokens()
{
    const auto now = Clock::now();
    // The minimum keeps earlier expiries as they are. Holder compares with >=, so a token set to
    // now is already expired; refresh tokens remain usable.
    for (auto& [token, entry] : _access)
        entry.ExpiresAt = std::min(entry.ExpiresAt, now);
}

// Returns 64 hex characters: 8 words of 4 bytes, two digits per byte.
QString TokenStore::NewToken()
{
    // 32 random bytes from the system's generator, as hex: unguessable bearer tokens.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

} // namespace ReferenceServer

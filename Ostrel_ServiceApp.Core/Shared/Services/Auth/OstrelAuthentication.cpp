#include "Ostrel_ServiceApp.Core/Shared/Services/Auth/OstrelAuthentication.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/Auth/TickToDateTimeOffsetConverter.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Auth/UserConverter.h"

#include "Lumivast.Common/Serializing/Json/JsonConverter.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Services::Auth {

using Lumivast::Common::Serializing::Json::JsonConverter;
using Lumivast::Common::System::FormatException;

namespace {

// The value of the key, else of the first key that differs from it only in letter case.
std::optional<QJsonValue> ValueOf(const QJsonObject& json, const QString& key)
{
    const auto exact = json.constFind(key);
    if (exact != json.constEnd())
        return *exact;
    for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return std::nullopt;
}

QString TokenOf(const QJsonObject& json, const QString& key)
{
    const std::optional<QJsonValue> value = ValueOf(json, key);
    return value ? JsonConverter::FromJsonValue<QString>(*value) : QString();
}

} // namespace

OstrelAuthentication OstrelAuthentication::FromJson(const QJsonObject& json)
{
    OstrelAuthentication authentication;
    // A reply without a user would reach the user service as a token refresh and give the
    // tokens of this sign-in to whoever was signed in before: such a reply signs nobody in.
    const std::optional<QJsonValue> user = ValueOf(json, QStringLiteral("User"));
    if (!user || user->isNull())
        throw FormatException(QStringLiteral("The sign-in reply has no user."));
    authentication.SpecificUser = UserConverter::ReadJson(*user);
    authentication.AccessToken = TokenOf(json, QStringLiteral("access_token"));
    authentication.RefreshToken = TokenOf(json, QStringLiteral("refresh_token"));
    const std::optional<QJsonValue> expiresIn = ValueOf(json, QStringLiteral("expires_in"));
    // Null, like a missing key, leaves the earliest date.
    if (expiresIn && !expiresIn->isNull())
        authentication.AccessTokenExpiryDate = TickToDateTimeOffsetConverter::ReadJson(*expiresIn);
    return authentication;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Auth

QJsonValue Lumivast::Common::Serializing::Json::JsonValueConverter<
    Ostrel_ServiceApp::Core::Shared::Services::Auth::OstrelAuthentication>::Write(const Ostrel_ServiceApp::Core::Shared::Services::Auth::OstrelAuthentication&)
{
    throw Lumivast::Common::System::NotImplementedException();
}

void Lumivast::Common::Serializing::Json::JsonValueConverter<Ostrel_ServiceApp::Core::Shared::Services::Auth::OstrelAuthentication>::Read(
    const QJsonValue& json, Ostrel_ServiceApp::Core::Shared::Services::Auth::OstrelAuthentication& value)
{
    if (!json.isObject())
        throw Lumivast::Common::System::FormatException(QStringLiteral("The sign-in reply is no object."));
    value = Ostrel_ServiceApp::Core::Shared::Services::Auth::OstrelAuthentication::FromJson(json.toObject());
}

#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Login/Authentication.h"

#include "Lumivast.Common/Serializing/Json/JsonValueConverter.h"

#include <QJsonObject>
#include <QJsonValue>

namespace Ostrel_ServiceApp::Core::Shared::Services::Auth {

//! The reply of the application's sign-in request: the engine's sign-in result as the
//! application's server sends it. "User" is read by UserConverter, "access_token" and
//! "refresh_token" as they are, "expires_in" by TickToDateTimeOffsetConverter. A key that matches
//! none exactly is matched in other letter case ("user" fills the user). A missing token leaves
//! it null, a missing expiry leaves the earliest date. Being the engine's authentication, it goes
//! to the user service as it is.
struct OstrelAuthentication : public Lumivast::EntityModel::Synchronization::Models::Login::Authentication
{
    //! The reply read from its JSON object. FormatException for a value that is no object, a
    //! reply without a user, a user the converter refuses or a field of the wrong kind.
    [[nodiscard]] static OstrelAuthentication FromJson(const QJsonObject& json);
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Auth

//! The reply is read by hand, not member by member: two of its fields have converters of their
//! own. It is never written.
template <>
struct Lumivast::Common::Serializing::Json::JsonValueConverter<Ostrel_ServiceApp::Core::Shared::Services::Auth::OstrelAuthentication>
{
    //! Always NotImplementedException.
    [[noreturn]] static QJsonValue Write(const Ostrel_ServiceApp::Core::Shared::Services::Auth::OstrelAuthentication& value);
    static void Read(const QJsonValue& json, Ostrel_ServiceApp::Core::Shared::Services::Auth::OstrelAuthentication& value);
};

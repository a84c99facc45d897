/*
 * Converts the user object of a sign-in reply into the engine's user record in two steps: the JSON
 * is first read as an OstrelUser, then the fields the engine keeps are copied into a new User
 * owned by the caller.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Auth/UserConverter.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/Auth/OstrelUser.h"

#include "Lumivast.Common/Serializing/Json/JsonConverter.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Auth {

using Lumivast::EntityModel::Synchronization::Models::Database::User::User;

std::shared_ptr<User> UserConverter::ReadJson(const QJsonValue& value)
{
    if (!value.isObject())
        throw Lumivast::Common::System::FormatException(QStringLiteral("The user of the sign-in reply is no object."));
    // Reading into the intermediate type applies its key names and presence rules before a User
    // exists, so a read that throws leaves no half-filled record.
    const auto read = Lumivast::Common::Serializing::Json::JsonConverter::FromJson<OstrelUser>(value.toObject());
    auto user = std::make_shared<User>();
    // The copy is by hand: a field added to both types stays at its default in the result until it
    // gets a line here.
    user->Id = read.Id;
    user->Version = read.Version;
    user->CreatedAt = read.CreatedAt;
    user->UpdatedAt = read.UpdatedAt;
    user->DeletedAt = read.DeletedAt;
    user->SyncError = read.SyncError;
    user->Name = read.Name;
    user->Email = read.Email;
    user->Roles = read.Roles;
    return user;
}

void UserConverter::WriteJson()
{
    throw Lumivast::Common::System::NotImplementedException();
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Auth

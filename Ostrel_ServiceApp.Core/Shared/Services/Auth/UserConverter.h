#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"

#include <QJsonValue>

#include <memory>
#include <typeinfo>

namespace Ostrel_ServiceApp::Core::Shared::Services::Auth {

//! Reads the user of the sign-in reply: the server's user object (OstrelUser, with the
//! application's presence rules) becomes the engine's user record, which keeps id, version,
//! times, sync error, name, e-mail address and roles. The other fields of the server are read and
//! dropped; the record's SyncStatus stays empty. Reading only.
class UserConverter
{
public:
    UserConverter() = delete;

    [[nodiscard]] static constexpr bool CanRead() noexcept { return true; }
    [[nodiscard]] static constexpr bool CanWrite() noexcept { return false; }
    [[nodiscard]] static bool CanConvert(const std::type_info& objectType) noexcept
    {
        return objectType == typeid(Lumivast::EntityModel::Synchronization::Models::Database::User::IUser);
    }
    //! The engine's user of the object. FormatException for a value that is no object, a missing
    //! "Id", "version" or "deleted_at", a null "Id" or "version", or a field of the wrong kind.
    [[nodiscard]] static std::shared_ptr<Lumivast::EntityModel::Synchronization::Models::Database::User::User>
    ReadJson(const QJsonValue& value);
    //! Always NotImplementedException.
    [[noreturn]] static void WriteJson();
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Auth

#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserRole.h"

#include "Lumivast.Common/Serializing/Json/JsonTraits.h"

#include <boost/describe.hpp>

#include <QString>

#include <optional>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Services::Auth {

//! The user object of the sign-in reply, read with the presence rules of the application's
//! records ("Id" and "version" present with a value, "deleted_at" present). It is never stored:
//! UserConverter copies what the engine keeps into the engine's user record.
struct OstrelUser : public Sync::Models::OstrelEntity
{
    QString Name;
    QString Email;
    std::optional<std::vector<Lumivast::EntityModel::Synchronization::Models::Database::User::UserRole>> Roles;
    QString CustomerNr;
    bool IsHostedByCustomer = false;
    QString QSUser;
    QString SalesUser;
    QString Role;
};
BOOST_DESCRIBE_STRUCT(OstrelUser, (Sync::Models::OstrelEntity),
                      (Name, Email, Roles, CustomerNr, IsHostedByCustomer, QSUser, SalesUser, Role))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Auth

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Auth::OstrelUser>
{
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "CustomerNr", .Key = "customer_no"},
        {.Member = "IsHostedByCustomer", .Key = "hosted_by_customer"},
        {.Member = "QSUser", .Key = "qs_user"},
    };
};

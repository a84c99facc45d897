#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Login/ILoginIdentification.h"

#include "Lumivast.Common/Serializing/Json/JsonTraits.h"

#include <QString>

#include <boost/describe.hpp>

namespace Lumivast::EntityModel::Synchronization::Models::Login::detail {

// The wire forms of the two sign-in requests, written by the platform's JSON converter.

//! {"email", "password"}.
struct LoginBody
{
    QString UserName;
    QString Password;

    [[nodiscard]] static LoginBody From(const ILoginIdentification& identification)
    {
        return {identification.UserName(), identification.Password()};
    }
};
BOOST_DESCRIBE_STRUCT(LoginBody, (), (UserName, Password))

//! {"email", "password", "device_name"}, in this order.
struct DeviceLoginBody
{
    QString Email;
    QString Password;
    QString DeviceName;
};
BOOST_DESCRIBE_STRUCT(DeviceLoginBody, (), (Email, Password, DeviceName))

} // namespace Lumivast::EntityModel::Synchronization::Models::Login::detail

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<
    Lumivast::EntityModel::Synchronization::Models::Login::detail::LoginBody>
{
    static constexpr JsonMemberTraits Members[] = {{.Member = "UserName", .Key = "email"}};
};

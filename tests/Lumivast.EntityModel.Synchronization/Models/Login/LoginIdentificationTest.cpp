/*
 * Checks login credentials on their way into the request body and at the constructor that refuses
 * absent ones. The factory creates an identification, LoginBody takes email and password from it,
 * and DeviceLoginBody adds a device name. Null and empty strings are treated differently
 * throughout.
 */
#include "Lumivast.EntityModel.Synchronization/Models/Login/LoginIdentification.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/LoginIdentificationFactory.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/detail/LoginBodies.h"

#include "Lumivast.Common/Serializing/Json/JsonConverter.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Models::Login {

using Common::Serializing::Json::JsonConverter;

TEST(LoginIdentificationTest, TheBodyCarriesEmailAndPasswordOnly)
{
    // The extra device name is passed in but must not show up in the plain body. The empty
    // password is valid and is sent as "".
    const auto identification = LoginIdentificationFactory().Create(
        "tech@example.org", "", QVariantMap{{"device_name", "tablet"}});
    EXPECT_EQ(identification->UserName(), "tech@example.org");
    EXPECT_EQ(identification->Password(), "");
    EXPECT_EQ(JsonConverter::Serialize(detail::LoginBody::From(*identification)),
              R"({"email":"tech@example.org","password":""})");
    EXPECT_EQ(JsonConverter::Serialize(detail::DeviceLoginBody{"a@b", "pw", "tablet"}),
              R"({"email":"a@b","password":"pw","device_name":"tablet"})");
}

TEST(LoginIdentificationTest, AbsentCredentialsAreRejected)
{
    struct Case
    {
        QString UserName;
        QString Password;
        const char* Param;
    };
    // QString() is null, not merely empty, and each case leaves out one argument so that the
    // reported parameter name is unambiguous.
    const Case cases[] = {{QString(), "pw", "userName"}, {"a@b", QString(), "password"}};
    for (const Case& c : cases) {
        try {
            LoginIdentification(c.UserName, c.Password);
            // Reached only if the constructor accepted the null value.
            FAIL() << c.Param;
        } catch (const Common::System::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), c.Param);
        }
    }
}

} // namespace Lumivast::EntityModel::Synchronization::Models::Login

/*
 * Follows a sign-in from the server's JSON reply to the stored active user. The reply is read into
 * an Authentication with tokens, an expiry date and a user with roles; ToActiveUser makes a new
 * row from it, and ApplyToActiveUser later renews the tokens of an existing row. The other tests
 * cover the limits: which expiry values are accepted, how role names map to role types, and which
 * user objects an Authentication takes.
 */
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserExtensions.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserRoleExtension.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/Authentication.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/AuthenticationExtensions.h"

#include "Lumivast.Common/Serializing/Json/JsonConverter.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Models::Login {

using Common::Serializing::Json::JsonConverter;
using Common::System::DateTimeOffset;
using Database::User::UserRole;
using Database::User::UserRoleExtension;
using Database::User::UserRoleTypes;

namespace {

// The user is a complete synchronised row, with "deleted_at" present and null, which is what gives
// it the status "ok". The super_admin role comes first and a second role follows.
const QByteArray SignInReply = R"({
    "access_token": "a.b.c", "refresh_token": "r-1", "expires_in": 3600,
    "user": {"Id": "6f1c2c3e-0b7a-4d3e-9c1a-2b3c4d5e6f70", "version": 3, "created_at": "2024-05-01T10:00:00Z",
             "updated_at": "2024-05-01T10:00:00Z", "deleted_at": null, "name": "Ada", "email": "ada@example.org",
             "roles": [{"id": 1, "name": "super_admin", "guard_name": "api"}, {"id": 2, "name": "technician", "guard_name": "api"}]}
})";

} // namespace

TEST(AuthenticationTest, SignInReplyWithUserRolesAndExpiry)
{
    // The expiry is counted from the moment of reading, which the test cannot know exactly. Taking
    // the time before and after gives a lower and an upper bound for it.
    const auto before = DateTimeOffset::UtcNow();
    const auto auth = JsonConverter::Deserialize<Authentication>(SignInReply);
    const auto after = DateTimeOffset::UtcNow();

    EXPECT_EQ(auth.AccessToken, QStringLiteral("a.b.c"));
    EXPECT_EQ(auth.RefreshToken, QStringLiteral("r-1"));
    // One tick is 100 nanoseconds, so 3600 seconds are 36,000,000,000 ticks.
    constexpr std::int64_t hour = 3600LL * 10'000'000;
    EXPECT_GE(auth.AccessTokenExpiryDate.UtcTicks(), before.UtcTicks() + hour);
    EXPECT_LE(auth.AccessTokenExpiryDate.UtcTicks(), after.UtcTicks() + hour);

    // Guards the dereferences that follow; without a user or roles the test ends here.
    ASSERT_TRUE(auth.SpecificUser);
    EXPECT_EQ(auth.SpecificUser->Name, QStringLiteral("Ada"));
    EXPECT_EQ(auth.SpecificUser->SyncStatus, QStringLiteral("ok"));
    ASSERT_TRUE(auth.SpecificUser->Roles);
    ASSERT_EQ(auth.SpecificUser->Roles->size(), 2u);
    EXPECT_EQ((*auth.SpecificUser->Roles)[0].Role, QStringLiteral("super_admin"));
    EXPECT_EQ((*auth.SpecificUser->Roles)[1].GuardName, QStringLiteral("api"));
    EXPECT_TRUE(Database::User::UserExtensions::IsSuperAdmin(*auth.SpecificUser));

    const auto row = AuthenticationExtensions::ToActiveUser(auth);
    EXPECT_EQ(row->UserId, auth.SpecificUser->Id);
    EXPECT_EQ(row->Token, QStringLiteral("a.b.c"));
    EXPECT_EQ(row->ValidUntil, auth.AccessTokenExpiryDate);
    // The conversion copies the clear token only; protecting it is left to a later step.
    EXPECT_TRUE(row->ProtectedToken.isNull());

    // A refresh result: tokens only; the row keeps its user.
    Authentication refresh;
    refresh.AccessToken = QStringLiteral("new");
    refresh.RefreshToken = QStringLiteral("r-2");
    // The refresh has no user, and applying it must not wipe the user id that the row already has.
    AuthenticationExtensions::ApplyToActiveUser(refresh, *row);
    EXPECT_EQ(row->UserId, auth.SpecificUser->Id);
    EXPECT_EQ(row->RefreshToken, QStringLiteral("r-2"));
    // A new row needs a user id, so the same refresh result that can update a row cannot create
    // one.
    EXPECT_THROW((void)AuthenticationExtensions::ToActiveUser(refresh), Common::System::ArgumentException);
}

TEST(AuthenticationTest, ExpiryMustBeAWholeNumberOfSeconds)
{
    // A string, a fraction and an explicit null are rejected alike.
    for (const char* reply : {R"({"expires_in": "3600"})", R"({"expires_in": 1.5})", R"({"expires_in": null})"})
        EXPECT_THROW((void)JsonConverter::Deserialize<Authentication>(reply), Common::System::FormatException) << reply;
    // A missing key is fine, unlike a null one: a reply may leave the expiry out.
    EXPECT_NO_THROW((void)JsonConverter::Deserialize<Authentication>(R"({"access_token": "x"})"));
}

TEST(AuthenticationTest, RolesAreComparedExactly)
{
    // "Super_admin" differs by one capital letter and falls back to AppUser, as does an empty
    // name. An unknown spelling thus ends with the ordinary role and never with an admin one.
    const std::pair<const char*, UserRoleTypes> cases[] = {
        {"super_admin", UserRoleTypes::SuperAdmin}, {"backend_admin", UserRoleTypes::BackendAdmin},
        {"Super_admin", UserRoleTypes::AppUser},    {"", UserRoleTypes::AppUser},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(UserRoleExtension::GetRole(UserRole{1, QString::fromLatin1(name), {}}), expected) << name;
    EXPECT_EQ(UserRoleExtension::GetRole(UserRole{}), UserRoleTypes::AppUser);

    Database::User::User user;
    // No role list and an empty role list both mean no super admin, and neither may be
    // dereferenced blindly.
    EXPECT_FALSE(Database::User::UserExtensions::IsSuperAdmin(user));
    user.Roles.emplace();
    EXPECT_FALSE(Database::User::UserExtensions::IsSuperAdmin(user));

    // Implements the user interface with empty bodies; it matters only that it is not the User
    // record.
    struct OtherUser : Database::User::IUser
    {
        QString GetName() const override { return {}; }
        void SetName(QString) override {}
        QString GetEmail() const override { return {}; }
        void SetEmail(QString) override {}
        std::optional<std::vector<UserRole>> GetRoles() const override { return {}; }
        void SetRoles(std::optional<std::vector<UserRole>>) override {}
    };
    Authentication auth;
    // The setter accepts the interface type but insists on the concrete record, so another
    // implementation fails at once and is not dropped silently.
    EXPECT_THROW(auth.SetUser(std::make_shared<OtherUser>()), Common::System::InvalidCastException);
}

} // namespace Lumivast::EntityModel::Synchronization::Models::Login

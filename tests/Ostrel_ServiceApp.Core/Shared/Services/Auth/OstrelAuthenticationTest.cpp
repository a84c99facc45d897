/*
 * Tests how the server's sign-in reply becomes an OstrelAuthentication object. UserConverter reads
 * the user and TickToDateTimeOffsetConverter turns a number of seconds into an expiry date; both
 * are first tested alone, then through the JSON serializer on a whole reply. ServerUser and Reply
 * build complete valid input, and each test removes or replaces single keys to see which ones
 * matter. Input that breaks a rule must end in a FormatException, and writing is not supported at
 * all.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Auth/OstrelAuthentication.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Auth/TickToDateTimeOffsetConverter.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Auth/UserConverter.h"

#include "Lumivast.Common/Net/Http/JsonSerializer.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Shared::Services::Auth;
using Lumivast::Common::System::DateTimeOffset;
using Lumivast::Common::System::FormatException;
using Lumivast::Common::System::TimeSpan;

namespace {

// Used both in the JSON and in the expected values, so the two cannot drift apart.
const QString UserId = QStringLiteral("5b0f5e0c-3f86-4c63-9a7e-2f1d1d0b7a11");

// A user object as the server sends it, with every field the application knows of.
QJsonObject ServerUser()
{
    return QJsonObject{
        {QStringLiteral("Id"), UserId},
        {QStringLiteral("version"), 7},
        {QStringLiteral("created_at"), QStringLiteral("2024-03-01T08:00:00Z")},
        {QStringLiteral("updated_at"), QStringLiteral("2024-03-02T09:30:00Z")},
        {QStringLiteral("deleted_at"), QJsonValue::Null},
        {QStringLiteral("name"), QStringLiteral("Erika Muster")},
        {QStringLiteral("email"), QStringLiteral("erika@ostrel.invalid")},
        {QStringLiteral("roles"), QJsonArray{QJsonObject{{QStringLiteral("id"), 3},
                                                         {QStringLiteral("name"), QStringLiteral("service_technician")},
                                                         {QStringLiteral("guard_name"), QStringLiteral("api")}}}},
        {QStringLiteral("customer_no"), QStringLiteral("K-1001")},
        {QStringLiteral("hosted_by_customer"), true},
        {QStringLiteral("qs_user"), QStringLiteral("qs")},
        {QStringLiteral("sales_user"), QStringLiteral("sales")},
        {QStringLiteral("role"), QStringLiteral("technician")},
    };
}

// Passing null keeps the "User" key with a null value; a reply without the key has to be made by
// removing it afterwards.
QJsonObject Reply(const QJsonValue& user = ServerUser())
{
    return QJsonObject{{QStringLiteral("access_token"), QStringLiteral("access-1")},
                       {QStringLiteral("refresh_token"), QStringLiteral("refresh-1")},
                       {QStringLiteral("token_type"), QStringLiteral("bearer")},
                       {QStringLiteral("expires_in"), 3600},
                       {QStringLiteral("User"), user}};
}

// The reply as the JSON client reads it from the wire.
std::shared_ptr<OstrelAuthentication> ReadReply(const QJsonObject& reply)
{
    // The object is written to text and parsed again, so key matching and the converters run as
    // they would on a real reply.
    return Lumivast::Common::Net::Http::JsonSerializer::CreateDefault()->Deserialize<std::shared_ptr<OstrelAuthentication>>(
        QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

} // namespace

TEST(UserConverterTest, CopiesWhatTheEngineKeepsAndDropsTheRest)
{
    const auto user = UserConverter::ReadJson(ServerUser());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->Id, QUuid(UserId));
    EXPECT_EQ(user->Version, 7);
    // Converting to UTC before formatting makes the result independent of the time zone of the
    // machine running the test.
    EXPECT_EQ(user->CreatedAt.ToUniversalTime().ToString(QStringLiteral("yyyy-MM-dd HH:mm")), QStringLiteral("2024-03-01 08:00"));
    EXPECT_EQ(user->UpdatedAt.ToUniversalTime().ToString(QStringLiteral("yyyy-MM-dd HH:mm")), QStringLiteral("2024-03-02 09:30"));
    // A null in the JSON becomes an empty optional, although the key itself has to be there.
    EXPECT_FALSE(user->DeletedAt.has_value());
    EXPECT_EQ(user->Name, QStringLiteral("Erika Muster"));
    EXPECT_EQ(user->Email, QStringLiteral("erika@ostrel.invalid"));
    ASSERT_TRUE(user->Roles.has_value());
    ASSERT_EQ(user->Roles->size(), 1u);
    EXPECT_EQ(user->Roles->front().Id, 3);
    // The role's "name" in the JSON ends up in the member Role.
    EXPECT_EQ(user->Roles->front().Role, QStringLiteral("service_technician"));
    EXPECT_EQ(user->Roles->front().GuardName, QStringLiteral("api"));
    // The server's object has no such field, so it stays empty.
    EXPECT_TRUE(user->SyncStatus.isEmpty());
    EXPECT_TRUE(UserConverter::CanConvert(typeid(Lumivast::EntityModel::Synchronization::Models::Database::User::IUser)));
    // The converter only reads: it says so here, and a direct attempt to write throws.
    EXPECT_FALSE(UserConverter::CanWrite());
    EXPECT_THROW(UserConverter::WriteJson(), Lumivast::Common::System::NotImplementedException);
}

TEST(UserConverterTest, TheApplicationsPresenceRulesDecideWhetherTheUserCanBeRead)
{
    struct Case
    {
        const char* Name;
        const char* Key;
        QJsonValue Value; // Undefined removes the key
        bool Readable;
    };
    // Presence and null are separate rules. "deleted_at" may be null but not missing, while
    // "created_at" may be missing but not null; "Id" and "version" may be neither.
    const Case cases[] = {
        {"no Id", "Id", QJsonValue::Undefined, false},
        {"null Id", "Id", QJsonValue::Null, false},
        {"no version", "version", QJsonValue::Undefined, false},
        {"null version", "version", QJsonValue::Null, false},
        {"no deleted_at", "deleted_at", QJsonValue::Undefined, false},
        {"a deletion time", "deleted_at", QStringLiteral("2024-04-01T00:00:00Z"), true},
        {"no created_at", "created_at", QJsonValue::Undefined, true},
        {"null created_at", "created_at", QJsonValue::Null, false},
        {"no roles", "roles", QJsonValue::Undefined, true},
        {"no customer number", "customer_no", QJsonValue::Undefined, true},
        {"roles of the wrong kind", "roles", QStringLiteral("admin"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case changes one key of a fresh, valid user, so the outcome depends on that key
        // alone.
        QJsonObject user = ServerUser();
        if (c.Value.isUndefined())
            user.remove(QLatin1String(c.Key));
        else
            user.insert(QLatin1String(c.Key), c.Value);
        if (c.Readable)
            EXPECT_NO_THROW((void)UserConverter::ReadJson(user));
        else
            EXPECT_THROW((void)UserConverter::ReadJson(user), FormatException);
    }
    // The user has to be an object; even an empty array is refused.
    EXPECT_THROW((void)UserConverter::ReadJson(QJsonArray{}), FormatException);
}

TEST(TickToDateTimeOffsetConverterTest, AddsTheSecondsToTheLocalTimeWithItsOffset)
{
    const TimeSpan offset = DateTimeOffset::Now().Offset();
    // The moment is passed in, so the result is exact: 10:00 plus 3600 seconds is 11:00.
    // EqualsExact compares the offset too, which a plain comparison of moments would ignore.
    const DateTimeOffset tenOClock(2025, 6, 2, 10, 0, 0, offset);
    const DateTimeOffset expiry = TickToDateTimeOffsetConverter::ReadJson(QJsonValue(3600), tenOClock);
    EXPECT_TRUE(expiry.EqualsExact(DateTimeOffset(2025, 6, 2, 11, 0, 0, offset)));

    // Without a given moment: the local clock at the time of reading.
    const DateTimeOffset before = DateTimeOffset::Now();
    const DateTimeOffset read = TickToDateTimeOffsetConverter::ReadJson(QJsonValue(60));
    const DateTimeOffset after = DateTimeOffset::Now();
    EXPECT_GE(read, before.AddSeconds(60));
    EXPECT_LE(read, after.AddSeconds(60));
    EXPECT_EQ(read.Offset(), DateTimeOffset::Now().Offset());
}

TEST(TickToDateTimeOffsetConverterTest, OnlyA32BitWholeNumberOfSecondsIsAnExpiry)
{
    const DateTimeOffset now(2025, 6, 2, 10, 0, 0, TimeSpan::Zero);
    // The two large numbers are each one step outside the range of a signed 32-bit integer, which
    // ends at 2147483647 and -2147483648. The text "3600" is refused even though it holds a
    // number.
    const std::pair<const char*, QJsonValue> refused[] = {
        {"a fraction", 1.5},
        {"a text", QStringLiteral("3600")},
        {"above the 32-bit range", 2147483648.0},
        {"below the 32-bit range", -2147483649.0},
        {"a flag", true},
        {"an object", QJsonObject{}},
    };
    for (const auto& [name, value] : refused) {
        SCOPED_TRACE(name);
        EXPECT_THROW((void)TickToDateTimeOffsetConverter::ReadJson(value, now), FormatException);
    }
    // The largest accepted value is still added in full, about 68 years, without overflow.
    EXPECT_EQ(TickToDateTimeOffsetConverter::ReadJson(QJsonValue(2147483647.0), now), now.AddSeconds(2147483647.0));
    // Zero is a valid number of seconds and gives the starting moment itself.
    EXPECT_EQ(TickToDateTimeOffsetConverter::ReadJson(QJsonValue(0), now), now);
    EXPECT_TRUE(TickToDateTimeOffsetConverter::CanConvert(typeid(DateTimeOffset)));
    EXPECT_THROW(TickToDateTimeOffsetConverter::WriteJson(), Lumivast::Common::System::NotImplementedException);
}

TEST(OstrelAuthenticationTest, ReadsTheReplyWithItsConvertersAndKeysInAnyLetterCase)
{
    // Taken before reading, so the expiry can be checked against a lower and an upper bound
    // without knowing the exact moment of the reading.
    const DateTimeOffset before = DateTimeOffset::Now();
    const auto authentication = ReadReply(Reply());
    ASSERT_TRUE(authentication);
    EXPECT_EQ(authentication->AccessToken, QStringLiteral("access-1"));
    EXPECT_EQ(authentication->RefreshToken, QStringLiteral("refresh-1"));
    EXPECT_GE(authentication->AccessTokenExpiryDate, before.AddSeconds(3600));
    EXPECT_LE(authentication->AccessTokenExpiryDate, DateTimeOffset::Now().AddSeconds(3600));
    ASSERT_TRUE(authentication->GetUser());
    // The user is reachable as SpecificUser and through GetUser; both ways are checked.
    EXPECT_EQ(authentication->SpecificUser->Id, QUuid(UserId));
    EXPECT_EQ(authentication->GetUser()->GetEmail(), QStringLiteral("erika@ostrel.invalid"));

    // The server's "user", and keys in other letter case.
    QJsonObject lower = Reply();
    // Keys of a QJsonObject are case-sensitive, so the old key must be removed or the reply would
    // hold both spellings.
    lower.remove(QStringLiteral("User"));
    lower.insert(QStringLiteral("user"), ServerUser());
    lower.remove(QStringLiteral("access_token"));
    lower.insert(QStringLiteral("Access_Token"), QStringLiteral("access-2"));
    const auto read = ReadReply(lower);
    EXPECT_EQ(read->SpecificUser->Id, QUuid(UserId));
    EXPECT_EQ(read->AccessToken, QStringLiteral("access-2"));

    // Without an expiry (or with null) the earliest date; without tokens none.
    for (const QJsonValue& expiry : {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null)}) {
        QJsonObject reply = Reply();
        reply.remove(QStringLiteral("refresh_token"));
        if (expiry.isUndefined())
            reply.remove(QStringLiteral("expires_in"));
        else
            reply.insert(QStringLiteral("expires_in"), expiry);
        const auto noExpiry = ReadReply(reply);
        EXPECT_EQ(noExpiry->AccessTokenExpiryDate, DateTimeOffset::MinValue);
        // A missing token gives a null string, which is stricter than an empty one: isNull is
        // false for an empty string that was set.
        EXPECT_TRUE(noExpiry->RefreshToken.isNull());
    }
}

TEST(OstrelAuthenticationTest, AReplyThatSignsNobodyInCannotBeRead)
{
    // Every reply here is valid except for one point, so the exception can be traced to that
    // point.
    QJsonObject noUser = Reply();
    noUser.remove(QStringLiteral("User"));
    QJsonObject noDeletion = ServerUser();
    noDeletion.remove(QStringLiteral("deleted_at"));
    QJsonObject badExpiry = Reply();
    // A fraction is an error, unlike a missing or null expiry, which falls back to the earliest
    // date.
    badExpiry.insert(QStringLiteral("expires_in"), 1.25);
    const std::pair<const char*, QJsonObject> cases[] = {
        {"no user", noUser},
        {"a null user", Reply(QJsonValue::Null)},
        {"a user without deleted_at", Reply(noDeletion)},
        {"an expiry that is no whole number", badExpiry},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        // A problem inside the nested user or the expiry fails the whole reply; no partly filled
        // object is returned.
        EXPECT_THROW((void)ReadReply(reply), FormatException);
    }
    // Like its converters, the authentication object can be read from JSON but not written to it.
    EXPECT_THROW((void)Lumivast::Common::Serializing::Json::JsonConverter::ToJsonValue(OstrelAuthentication{}),
                 Lumivast::Common::System::NotImplementedException);
}

/*
 * Drives sign-in, token refresh and the bearer check of the reference server over HTTP on the
 * loopback address. The fixture supplies the running server and a client that already holds a
 * valid token; tests that need a caller without one open a second client on the same port. Replies
 * are judged by status and JSON, while counters and the request log are read straight from the
 * server object. Tokens are aged by calls on that object, so no test waits for a lifetime to run
 * out.
 */
#include "tests/tools/ReferenceServer/ServerFixture.h"

namespace ReferenceServer::Testing {
namespace {

using AuthTest = ServerFixture;

// The result is false when no reply arrived, and `->` may be used only on one that holds a reply.
// Tests that read several parts of a reply therefore assert it first.
httplib::Result PostJson(httplib::Client& client, const char* path, const QJsonObject& body)
{
    return client.Post(path, QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

TEST_F(AuthTest, SignInAnswersTokensAndACompleteUser)
{
    httplib::Client fresh("127.0.0.1", server->Port());
    const auto result = PostJson(fresh, "/api/auth/login",
        {{QStringLiteral("email"), QStringLiteral("Technician@Example.com")}, {QStringLiteral("password"), TestPassword}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    const QJsonObject reply = Json(result);
    EXPECT_FALSE(reply.value(QStringLiteral("access_token")).toString().isEmpty());
    EXPECT_FALSE(reply.value(QStringLiteral("refresh_token")).toString().isEmpty());
    // toVariant keeps the JSON type: an integer becomes LongLong, while a quoted "3600" would
    // become a QString and fail here.
    EXPECT_EQ(reply.value(QStringLiteral("expires_in")).toVariant().typeId(), QMetaType::LongLong);
    EXPECT_EQ(reply.value(QStringLiteral("expires_in")).toInteger(), 3600);
    const QJsonObject user = reply.value(QStringLiteral("user")).toObject();
    // 36 characters are 32 hexadecimal digits and four hyphens, so an id in braces (38) fails.
    EXPECT_EQ(user.value(QStringLiteral("Id")).toString().size(), 36);
    EXPECT_EQ(user.value(QStringLiteral("version")).toInteger(), 1);
    // The key must be there and hold null. A missing key reads as undefined, for which isNull is
    // false.
    EXPECT_TRUE(user.contains(QStringLiteral("deleted_at")));
    EXPECT_TRUE(user.value(QStringLiteral("deleted_at")).isNull());
    EXPECT_EQ(user.value(QStringLiteral("name")).toString(), QStringLiteral("Tess"));
    EXPECT_EQ(user.value(QStringLiteral("email")).toString(), TestEmail);
    EXPECT_TRUE(user.value(QStringLiteral("roles")).isArray());
    EXPECT_EQ(server->LoginCount(), 1);

    // The token of the sign-in opens the entity routes.
    fresh.set_bearer_token_auth(reply.value(QStringLiteral("access_token")).toString().toStdString());
    EXPECT_EQ(fresh.Get("/api/product-data/sync")->status, 200);
}

TEST_F(AuthTest, SignInFailuresCarryNoSecrets)
{
    httplib::Client fresh("127.0.0.1", server->Port());
    const auto wrong = PostJson(fresh, "/api/auth/login",
        {{QStringLiteral("email"), TestEmail}, {QStringLiteral("password"), QStringLiteral("guess")}});
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 401);
    EXPECT_EQ(wrong->body.find("guess"), std::string::npos);
    EXPECT_EQ(wrong->body.find(TestPassword.toStdString()), std::string::npos);

    // An unknown address gets the same 401 as a wrong password, so the status does not tell which
    // of the two was wrong.
    const auto unknown = PostJson(fresh, "/api/auth/login",
        {{QStringLiteral("email"), QStringLiteral("nobody@example.com")}, {QStringLiteral("password"), TestPassword}});
    EXPECT_EQ(unknown->status, 401);
    // A body that is not JSON and one without a password are malformed requests, answered 422
    // rather than the 401 of wrong credentials.
    EXPECT_EQ(fresh.Post("/api/auth/login", "not json", "application/json")->status, 422);
    EXPECT_EQ(PostJson(fresh, "/api/auth/login", {{QStringLiteral("email"), TestEmail}})->status, 422);
}

TEST_F(AuthTest, EntityAndBlobRoutesRefuseMissingUnknownAndExpiredTokens)
{
    httplib::Client anonymous("127.0.0.1", server->Port());
    EXPECT_EQ(anonymous.Get("/api/product-data/sync")->status, 401);
    EXPECT_EQ(anonymous.Get("/api/blobs/raw/" + Guid(1).toStdString())->status, 401);
    anonymous.set_bearer_token_auth("made-up");
    EXPECT_EQ(anonymous.Get("/api/product-data/snapshot")->status, 401);

    // The 200 before the expiry shows that the same token was good, so the 401 after it comes from
    // the expiry alone.
    EXPECT_EQ(client->Get("/api/product-data/sync")->status, 200);
    server->ExpireAccessTokens();
    const auto expired = client->Get("/api/product-data/sync");
    EXPECT_EQ(expired->status, 401);
    EXPECT_EQ(expired->body.find(token.toStdString()), std::string::npos);

    // A token issued with no lifetime left is expired at once.
    server->SetAccessTokenLifetime(std::chrono::seconds(0));
    // The lifetime is set before this call because the client needs a token issued under it; its
    // earlier token has already expired.
    client->set_bearer_token_auth(server->IssueTokens(TestEmail).AccessToken.toStdString());
    EXPECT_EQ(client->Get("/api/product-data/sync")->status, 401);

    // The reachability probe and the sign-in need no token.
    EXPECT_EQ(anonymous.Get("/")->status, 200);
}

TEST_F(AuthTest, RefreshRotatesTheRefreshTokenAndRefusesAReusedOne)
{
    // Expiring the access tokens before the refresh shows that the refresh token outlives them.
    const TokenPair first = server->IssueTokens(TestEmail);
    server->ExpireAccessTokens();

    httplib::Client refresher("127.0.0.1", server->Port());
    const auto refreshed = PostJson(refresher, "/api/auth/refresh", {{QStringLiteral("refresh_token"), first.RefreshToken}});
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(refreshed->status, 200);
    const QJsonObject reply = Json(refreshed);
    EXPECT_FALSE(reply.contains(QStringLiteral("user")));
    EXPECT_EQ(reply.value(QStringLiteral("expires_in")).toInteger(), 3600);
    const QString second = reply.value(QStringLiteral("refresh_token")).toString();
    EXPECT_FALSE(second.isEmpty());
    EXPECT_NE(second, first.RefreshToken);
    EXPECT_NE(reply.value(QStringLiteral("access_token")).toString(), first.AccessToken);

    client->set_bearer_token_auth(reply.value(QStringLiteral("access_token")).toString().toStdString());
    EXPECT_EQ(client->Get("/api/product-data/sync")->status, 200);

    // The first refresh token was spent by its single use. Presenting it again is refused but does
    // not revoke its successor, which still works two lines below.
    EXPECT_EQ(PostJson(refresher, "/api/auth/refresh", {{QStringLiteral("refresh_token"), first.RefreshToken}})->status, 401);
    EXPECT_EQ(PostJson(refresher, "/api/auth/refresh", {{QStringLiteral("refresh_token"), QStringLiteral("unknown")}})->status, 401);
    EXPECT_EQ(PostJson(refresher, "/api/auth/refresh", {{QStringLiteral("refresh_token"), second}})->status, 200);
    // Refused attempts count too: the first refresh, the reused token, the unknown one and the
    // second token make 4.
    EXPECT_EQ(server->RefreshCount(), 4);
}

TEST_F(AuthTest, RefreshPathWithADoubledSlashIsTheSameRoute)
{
    const TokenPair tokens = server->IssueTokens(TestEmail);
    httplib::Client refresher("127.0.0.1", server->Port());
    EXPECT_EQ(PostJson(refresher, "//api/auth/refresh", {{QStringLiteral("refresh_token"), tokens.RefreshToken}})->status, 200);
    // The log is searched by the path with single slashes, yet the entry found keeps the path as
    // it was sent.
    const auto refreshes = server->RequestLog(QStringLiteral("/api/auth/refresh"));
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes.front().Path, QStringLiteral("//api/auth/refresh"));
}

} // namespace
} // namespace ReferenceServer::Testing

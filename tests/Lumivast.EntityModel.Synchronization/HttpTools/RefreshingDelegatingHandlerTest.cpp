/*
 * Checks what an HTTP client chain does when the server refuses its access token. In the usual
 * path a request goes out with the stored token, a 401 leads to a refresh through the strategy,
 * the refresh action stores the new authentication, and the request is sent a second time. One
 * group of tests runs against the reference server with tokens that it issued; the other uses a
 * small scripted server with predictable tokens, so exact values such as access-2 can be asserted.
 * A test that needs an authentication stores it before sending, then judges the outcome by the
 * server's request log and its refresh counter, not by the reply alone.
 */
#include "tests/Lumivast.EntityModel.Synchronization/HttpTools/ReferenceServerChain.h"

#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/ReloginRefreshStrategy.h"

#include "Lumivast.Common/HttpTools/CouldNotRefreshException.h"
#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::HttpTools {

using Common::HttpTools::CouldNotRefreshException;
using Common::Net::Http::HttpResponsePtr;
using Common::System::TimeSpan;
using Lumivast::Testing::LogCapture;
using Lumivast::Testing::WaitFor;
using Synchronization::Testing::TokenChain;
using Synchronization::Testing::TokenServer;

namespace {

// Client and path are taken by value because a coroutine keeps its parameters in its frame;
// references could dangle once it suspends.
QCoro::Task<std::pair<HttpResponsePtr, HttpResponsePtr>> TwoAtOnce(Common::Net::Http::HttpClientPtr client,
                                                                    QString path)
{
    // A QCoro task starts running as soon as it is called, so both requests are under way before
    // either is awaited. Awaiting the first before creating the second would send them one after
    // the other, and the two 401s would never overlap.
    QCoro::Task<HttpResponsePtr> first = client->GetAsync(path);
    QCoro::Task<HttpResponsePtr> second = client->GetAsync(path);
    HttpResponsePtr a = co_await std::move(first);
    HttpResponsePtr b = co_await std::move(second);
    co_return std::make_pair(a, b);
}


} // namespace

// Against the reference server: short-lived tokens, rotation of the refresh token, 401s.
class TokenRefreshTest : public Synchronization::Testing::ReferenceServerChain
{
protected:
    // Written without a leading slash, because RequestsTo compares it with the relative path of
    // the logged requests.
    const QString Sync = Moulds + "/sync";
};

// Requests carry the stored token as it is; no refresh happens before the server refuses it.
TEST_F(TokenRefreshTest, AValidTokenIsSentWithoutARefresh)
{
    SignIn();
    // The token is read back from the provider, so the header is compared with what the chain
    // holds at the time of the request.
    const auto token = WaitFor(Chain->DataProvider->GetAuthentication())->AccessToken;
    const HttpResponsePtr response = WaitFor(Chain->Provider->HttpClient()->GetAsync(Sync));
    EXPECT_EQ(response->StatusCode, 200);
    EXPECT_EQ(Server->RefreshCount(), 0);
    EXPECT_EQ(RequestsTo(Sync).at(0).Header("Authorization"), "Bearer " + token);
}

// Two requests that meet a 401 at once lead to one refresh and two resends with the new token.
TEST_F(TokenRefreshTest, ConcurrentUnauthorizedRepliesLeadToOneRefresh)
{
    SignIn();
    // Only the server's view changes. The chain still holds the old token, so both requests go out
    // with it and are refused.
    Server->ExpireAccessTokens();
    // Holding the refresh open gives the second 401 time to arrive while the first refresh is
    // still running. Without the delay the refresh could be over before the second request is
    // refused, and the test would no longer exercise waiting for a refresh in progress.
    ReferenceServer::FaultRule slowRefresh;
    slowRefresh.Kind = ReferenceServer::FaultKind::Delay;
    slowRefresh.Path = "api/auth/refresh";
    slowRefresh.Delay = std::chrono::milliseconds(200);
    Server->Faults().Add(slowRefresh);

    const auto [first, second] = WaitFor(TwoAtOnce(Chain->Provider->HttpClient(), Sync));
    EXPECT_EQ(first->StatusCode, 200);
    EXPECT_EQ(second->StatusCode, 200);
    // The two counters look from both ends: RefreshCount is what reached the server, Refreshed is
    // how often the chain's refresh action ran.
    EXPECT_EQ(Server->RefreshCount(), 1);
    EXPECT_EQ(Chain->Refreshed, 1);
    const auto renewed = WaitFor(Chain->DataProvider->GetAuthentication());
    ASSERT_TRUE(renewed);
    const auto requests = RequestsTo(Sync);
    // Two requests, each refused once and resent once, make four. The size is asserted first so
    // that the tallies below account for the whole log.
    ASSERT_EQ(requests.size(), 4u);
    int refused = 0;
    int resent = 0;
    for (const auto& request : requests) {
        // Each comparison adds 0 or 1. A 200 counts as a resend only if it carries the token now
        // stored, so a reply obtained with some other token would leave the sum below 2.
        refused += request.Status == 401;
        resent += request.Status == 200 && request.Header("Authorization") == "Bearer " + renewed->AccessToken;
    }
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(resent, 2);
}

// A second 401 is the caller's answer: one refresh, one resend, no loop.
TEST_F(TokenRefreshTest, ASecondUnauthorizedReplyIsReturned)
{
    SignIn();
    // The rule has to hit the resend as well as the first request; otherwise the fresh token would
    // earn a 200 and the test would show nothing about a second refusal.
    ReferenceServer::FaultRule refuse;
    refuse.Status = 401;
    refuse.Path = Sync;
    refuse.Times = 0;
    Server->Faults().Add(refuse);
    const HttpResponsePtr response = WaitFor(Chain->Provider->HttpClient()->GetAsync(Sync));
    EXPECT_EQ(response->StatusCode, 401);
    EXPECT_EQ(Server->RefreshCount(), 1);
    EXPECT_EQ(RequestsTo(Sync).size(), 2u);
}

// A refused refresh fails the request with CouldNotRefreshException around the ApiException,
// and neither the tokens nor the Authorization header reach the log.
TEST_F(TokenRefreshTest, ARefusedRefreshRaisesCouldNotRefresh)
{
    // Capture begins before the tokens are handed to the chain, so that log lines from the whole
    // exchange are covered.
    LogCapture log;
    const ReferenceServer::TokenPair tokens = Server->IssueTokens(Email);
    // A genuine access token is paired with a refresh token the server does not accept. The
    // request fails first with a 401, and then the refresh fails too.
    Chain->DataProvider->SetAuthentication(
        TokenChain::Auth(tokens.AccessToken, "used-up-refresh-token", TimeSpan::FromDays(1)));
    Server->ExpireAccessTokens();
    try {
        (void)WaitFor(Chain->Provider->HttpClient()->GetAsync(Sync));
        FAIL() << "no failure";
    } catch (const CouldNotRefreshException& e) {
        EXPECT_EQ(e.Message(), "");
        EXPECT_FALSE(e.Response());
        // This must be an ASSERT: rethrowing a null exception_ptr is undefined behaviour.
        ASSERT_TRUE(e.InnerException());
        try {
            // An exception_ptr can only be examined by rethrowing it. Any type other than
            // ApiException leaves this block and fails the test.
            std::rethrow_exception(e.InnerException());
        } catch (const Common::Net::Http::ApiException& inner) {
            EXPECT_EQ(inner.Response()->StatusCode, 401);
        }
    }
    // The refused attempt still counts at the server, but the refresh action never ran and the
    // request was not resent.
    EXPECT_EQ(Server->RefreshCount(), 1);
    EXPECT_EQ(Chain->Refreshed, 0);
    EXPECT_EQ(RequestsTo(Sync).size(), 1u);
    EXPECT_TRUE(log.Contains("There was an Exception while trying to obtain a new Authentication."));
    EXPECT_TRUE(log.Contains("Refreshing with Refreshtoken: "));
    // The log line with the refresh prefix must exist, yet without the value. The word Bearer is
    // searched for as well, since it would betray a logged Authorization header even if the token
    // were cut off.
    for (const QString& secret : {tokens.AccessToken, QStringLiteral("used-up-refresh-token"), QStringLiteral("Bearer")})
        EXPECT_FALSE(log.Contains(secret)) << secret.toStdString();
}

// A 401 of the sign-in means a wrong password: nobody's token is refreshed, nothing is resent.
TEST_F(TokenRefreshTest, TheSignInEndpointTakesNoPartInTheRefresh)
{
    // A usable authentication is stored on purpose. With nothing to refresh, a count of 0 would
    // prove little.
    SignIn();
    const QJsonObject credentials{{"email", Email}, {"password", "wrong"}};
    EXPECT_THROW((void)WaitFor(Chain->Provider->JsonHttpClient()->PostParsed<QJsonObject>("api/auth/login", credentials)),
                 Common::Net::Http::ApiException);
    EXPECT_EQ(Server->RefreshCount(), 0);
    EXPECT_EQ(RequestsTo("api/auth/login").size(), 1u);
}

// The re-login strategy refreshes with its automatic refresher; the navigation service is only held.
TEST_F(TokenRefreshTest, TheReloginStrategyRefreshesWithItsAutomaticRefresher)
{
    using RefreshStrategies::ReloginRefreshStrategy;
    const ReferenceServer::TokenPair tokens = Server->IssueTokens(Email);
    // The navigation service only has to be a non-null pointer here, so an int serves.
    ReloginRefreshStrategy strategy(std::make_shared<int>(0), Chain->Strategy);
    // The authentication is passed in directly and never stored in the data provider. A changed
    // refresh token shows that the server rotated it.
    const auto renewed = WaitFor(strategy.Authenticate(WaitFor(Chain->DataProvider->GetRefreshUrl()),
                                                       TokenChain::Auth(tokens.AccessToken, tokens.RefreshToken,
                                                                        TimeSpan::FromDays(1)),
                                                       {}));
    ASSERT_TRUE(renewed);
    EXPECT_NE(renewed->RefreshToken, tokens.RefreshToken);
    EXPECT_EQ(Server->RefreshCount(), 1);
    // Each row leaves one argument null and names the parameter the exception must report. The
    // pointer types are spelled out because both tuples must have the same type to form one
    // initializer list.
    for (const auto& [navigation, refresher, name] :
         {std::tuple{std::shared_ptr<void>(), Chain->Strategy, "navigationService"},
          std::tuple{std::shared_ptr<void>(std::make_shared<int>(0)),
                     std::shared_ptr<RefreshStrategies::RefreshTokenRefreshStrategy>(), "automaticRefresher"}}) {
        try {
            ReloginRefreshStrategy(navigation, refresher);
            FAIL() << name;
        } catch (const Common::System::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), name);
        }
    }
}

// GoogleTest builds a new fixture object for each test, so every test starts with access-1 and
// refresh-1 on the server and an empty chain.
class RefreshingDelegatingHandlerTest : public ::testing::Test
{
protected:
    // The server must be declared before the chain, whose initializer reads the server's base
    // address.
    TokenServer Server;
    TokenChain Chain{Server.Http().BaseUrl()};
};

// The resend after a refresh carries the same body again.
TEST_F(RefreshingDelegatingHandlerTest, ARequestWithABodyIsResentWhole)
{
    // The server knows access-1, so "stale" is refused, while refresh-1 is accepted and yields
    // access-2.
    Chain.DataProvider->SetAuthentication(TokenChain::Auth("stale", "refresh-1", TimeSpan::FromDays(1)));
    const QByteArray body = R"({"name":"mould 7","values":[1,2,3]})";
    const auto reply = WaitFor(Chain.Provider->JsonHttpClient()->PostString("api/echo", QString::fromUtf8(body)));
    EXPECT_EQ(WaitFor(reply->Content->ReadAsByteArrayAsync()), body);
    const auto requests = Server.Http().Requests();
    // In order these are the refused request, the refresh at index 1, and the resend at index 2.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Body, body.toStdString());
    EXPECT_EQ(requests[2].Body, body.toStdString());
    EXPECT_EQ(requests[2].Header("Authorization"), "Bearer access-2");
}

// A refresh that yields no authentication empties the provider; the resend carries no token.
TEST_F(RefreshingDelegatingHandlerTest, ARefreshWithoutResultResendsWithoutAuthorization)
{
    LogCapture log;
    Chain.DataProvider->SetAuthentication(TokenChain::Auth("stale", "refresh-1", TimeSpan::FromDays(1)));
    // The server answers the refresh with a JSON null and keeps its tokens, so this is a
    // successful reply without content, not a refusal.
    Server.SetAnswerNullToRefresh(true);
    const HttpResponsePtr response = WaitFor(Chain.Provider->HttpClient()->GetAsync("api/data"));
    EXPECT_EQ(response->StatusCode, 401);
    // The refresh action runs for a null result too, and that is how the stored authentication is
    // cleared.
    EXPECT_EQ(Chain.Refreshed, 1);
    EXPECT_FALSE(WaitFor(Chain.DataProvider->GetAuthentication()));
    const auto requests = Server.Http().Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_FALSE(requests[2].HasHeader("Authorization"));
    EXPECT_TRUE(log.Contains("The new Authentication was null."));
}

// Without any authentication there is nothing to refresh: the request goes out twice, bare.
TEST_F(RefreshingDelegatingHandlerTest, WithoutAuthenticationNothingIsRefreshed)
{
    const HttpResponsePtr response = WaitFor(Chain.Provider->HttpClient()->GetAsync("api/data"));
    EXPECT_EQ(response->StatusCode, 401);
    EXPECT_EQ(Server.RefreshCount(), 0);
    const auto requests = Server.Http().Requests();
    // Both are the data request; a refresh between them would make three.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));
    EXPECT_FALSE(requests[1].HasHeader("Authorization"));
}

// The margin decides inside the lock: no more than 5 minutes left means a refresh.
TEST_F(RefreshingDelegatingHandlerTest, TheMarginDecidesWhetherATokenIsRefreshed)
{
    struct Case
    {
        const char* Name;
        TimeSpan Left;
        bool Refreshes;
    };
    // The first row allows exactly five minutes when the token is made. By the time the handler
    // looks, no more than that is left, so the row is stable.
    const Case cases[] = {
        {"exactly the margin", TimeSpan::FromMinutes(5), true},
        {"expired", TimeSpan::FromMinutes(-1), true},
        {"more than the margin", TimeSpan::FromMinutes(6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The server lives through all rows, so each row counts from where the last one ended. The
        // tokens are also fetched anew: the first two rows move the server to access-2 and
        // access-3, and the third leaves it there.
        const int before = Server.RefreshCount();
        Chain.DataProvider->SetAuthentication(
            TokenChain::Auth(Server.AccessToken(), Server.RefreshToken(), c.Left));
        // The handler is called directly, so the expiry date alone decides and no 401 is involved.
        const auto result = WaitFor(Chain.Handler->RefreshTokenIfExpired({}));
        ASSERT_TRUE(result);
        EXPECT_EQ(Server.RefreshCount() - before, c.Refreshes ? 1 : 0);
        EXPECT_EQ(result->AccessToken, Server.AccessToken());
    }
}

// The refresh client is a client of its own: no version header, no bearer, the JSON body only.
TEST_F(RefreshingDelegatingHandlerTest, TheRefreshRequestHasItsOwnHeadersAndBody)
{
    // The strategy is called without provider or handler. It needs the absolute address, because
    // its client has no base address of its own.
    const auto renewed = WaitFor(Chain.Strategy->Authenticate(
        Server.Http().Url("api/auth/refresh"), TokenChain::Auth("access-1", "refresh-1", TimeSpan::FromDays(1)), {}));
    ASSERT_TRUE(renewed);
    EXPECT_EQ(renewed->AccessToken, "access-2");
    const auto request = Server.Http().Requests().at(0);
    EXPECT_EQ(request.Method, "POST");
    // The body is compared as text, so extra members or whitespace would fail.
    EXPECT_EQ(request.Body, R"({"refresh_token":"refresh-1"})");
    EXPECT_EQ(request.Header("LV-ClientType"), "app");
    EXPECT_NE(request.Header("Accept").find("application/json"), std::string::npos);
    EXPECT_FALSE(request.HasHeader("LV-Version"));
    EXPECT_FALSE(request.HasHeader("Authorization"));
    EXPECT_TRUE(Chain.Strategy->HttpClient()->BaseAddress().isEmpty());
}

// The refresh address is the configured base address joined with the refresh path; null arguments
// are refused when they are passed, not at the first request.
TEST_F(RefreshingDelegatingHandlerTest, RefreshAddressAndArgumentChecks)
{
    EXPECT_EQ(WaitFor(Chain.DataProvider->GetRefreshUrl()), Server.Http().Url("api/auth/refresh"));
    // Unlike the chain's configuration, this one never had a base address set, so joining the
    // refresh address fails on its first part.
    const auto live = std::make_shared<Services::Configuration::LiveConfiguration>();
    RefreshingDelegatingDataProvider withoutBase(live, Chain.Strategy);
    try {
        (void)withoutBase.RefreshURL();
        FAIL();
    } catch (const Common::System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "path1");
    }
    EXPECT_THROW(RefreshingDelegatingDataProvider(nullptr, Chain.Strategy), Common::System::ArgumentNullException);
    EXPECT_THROW(RefreshingDelegatingHandler(nullptr), Common::System::ArgumentNullException);
    EXPECT_THROW(Chain.DataProvider->SetOnRefresh({}), Common::System::ArgumentNullException);
    EXPECT_THROW(Chain.DataProvider->SetPolicy(nullptr), Common::System::ArgumentNullException);
    // The same five minutes that the margin cases above rely on.
    EXPECT_EQ(Chain.DataProvider->TimeUntilExpirationIn(), TimeSpan::FromMinutes(5));
}

} // namespace Lumivast::EntityModel::Synchronization::HttpTools

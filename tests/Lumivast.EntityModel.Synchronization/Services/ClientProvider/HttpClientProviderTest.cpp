/*
 * Exercises the shared HTTP client provider, its header helpers and the token refresh timer
 * against local servers. A TokenChain supplies the configuration, data provider, handler and
 * provider wired together, and requests go through that chain to a server whose log or counters
 * are then read. The provider tests also cover lazy creation: the JSON client is built over the
 * HTTP client, and the outcome of the first creation, client or exception, is what later reads
 * get. The timer tests look at the armed interval and, for a token close to expiry, run the event
 * loop until the refresh has arrived.
 */
#include "tests/Lumivast.EntityModel.Synchronization/HttpTools/TokenChainFixture.h"

#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientExtension.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/TimeBasedTokenRefresher.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/DevConfiguration.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppVersionService.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TemporaryDevicePreferences.h"
#include "tools/ReferenceServer/Server.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider {

using Common::Net::Http::HttpResponsePtr;
using Common::System::TimeSpan;
using Lumivast::Testing::WaitFor;
using Synchronization::Testing::FixedVersionService;
using Synchronization::Testing::TokenChain;
using Synchronization::Testing::TokenServer;

namespace {

// Counts the clients it builds; the base address comes from a configuration that may lack one.
class CountingProvider final : public HttpClientProvider
{
public:
    using HttpClientProvider::HttpClientProvider;
    int Created = 0;

protected:
    Common::Net::Http::HttpClientPtr CreateHttpClient() override
    {
        // Counted before the base call, so an attempt that throws counts as well; the test of the
        // failed creation relies on this.
        ++Created;
        return HttpClientProvider::CreateHttpClient();
    }
};

// Runs the event loop until the condition holds or five seconds have passed.
template <typename Condition>
bool WaitUntil(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested first, so one that already holds returns without touching the event
    // loop. Each pass handles events for up to 10 ms, which lets timers and replies on this thread
    // make progress.
    while (!condition() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition that came true in the last pass still counts although the
    // time is up.
    return condition();
}

} // namespace

// Every request of the shared client carries the application's headers and the bearer token.
TEST(HttpClientProviderTest, RequestsCarryTheApplicationHeaders)
{
    struct Case
    {
        const char* Name;
        std::shared_ptr<BaseConfiguration> Configuration;
        QString Version;
    };
    // The dev configuration keeps its base address in the device preferences, so the temporary
    // ones must be in place before a configuration is used.
    Lumivast::Testing::TemporaryDevicePreferences preferences;
    const Case cases[] = {
        {"live", std::make_shared<Configuration::LiveConfiguration>(), "2.1.0.0"},
        {"qs", std::make_shared<Configuration::QsConfiguration>(), "2.1.0.0-qs"},
        {"dev", std::make_shared<Configuration::DevConfiguration>(), "2.1.0.0-dev"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new server for each case keeps the log separate, so entry 0 below is this case's own
        // request.
        ReferenceServer::Server server;
        server.AddUser(ReferenceServer::UserAccount{"tess@example.com", "pw", {}});
        server.AddPath("api/product-data");
        server.Start();
        const ReferenceServer::TokenPair tokens = server.IssueTokens("tess@example.com");
        TokenChain chain(server.BaseUrl(), c.Configuration);
        // With a day left the token is far from expiry. A refresh before the request would replace
        // the access token and break the comparison with the issued one below.
        chain.DataProvider->SetAuthentication(TokenChain::Auth(tokens.AccessToken, tokens.RefreshToken, TimeSpan::FromDays(1)));
        const HttpResponsePtr response = WaitFor(chain.Provider->HttpClient()->GetAsync("api/product-data/sync"));
        EXPECT_EQ(response->StatusCode, 200);
        const auto request = server.RequestLog().at(0);
        EXPECT_EQ(request.Header("LV-ClientType"), "app");
        EXPECT_EQ(request.Header("LV-Version"), c.Version);
        // The media type is expected twice. Joining gives the same text whether the two arrive as
        // separate header lines or as one list.
        EXPECT_EQ(request.HeaderValues("Accept").join(", "), "application/json, application/json");
        // Comparing the whole list also proves that there is exactly one Authorization header.
        EXPECT_EQ(request.HeaderValues("Authorization"), QStringList{"Bearer " + tokens.AccessToken});
        EXPECT_EQ(chain.Provider->HttpClient()->Timeout(), TimeSpan::FromMinutes(1));
        EXPECT_EQ(chain.Provider->HttpClient()->BaseAddress(), QUrl(server.BaseUrl()));
    }
}

// Both clients are made once; the JSON client read first makes the HTTP client it runs over.
TEST(HttpClientProviderTest, ClientsAreCreatedOnceOnFirstUse)
{
    TokenServer server;
    TokenChain chain(server.Http().BaseUrl());
    // Built from the chain's own parts, so that the handler of the created client can be compared
    // with chain.Handler by identity at the end.
    auto provider = std::make_shared<CountingProvider>(chain.Configuration, chain.DataProvider, chain.Handler,
                                                       std::make_shared<FixedVersionService>("1"));
    EXPECT_EQ(provider->Created, 0);
    const auto json = provider->JsonHttpClient();
    EXPECT_EQ(provider->Created, 1);
    // This read of the HTTP client must return the one the JSON client already made; a second
    // creation would show in the count below.
    EXPECT_EQ(json->Client(), provider->HttpClient());
    EXPECT_EQ(provider->JsonHttpClient(), json);
    EXPECT_EQ(provider->Created, 1);
    EXPECT_EQ(provider->HttpClient()->Handler(), chain.Handler);
}

// A missing base address fails the first read, and every later read with the same failure.
TEST(HttpClientProviderTest, AFailedCreationIsKept)
{
    // A new live configuration has a null base address, which is what makes the creation fail.
    auto configuration = std::make_shared<Configuration::LiveConfiguration>();
    auto strategy = HttpTools::RefreshStrategies::RefreshTokenRefreshStrategy::Default();
    auto dataProvider = std::make_shared<HttpTools::RefreshingDelegatingDataProvider>(configuration, strategy);
    auto handler = std::make_shared<HttpTools::RefreshingDelegatingHandler>(dataProvider);
    CountingProvider provider(configuration, dataProvider, handler, std::make_shared<FixedVersionService>("1"));
    EXPECT_THROW((void)provider.HttpClient(), Common::System::ArgumentException);
    // A valid address set now comes too late: the provider keeps the first failure and does not
    // read the configuration again.
    configuration->SetBaseUrl("https://later.example/");
    EXPECT_THROW((void)provider.HttpClient(), Common::System::ArgumentException);
    // The JSON client needs the HTTP client, so it meets the same stored failure.
    EXPECT_THROW((void)provider.JsonHttpClient(), Common::System::ArgumentException);
    // Three failed reads, but one attempt.
    EXPECT_EQ(provider.Created, 1);

    try {
        // The version service is null as well, yet the first parameter is the one named, so its
        // check comes before that of the last. FAIL catches a constructor that returns normally.
        HttpClientProvider(nullptr, dataProvider, handler, nullptr);
        FAIL();
    } catch (const Common::System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "appConfiguration");
    }
    try {
        HttpClientProvider(configuration, nullptr, handler, nullptr);
        FAIL();
    } catch (const Common::System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "tokenRefreshHandler");
    }
}

// Two old values are added because replacing only the first would leave "Bearer older" behind; the
// helper must drop both before it sets its own.
TEST(HttpClientProviderTest, WithHeaderLeavesOneHeaderOfTheName)
{
    Common::Net::Http::HttpRequest request;
    request.Headers.Add("Authorization", "Bearer old");
    request.Headers.Add("Authorization", "Bearer older");
    Models::Login::Authentication auth;
    auth.AccessToken = "new";
    HttpClientExtension::WithAuthorizationHeader(request, auth);
    EXPECT_EQ(request.Headers.GetValues("Authorization"), QStringList{"Bearer new"});
}

TEST(HttpClientProviderTest, TheVersionServiceReportsTheApplicationVersion)
{
    // The application version is global to the process, so it is put back for the tests that run
    // afterwards. The check is an EXPECT, which does not leave the test before the restoring call.
    const QString previous = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("3.4.5.6");
    EXPECT_EQ(Settings::AppVersionService().GetAppVersion(), "3.4.5.6");
    QCoreApplication::setApplicationVersion(previous);
}

// The timer is armed for the expiry minus the margin, at most 2,147,483,647 ms ahead; a token
// within the margin is refreshed at once.
TEST(TimeBasedTokenRefresherTest, ArmsTheTimerForTheExpiryMinusTheMargin)
{
    TokenServer server;
    TokenChain chain(server.Http().BaseUrl());
    TimeBasedTokenRefresher refresher(chain.Handler, chain.DataProvider);

    // 60 days are 5,184,000,000 ms, more than the limit, so the interval is cut to MaxInterval.
    refresher.UpdateTimer(TokenChain::Auth("a", "r", TimeSpan::FromDays(60)));
    EXPECT_EQ(refresher.ArmedInterval(), TimeBasedTokenRefresher::MaxInterval);

    refresher.UpdateTimer(TokenChain::Auth("a", "r", TimeSpan::FromHours(1)));
    // An ASSERT, because the next line dereferences the interval and must not run without one.
    ASSERT_TRUE(refresher.ArmedInterval());
    // One hour less the margin of five minutes is 55 minutes, or 3,300,000 ms. The two seconds of
    // tolerance cover the time that passes between making the token and arming the timer.
    EXPECT_NEAR(double(*refresher.ArmedInterval()), 55 * 60 * 1000.0, 2000.0);

    // Without an authentication there is nothing to refresh, so the timer armed above is cleared.
    refresher.UpdateTimer(nullptr);
    EXPECT_FALSE(refresher.ArmedInterval());

    chain.DataProvider->SetAuthentication(TokenChain::Auth("access-1", "refresh-1", TimeSpan::FromMinutes(1)));
    // One minute is less than the margin of five, so no timer is armed and the refresh starts from
    // this call.
    refresher.UpdateTimer(TokenChain::Auth("access-1", "refresh-1", TimeSpan::FromMinutes(1)));
    EXPECT_FALSE(refresher.ArmedInterval());
    // The refresh finishes asynchronously and needs the event loop, so its result cannot be
    // checked directly after UpdateTimer.
    EXPECT_TRUE(WaitUntil([&] { return chain.Refreshed == 1; }));
    EXPECT_EQ(server.RefreshCount(), 1);

    EXPECT_THROW(TimeBasedTokenRefresher(nullptr, chain.DataProvider), Common::System::ArgumentNullException);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider

/*
 * Tests ApiService over real HTTP connections to servers on the local machine. The fixture runs
 * the reference server and points the configuration at it through ServerUrlOverride, while other
 * tests start a small LocalHttpServer with handlers of their own. Reachability checks go through
 * the engine's shared client, whereas RequestApi uses a new client for each request, and the
 * request logs show which headers each path sends. The override is static state, so it has to be
 * set before a service is built and cleared again after the test.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/ApiService.h"

#include "Ostrel_ServiceApp.Core/Shared/Configuration/QAConfig.h"
#include "Ostrel_ServiceApp.Core/Shared/Configuration/ServerUrlOverride.h"

#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/Net/Http/HttpRequestException.h"
#include "Lumivast.Common/Net/Http/QtClientHandler.h"
#include "Lumivast.Common/Serializing/Json/JsonTraits.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/RefreshTokenRefreshStrategy.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingDataProvider.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingHandler.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppVersionService.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LocalHttpServer.h"
#include "tools/ReferenceServer/Server.h"

#include <boost/describe.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace Ostrel_ServiceApp::Core::Shared;
using Lumivast::Testing::LocalHttpServer;
using Lumivast::Testing::WaitFor;

namespace ApiServiceTestRecords {

// The body of a sign-in request.
struct Credentials
{
    QString Email;
    QString Password;
};
// Boost.Describe reports only the members listed here, so a field added to the struct must be
// added to this list as well.
BOOST_DESCRIBE_STRUCT(Credentials, (), (Email, Password))

struct TokenReply
{
    QString AccessToken;
    // Zero when the reply has no such value, so a positive number in a test proves that it was
    // read.
    int ExpiresIn = 0;
};
BOOST_DESCRIBE_STRUCT(TokenReply, (), (AccessToken, ExpiresIn))

struct RequiresName
{
    QString Name;
};
BOOST_DESCRIBE_STRUCT(RequiresName, (), (Name))

} // namespace ApiServiceTestRecords

// Only the token is marked as required. The specialization has to stand before the first use of
// these traits for TokenReply, or the program is ill-formed.
template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<ApiServiceTestRecords::TokenReply>
{
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "AccessToken", .Required = JsonRequired::Always},
    };
};

// The sign-in reply has no such property, so reading it into this record must fail.
template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<ApiServiceTestRecords::RequiresName>
{
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "Name", .Required = JsonRequired::Always},
    };
};

using ApiServiceTestRecords::Credentials;
using ApiServiceTestRecords::RequiresName;
using ApiServiceTestRecords::TokenReply;

namespace {

namespace Engine = Lumivast::EntityModel::Synchronization;

// The engine's provider of the shared client over the configuration: base address, the
// application headers and the token handler.
Engine::Services::ClientProvider::IHttpClientProviderPtr EngineProvider(
    const Engine::Services::Configuration::IAppConfigurationPtr& configuration)
{
    auto strategy = Engine::HttpTools::RefreshStrategies::RefreshTokenRefreshStrategy::Default();
    auto dataProvider = std::make_shared<Engine::HttpTools::RefreshingDelegatingDataProvider>(configuration, strategy);
    // The handler and the client provider below receive the same data provider, so both work on
    // the same token state.
    auto handler = std::make_shared<Engine::HttpTools::RefreshingDelegatingHandler>(dataProvider);
    return std::make_shared<Engine::Services::ClientProvider::HttpClientProvider>(
        configuration, dataProvider, handler, std::make_shared<Engine::Services::Settings::AppVersionService>());
}

// The same configuration goes to the service and to its client provider, so both use one base
// address.
Services::ApiService ServiceFor(const Engine::Services::Configuration::IAppConfigurationPtr& configuration)
{
    return Services::ApiService(configuration, EngineProvider(configuration));
}

// Set ServerUrlOverride before calling this; without an override the configuration falls back to
// its own address.
Services::ApiService QAService()
{
    return ServiceFor(std::make_shared<Configuration::QAConfig>());
}

// The reference master-data server on loopback, with one user; the configuration points at it.
class ApiServiceTest : public ::testing::Test
{
protected:
    ReferenceServer::Server server;

    void SetUp() override
    {
        // The server has to be running before its address is handed to the configuration.
        server.Start();
        server.AddUser({QStringLiteral("tech@ostrel.invalid"), QStringLiteral("geheim"), {}});
        Configuration::ServerUrlOverride::Set(server.BaseUrl());
    }
    // GoogleTest runs this even after a fatal assertion, so the address of a stopped server does
    // not leak into the next test.
    void TearDown() override { Configuration::ServerUrlOverride::Set(std::nullopt); }

    static Services::ApiService Service() { return QAService(); }
    // The base address answers with this status from now on.
    void RootAnswers(int status)
    {
        // The fault of an earlier call is removed first, so that statuses do not pile up; for 200
        // the server's normal answer is enough.
        server.Faults().Clear();
        if (status != 200)
            server.Faults().Add({.Kind = ReferenceServer::FaultKind::Status, .Path = QStringLiteral("/"),
                                 .Method = QStringLiteral("GET"), .Times = 0, .Status = status});
    }
};

} // namespace

TEST_F(ApiServiceTest, TheServerIsReachableOnlyWhenItsBaseAddressAnswers200Or301)
{
    Services::ApiService service = Service();
    // 301 counts as reachable but 302 does not, so the check is neither "any redirect" nor "any
    // status below 400".
    const std::pair<int, bool> cases[] = {{200, true}, {301, true}, {302, false}, {404, false}, {500, false}, {503, false}};
    for (const auto& [status, reachable] : cases) {
        // An empty log for each status lets the size check below prove that a single request was
        // sent, with no retry and no second hop.
        server.ClearRequestLog();
        RootAnswers(status);
        EXPECT_EQ(WaitFor(service.IsApiReachable()), reachable) << status;
        // Through the shared client, with its headers.
        const auto requests = server.RequestLog();
        ASSERT_EQ(requests.size(), 1u) << status;
        EXPECT_EQ(requests[0].Path, QStringLiteral("/"));
        EXPECT_EQ(requests[0].Header(QStringLiteral("LV-ClientType")), QStringLiteral("app"));
        EXPECT_TRUE(requests[0].Header(QStringLiteral("LV-Version")).endsWith(QStringLiteral("-dev")));
    }
}

TEST(ApiServiceRedirectTest, ARedirectOfTheBaseAddressIsSeenAsItIsNeverFollowed)
{
    // The handler reads this on the server's thread while the test changes it, hence the atomic.
    // It is declared before the server, so it is still alive while the server shuts down.
    std::atomic<int> status{301};
    const LocalHttpServer local([&status](LocalHttpServer& server) {
        server.Server().Get("/", [&status](const httplib::Request&, httplib::Response& response) {
            response.status = status.load();
            response.set_header("Location", "/moved");
        });
        // The target answers 200, so a client that followed the 302 would report the server as
        // reachable and fail the test.
        server.Server().Get("/moved", [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
    });
    Configuration::ServerUrlOverride::Set(local.BaseUrl());
    Services::ApiService service = QAService();
    EXPECT_TRUE(WaitFor(service.IsApiReachable()));
    status = 302;
    EXPECT_FALSE(WaitFor(service.IsApiReachable()));
    // This test has no fixture to clear the override, so it does so itself, before an ASSERT that
    // could leave the function early.
    Configuration::ServerUrlOverride::Set(std::nullopt);
    const auto requests = local.Requests();
    // Two checks, two requests: a followed redirect would have added one for "/moved".
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests)
        EXPECT_EQ(request.Path, "/");
}

TEST_F(ApiServiceTest, ARefusedConnectionOrAnUnknownHostIsUnreachable)
{
    QString closedBase;
    {
        // The server lives only in this block. Afterwards its address is still well formed, but
        // nothing listens there and the connection is refused.
        const LocalHttpServer closed([](LocalHttpServer&) {});
        closedBase = closed.BaseUrl();
    }
    Configuration::ServerUrlOverride::Set(closedBase);
    Services::ApiService refused = QAService();
    EXPECT_FALSE(WaitFor(refused.IsApiReachable()));

    // Without the override the configuration's own address applies, which must not resolve for
    // this test to hold.
    Configuration::ServerUrlOverride::Set(std::nullopt);
    Services::ApiService unknown = QAService();
    EXPECT_FALSE(WaitFor(unknown.IsApiReachable()));
}

TEST_F(ApiServiceTest, SignInRequestsGoThroughAFreshClientWithoutTheSharedHeaders)
{
    Services::ApiService service = Service();
    const TokenReply reply = WaitFor(service.RequestApi<TokenReply>(
        QStringLiteral("api/auth/login"), Credentials{QStringLiteral("tech@ostrel.invalid"), QStringLiteral("geheim")}));
    EXPECT_FALSE(reply.AccessToken.isEmpty());
    EXPECT_GT(reply.ExpiresIn, 0);
    (void)WaitFor(service.RequestApi<TokenReply>(
        QStringLiteral("api/auth/login"), Credentials{QStringLiteral("tech@ostrel.invalid"), QStringLiteral("geheim")}));

    // Both sign-ins are in the log, so the header checks also cover a request made after a token
    // was already issued.
    const auto requests = server.RequestLog();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.Method, QStringLiteral("POST"));
        EXPECT_EQ(request.Path, QStringLiteral("/api/auth/login"));
        EXPECT_EQ(request.Status, 200);
        // The shared client adds these headers, so their absence shows that the request did not go
        // through it.
        EXPECT_FALSE(request.HasHeader(QStringLiteral("Authorization")));
        EXPECT_FALSE(request.HasHeader(QStringLiteral("LV-ClientType")));
        EXPECT_FALSE(request.HasHeader(QStringLiteral("LV-Version")));
        EXPECT_EQ(request.Header(QStringLiteral("Accept-Encoding")), QStringLiteral("identity"));
        EXPECT_TRUE(request.Header(QStringLiteral("Content-Type")).startsWith(QStringLiteral("application/json")));
    }

    // Each request has a client of its own, with the platform's time-out and no base address.
    const auto first = service.CreateRequestClient();
    const auto second = service.CreateRequestClient();
    // Both clients are held at the same time, so the second cannot be given the memory of a freed
    // first one and look equal by chance.
    EXPECT_NE(first, second);
    EXPECT_NE(first->Client(), second->Client());
    EXPECT_TRUE(first->Client()->BaseAddress().isEmpty());
    EXPECT_EQ(first->Client()->Timeout(), Lumivast::Common::System::TimeSpan::FromSeconds(100));
    EXPECT_EQ(first->Client()->DefaultRequestHeaders().Size(), 0u);
}

TEST_F(ApiServiceTest, TheAddressHasOneSeparatorWhateverTheBaseAddressEndsWith)
{
    // Returns the given base address unchanged, so the test decides whether it ends in a slash.
    class NoSlashConfig : public Configuration::QAConfig
    {
    public:
        explicit NoSlashConfig(QString base) : _base(std::move(base)) {}
        QString BaseUrl() const override { return _base; }

    private:
        QString _base;
    };
    const QString base = server.BaseUrl();
    Services::ApiService withSlash = ServiceFor(std::make_shared<NoSlashConfig>(base));
    // The server's address ends in a slash, and chopped(1) removes it; both services must still
    // build the same address.
    Services::ApiService withoutSlash = ServiceFor(std::make_shared<NoSlashConfig>(base.chopped(1)));
    EXPECT_EQ(withSlash.RequestUri(QStringLiteral("api/auth/login")), base + QStringLiteral("api/auth/login"));
    EXPECT_EQ(withoutSlash.RequestUri(QStringLiteral("api/auth/login")), base + QStringLiteral("api/auth/login"));
    // With a slash on both sides, one of them has to go.
    EXPECT_EQ(withSlash.RequestUri(QStringLiteral("/api/auth/login")), base + QStringLiteral("api/auth/login"));
}

TEST_F(ApiServiceTest, RequestFailuresReachTheCaller)
{
    Services::ApiService service = Service();
    try {
        (void)WaitFor(service.RequestApi<TokenReply>(
            QStringLiteral("api/auth/login"), Credentials{QStringLiteral("tech@ostrel.invalid"), QStringLiteral("wrong")}));
        // FAIL leaves the test at once, so a sign-in that wrongly succeeds does not go on to the
        // later checks.
        FAIL() << "no failure";
    } catch (const Lumivast::Common::Net::Http::ApiException& e) {
        // The exception carries the server's response, so a caller can tell a refused password
        // from other failures.
        EXPECT_EQ(e.Response()->StatusCode, 401);
    }
    // A reply without a property the record requires, and one that is no JSON.
    EXPECT_THROW((void)WaitFor(service.RequestApi<RequiresName>(
                     QStringLiteral("api/auth/login"),
                     Credentials{QStringLiteral("tech@ostrel.invalid"), QStringLiteral("geheim")})),
                 Lumivast::Common::System::FormatException);
    // The fault is added only now, so the failure above comes from the missing property and not
    // from broken JSON.
    server.Faults().Add({.Kind = ReferenceServer::FaultKind::MalformedJson, .Path = QStringLiteral("api/auth/login")});
    EXPECT_THROW((void)WaitFor(service.RequestApi<TokenReply>(
                     QStringLiteral("api/auth/login"),
                     Credentials{QStringLiteral("tech@ostrel.invalid"), QStringLiteral("geheim")})),
                 Lumivast::Common::System::FormatException);

    // With no server to answer there is no response to attach, so the failure is an
    // HttpRequestException and not an ApiException.
    Configuration::ServerUrlOverride::Set(std::nullopt);
    Services::ApiService unknown = QAService();
    EXPECT_THROW((void)WaitFor(unknown.RequestApi<TokenReply>(QStringLiteral("api/auth/login"), Credentials{})),
                 Lumivast::Common::Net::Http::HttpRequestException);

    // A missing client provider is refused on construction, not at the first request.
    EXPECT_THROW(Services::ApiService(std::make_shared<Configuration::QAConfig>(), nullptr),
                 Lumivast::Common::System::ArgumentNullException);
}

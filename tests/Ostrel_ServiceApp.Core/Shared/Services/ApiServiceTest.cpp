#include "Ostrel_ServiceApp.Core/Shared/Services/ApiService.h"

#include "Ostrel_ServiceApp.Core/Shared/Configuration/QAConfig.h"
#include "Ostrel_ServiceApp.Core/Shared/Configuration/ServerUrlOverride.h"

#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/Net/Http/HttpRequestException.h"
#include "Lumivast.Common/Net/Http/QtClientHandler.h"
#include "Lumivast.Common/Serializing/Json/JsonTraits.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LocalHttpServer.h"

#include <boost/describe.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace Ostrel_ServiceApp::Core::Shared;
using Lumivast::Common::Net::Http::HttpClient;
using Lumivast::Common::Net::Http::QtClientHandler;
using Lumivast::Testing::LocalHttpServer;
using Lumivast::Testing::WaitFor;

namespace ApiServiceTestRecords {

struct Credentials
{
    QString Email;
    QString Password;
};
BOOST_DESCRIBE_STRUCT(Credentials, (), (Email, Password))

struct TokenReply
{
    QString AccessToken;
    int ExpiresIn = 0;
};
BOOST_DESCRIBE_STRUCT(TokenReply, (), (AccessToken, ExpiresIn))

} // namespace ApiServiceTestRecords

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<ApiServiceTestRecords::TokenReply>
{
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "AccessToken", .Required = JsonRequired::Always},
    };
};

using ApiServiceTestRecords::Credentials;
using ApiServiceTestRecords::TokenReply;

namespace {

// A master-data server whose base address answers with the status the test sets.
class ApiServiceTest : public ::testing::Test
{
protected:
    std::atomic<int> rootStatus{200};
    LocalHttpServer server{[this](LocalHttpServer& local) {
        local.Server().Get("/", [this](const httplib::Request&, httplib::Response& response) {
            response.status = rootStatus.load();
            if (response.status == 301 || response.status == 302)
                response.set_header("Location", "/moved");
        });
        local.Server().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.status = 200;
        });
        local.Server().Post("/api/auth/login", [](const httplib::Request& request, httplib::Response& response) {
            if (request.body.find("\"password\":\"geheim\"") == std::string::npos) {
                response.status = 401;
                response.set_content("{\"message\":\"Unauthorized\"}", "application/json");
                return;
            }
            response.set_content("{\"access_token\":\"token-1\",\"expires_in\":3600}", "application/json");
        });
        local.Server().Post("/api/broken", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{\"expires_in\":3600}", "application/json");
        });
    }};

    void SetUp() override { Configuration::ServerUrlOverride::Set(server.BaseUrl()); }
    void TearDown() override { Configuration::ServerUrlOverride::Set(std::nullopt); }

    // The shared client as the engine's provider makes it: base address and headers of its own.
    static std::shared_ptr<HttpClient> SharedClient(const QString& baseUrl)
    {
        auto client = std::make_shared<HttpClient>(std::make_shared<QtClientHandler>());
        client->SetBaseAddress(QUrl(baseUrl));
        client->DefaultRequestHeaders().Add(QStringLiteral("LV-ClientType"), QStringLiteral("app"));
        client->DefaultRequestHeaders().Add(QStringLiteral("Authorization"), QStringLiteral("Bearer shared-token"));
        return client;
    }

    Services::ApiService Service()
    {
        return Services::ApiService(std::make_shared<Configuration::QAConfig>(), SharedClient(server.BaseUrl()));
    }
};

} // namespace

TEST_F(ApiServiceTest, TheServerIsReachableOnlyWhenItsBaseAddressAnswers200Or301)
{
    Services::ApiService service = Service();
    const std::pair<int, bool> cases[] = {{200, true}, {301, true}, {302, false}, {404, false}, {500, false}, {503, false}};
    for (const auto& [status, reachable] : cases) {
        server.ClearRequests();
        rootStatus = status;
        EXPECT_EQ(WaitFor(service.IsApiReachable()), reachable) << status;
        // Redirects are seen as they are: "/moved" is never asked for.
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u) << status;
        EXPECT_EQ(requests[0].Path, "/");
        EXPECT_EQ(requests[0].Header("LV-ClientType"), "app");
    }
}

TEST_F(ApiServiceTest, ARefusedConnectionOrAnUnknownHostIsUnreachable)
{
    QString closedBase;
    {
        const LocalHttpServer closed([](LocalHttpServer&) {});
        closedBase = closed.BaseUrl();
    }
    Configuration::ServerUrlOverride::Set(closedBase);
    Services::ApiService refused(std::make_shared<Configuration::QAConfig>(), SharedClient(closedBase));
    EXPECT_FALSE(WaitFor(refused.IsApiReachable()));

    Configuration::ServerUrlOverride::Set(std::nullopt);
    Services::ApiService unknown(std::make_shared<Configuration::QAConfig>(),
                                 SharedClient(QString::fromLatin1(Configuration::QAConfig::DefaultBaseUrl)));
    EXPECT_FALSE(WaitFor(unknown.IsApiReachable()));
}

TEST_F(ApiServiceTest, SignInRequestsGoThroughAFreshClientWithoutTheSharedHeaders)
{
    Services::ApiService service = Service();
    const TokenReply reply = WaitFor(service.RequestApi<TokenReply>(
        QStringLiteral("api/auth/login"), Credentials{QStringLiteral("tech@ostrel.invalid"), QStringLiteral("geheim")}));
    EXPECT_EQ(reply.AccessToken, QStringLiteral("token-1"));
    EXPECT_EQ(reply.ExpiresIn, 3600);
    (void)WaitFor(service.RequestApi<TokenReply>(
        QStringLiteral("api/auth/login"), Credentials{QStringLiteral("tech@ostrel.invalid"), QStringLiteral("geheim")}));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.Method, "POST");
        EXPECT_EQ(request.Path, "/api/auth/login");
        EXPECT_EQ(request.Body, R"({"email":"tech@ostrel.invalid","password":"geheim"})");
        EXPECT_FALSE(request.HasHeader("Authorization"));
        EXPECT_FALSE(request.HasHeader("LV-ClientType"));
        EXPECT_FALSE(request.HasHeader("LV-Version"));
        EXPECT_EQ(request.Header("Accept-Encoding"), "identity");
        EXPECT_EQ(request.Header("Content-Type").rfind("application/json", 0), 0u) << request.Header("Content-Type");
    }

    // Each request has a client of its own, with the platform's time-out and no base address.
    const auto first = service.CreateRequestClient();
    const auto second = service.CreateRequestClient();
    EXPECT_NE(first, second);
    EXPECT_NE(first->Client(), second->Client());
    EXPECT_TRUE(first->Client()->BaseAddress().isEmpty());
    EXPECT_EQ(first->Client()->Timeout(), Lumivast::Common::System::TimeSpan::FromSeconds(100));
    EXPECT_EQ(first->Client()->DefaultRequestHeaders().Size(), 0u);
}

TEST_F(ApiServiceTest, TheAddressHasOneSeparatorWhateverTheBaseAddressEndsWith)
{
    class NoSlashConfig : public Configuration::QAConfig
    {
    public:
        explicit NoSlashConfig(QString base) : _base(std::move(base)) {}
        QString BaseUrl() const override { return _base; }

    private:
        QString _base;
    };
    const QString base = server.BaseUrl();
    Services::ApiService withSlash(std::make_shared<NoSlashConfig>(base), SharedClient(base));
    Services::ApiService withoutSlash(std::make_shared<NoSlashConfig>(base.chopped(1)), SharedClient(base));
    EXPECT_EQ(withSlash.RequestUri(QStringLiteral("api/auth/login")), base + QStringLiteral("api/auth/login"));
    EXPECT_EQ(withoutSlash.RequestUri(QStringLiteral("api/auth/login")), base + QStringLiteral("api/auth/login"));
    EXPECT_EQ(withSlash.RequestUri(QStringLiteral("/api/auth/login")), base + QStringLiteral("api/auth/login"));
}

TEST_F(ApiServiceTest, RequestFailuresReachTheCaller)
{
    Services::ApiService service = Service();
    try {
        (void)WaitFor(service.RequestApi<TokenReply>(
            QStringLiteral("api/auth/login"), Credentials{QStringLiteral("tech@ostrel.invalid"), QStringLiteral("wrong")}));
        FAIL() << "no failure";
    } catch (const Lumivast::Common::Net::Http::ApiException& e) {
        EXPECT_EQ(e.Response()->StatusCode, 401);
    }
    EXPECT_THROW((void)WaitFor(service.RequestApi<TokenReply>(QStringLiteral("api/broken"), Credentials{})),
                 Lumivast::Common::System::FormatException);

    Configuration::ServerUrlOverride::Set(std::nullopt);
    Services::ApiService unknown(std::make_shared<Configuration::QAConfig>(), SharedClient(server.BaseUrl()));
    EXPECT_THROW((void)WaitFor(unknown.RequestApi<TokenReply>(QStringLiteral("api/auth/login"), Credentials{})),
                 Lumivast::Common::Net::Http::HttpRequestException);
}

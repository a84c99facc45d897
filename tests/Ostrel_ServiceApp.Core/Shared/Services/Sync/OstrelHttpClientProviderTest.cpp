/*
 * Checks the HTTP client of the application's provider by sending a request to a reference server
 * and reading the headers back from its log. The fixture starts the server and points the address
 * override at it before each test, then withdraws the override. A guard object sets the
 * application name and version from which the expected headers are made. The second test covers
 * the refusals, which come partly from the constructor and partly from the first request for a
 * client.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/OstrelHttpClientProvider.h"

#include "Ostrel_ServiceApp.Core/Shared/Configuration/QAConfig.h"
#include "Ostrel_ServiceApp.Core/Shared/Configuration/ServerUrlOverride.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppVersionService.h"
#include "tests/support/AsyncTest.h"
#include "tools/ReferenceServer/Server.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Shared;
using Lumivast::Testing::WaitFor;

namespace {

namespace Engine = Lumivast::EntityModel::Synchronization;

// The application's name, display name and version for the life of the object.
class ApplicationFacts
{
public:
    // The old values are read in the initialiser list, before the body replaces them; the
    // destructor depends on that order.
    ApplicationFacts(const QString& displayName, const QString& version)
        : _displayName(QGuiApplication::applicationDisplayName())
        , _version(QCoreApplication::applicationVersion())
    {
        QGuiApplication::setApplicationDisplayName(displayName);
        QCoreApplication::setApplicationVersion(version);
    }
    // Also runs when an ASSERT leaves the test early, so later tests do not inherit the changed
    // name and version.
    ~ApplicationFacts()
    {
        QGuiApplication::setApplicationDisplayName(_displayName);
        QCoreApplication::setApplicationVersion(_version);
    }
    // A copy would restore the same old values once more at the end of its own life and could
    // overwrite what was set in between.
    ApplicationFacts(const ApplicationFacts&) = delete;
    ApplicationFacts& operator=(const ApplicationFacts&) = delete;

private:
    QString _displayName;
    QString _version;
};

class OstrelHttpClientProviderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server has to run first, because its base address is asked for right after.
        Server.Start();
        Configuration::ServerUrlOverride::Set(Server.BaseUrl());
    }
    // The override does not belong to the fixture object. Left in place, it would lead later tests
    // to a server that is gone.
    void TearDown() override { Configuration::ServerUrlOverride::Set(std::nullopt); }

    ReferenceServer::Server Server;
};

} // namespace

TEST_F(OstrelHttpClientProviderTest, TheClientHasTheApplicationsHeadersAndAThreeMinuteTimeOut)
{
    // Set before the provider exists and held to the end of the test, so the values are in place
    // whenever they are read.
    const ApplicationFacts facts(QStringLiteral("Ostrel Service"), QStringLiteral("3.4.5"));
    const auto configuration = std::make_shared<Configuration::QAConfig>();
    Services::Sync::OstrelHttpClientProvider provider(configuration,
                                                      std::make_shared<Engine::Services::Settings::AppVersionService>());
    const auto client = provider.HttpClient();
    ASSERT_TRUE(client);
    // Repeated calls give the same client, and the JSON client wraps that one too, whereas
    // CreateHttpClient returns a different one.
    EXPECT_EQ(client, provider.HttpClient());
    EXPECT_EQ(provider.JsonHttpClient()->Client(), client);
    EXPECT_NE(provider.CreateHttpClient(), client);
    EXPECT_EQ(client->Timeout(), Lumivast::Common::System::TimeSpan::FromMinutes(3));
    EXPECT_EQ(client->BaseAddress(), QUrl(Server.BaseUrl()));

    // An empty relative address resolves to the base address, so the log shows the path "/".
    const auto response = WaitFor(client->GetAsync(QStringLiteral("")));
    EXPECT_EQ(response->StatusCode, 200);
    const auto requests = Server.RequestLog();
    // This has to be an ASSERT, since the next line indexes into the list.
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request.Path, QStringLiteral("/"));
    EXPECT_EQ(request.Header(QStringLiteral("User-Agent")), QStringLiteral("Ostrel Service 3.4.5"));
    // The hyphen belongs to the variant: with an empty one the header is "3.4.5", not "3.4.5-".
    const QString variant = configuration->ShortVersionVariantString();
    EXPECT_EQ(request.Header(QStringLiteral("LV-Version")),
              variant.isEmpty() ? QStringLiteral("3.4.5") : QStringLiteral("3.4.5-") + variant);
    EXPECT_EQ(request.Header(QStringLiteral("LV-ClientType")), QStringLiteral("app"));
    // Only containment is checked here and for the encodings, so the headers may list further
    // values.
    EXPECT_TRUE(request.Header(QStringLiteral("Accept")).contains(QStringLiteral("application/json")));
    const QString encodings = request.Header(QStringLiteral("Accept-Encoding"));
    EXPECT_TRUE(encodings.contains(QStringLiteral("gzip"))) << encodings.toStdString();
    EXPECT_TRUE(encodings.contains(QStringLiteral("deflate"))) << encodings.toStdString();
    // No token handler: the client never signs its requests.
    EXPECT_FALSE(request.HasHeader(QStringLiteral("Authorization")));
}

TEST_F(OstrelHttpClientProviderTest, RefusesAMissingConfigurationAndAnAddressThatMayNotCarryCredentials)
{
    try {
        Services::Sync::OstrelHttpClientProvider(nullptr, std::make_shared<Engine::Services::Settings::AppVersionService>());
        FAIL() << "no failure";
    } catch (const Lumivast::Common::System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("appConfiguration"));
    }

    // Replaces the address alone, with one that uses plain http, so the refusal below comes from
    // the address and not from another setting.
    class PlainHttpConfig final : public Configuration::QAConfig
    {
    public:
        QString BaseUrl() const override { return QStringLiteral("http://192.0.2.10/"); }
    };
    Services::Sync::OstrelHttpClientProvider plain(std::make_shared<PlainHttpConfig>(),
                                                   std::make_shared<Engine::Services::Settings::AppVersionService>());
    // The constructor accepted this configuration; the address is judged when a client is asked
    // for. A missing version service shows itself at the same late point, while a missing
    // configuration already fails in the constructor.
    EXPECT_THROW((void)plain.HttpClient(), Lumivast::Common::System::ArgumentException);
    Services::Sync::OstrelHttpClientProvider noVersion(std::make_shared<Configuration::QAConfig>(), nullptr);
    EXPECT_THROW((void)noVersion.HttpClient(), Lumivast::Common::System::NullReferenceException);
}

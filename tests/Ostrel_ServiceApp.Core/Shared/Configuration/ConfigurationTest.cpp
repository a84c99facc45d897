/*
 * Checks how the four environment configurations choose their server address and when a start-up
 * address takes its place. Without an override, each configuration returns its own built-in
 * address, while the API paths are the same for all four. ServerUrlOverride holds one address for
 * the whole process: parsing a command line only returns a value, whereas Set and ApplyCommandLine
 * also store it, and every configuration's BaseUrl then reads it. Because that state outlives a
 * test, each test begins with a ClearOverride.
 */
#include "Ostrel_ServiceApp.Core/Shared/Configuration/DevConfig.h"
#include "Ostrel_ServiceApp.Core/Shared/Configuration/LiveConfig.h"
#include "Ostrel_ServiceApp.Core/Shared/Configuration/QAConfig.h"
#include "Ostrel_ServiceApp.Core/Shared/Configuration/RCConfig.h"
#include "Ostrel_ServiceApp.Core/Shared/Configuration/ServerUrlOverride.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/DevicePreferences.h"
#include "tests/support/TemporaryDevicePreferences.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace Ostrel_ServiceApp::Core::Shared::Configuration;
using Lumivast::EntityModel::Synchronization::Services::Configuration::IAppConfiguration;

namespace {

// Clears the process-wide override on entry and again on scope exit, so an address set by one test
// can't reach the next, even when an assertion ends the test early. It doesn't touch the
// environment variable, which a test has to unset itself.
struct ClearOverride
{
    ClearOverride() { ServerUrlOverride::Set(std::nullopt); }
    ~ClearOverride() { ServerUrlOverride::Set(std::nullopt); }
};

} // namespace

TEST(ServerConfigurationTest, EachEnvironmentOnlyReplacesTheBaseAddress)
{
    const ClearOverride clear;
    const Lumivast::Testing::TemporaryDevicePreferences preferences;
    // The engine's preference has no effect on the application's environments.
    Lumivast::EntityModel::Synchronization::Services::Settings::DevicePreferences::Set(
        QStringLiteral("baseurl"), QStringLiteral("https://elsewhere.example/"));

    const std::pair<std::shared_ptr<IAppConfiguration>, const char*> configurations[] = {
        {std::make_shared<LiveConfig>(), LiveConfig::DefaultBaseUrl},
        {std::make_shared<QAConfig>(), QAConfig::DefaultBaseUrl},
        {std::make_shared<DevConfig>(), DevConfig::DefaultBaseUrl},
        {std::make_shared<RCConfig>(), RCConfig::DefaultBaseUrl},
    };
    // Gathers the four addresses so that, once duplicates are removed, a count below 4 reveals two
    // environments sharing a server.
    QStringList addresses;
    for (const auto& [configuration, expected] : configurations) {
        const QString baseUrl = configuration->BaseUrl();
        EXPECT_EQ(baseUrl, QString::fromLatin1(expected));
        const QUrl url(baseUrl);
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        EXPECT_TRUE(url.host().endsWith(QStringLiteral(".invalid"))) << baseUrl.toStdString();
        EXPECT_EQ(url.path(), QStringLiteral("/"));
        addresses << baseUrl;

        EXPECT_EQ(configuration->LoginUrl(), QStringLiteral("/api/auth/login"));
        EXPECT_EQ(configuration->LogoutUrl(), QStringLiteral("/api/auth/logout"));
        EXPECT_EQ(configuration->RefreshUrl(), QStringLiteral("/api/auth/refresh"));
        EXPECT_EQ(configuration->ChangePasswordUrl(), QStringLiteral("/api/auth/password/change"));
        EXPECT_EQ(configuration->ResetPasswordUrl(), QStringLiteral("/api/auth/password/reset"));
        EXPECT_EQ(configuration->BlobUrl(), QStringLiteral("/api/blobs/raw/"));
        EXPECT_EQ(configuration->AppLogs(), QStringLiteral("/api/applogs"));
        EXPECT_EQ(configuration->VersionVariantString(), QStringLiteral("Dev Version"));
        EXPECT_EQ(configuration->ShortVersionVariantString(), QStringLiteral("dev"));
        EXPECT_TRUE(configuration->IsDevAreaVisible());
        EXPECT_FALSE(configuration->MetaServerUrl().isEmpty());
    }
    addresses.removeDuplicates();
    EXPECT_EQ(addresses.size(), 4);
}

TEST(ServerConfigurationTest, AStartUpAddressReplacesEveryBuiltInOne)
{
    const ClearOverride clear;
    // A value inherited from the shell that runs the tests would otherwise count as a start-up
    // address and break the expectation of none.
    qunsetenv(ServerUrlOverride::EnvironmentVariable);
    EXPECT_FALSE(ServerUrlOverride::FromCommandLine({QStringLiteral("app")}).has_value());

    EXPECT_EQ(ServerUrlOverride::FromCommandLine(
                  {QStringLiteral("app"), QStringLiteral("--server-url"), QStringLiteral("http://127.0.0.1:8080")}),
              QStringLiteral("http://127.0.0.1:8080/"));
    EXPECT_EQ(ServerUrlOverride::FromCommandLine({QStringLiteral("--server-url=https://test.example/")}),
              QStringLiteral("https://test.example/"));

    qputenv(ServerUrlOverride::EnvironmentVariable, "http://localhost:9000/");
    EXPECT_EQ(ServerUrlOverride::ApplyCommandLine({QStringLiteral("app")}), QStringLiteral("http://localhost:9000/"));
    // Unsetting the variable before the configurations are read shows that ApplyCommandLine stored
    // the address, as BaseUrl can no longer get it from the environment.
    qunsetenv(ServerUrlOverride::EnvironmentVariable);
    EXPECT_EQ(QAConfig().BaseUrl(), QStringLiteral("http://localhost:9000/"));
    EXPECT_EQ(LiveConfig().BaseUrl(), QStringLiteral("http://localhost:9000/"));
}

TEST(ServerConfigurationTest, PlainHttpIsRefusedForHostsOffTheDevice)
{
    const ClearOverride clear;
    using Lumivast::Common::System::ArgumentException;
    EXPECT_THROW(ServerUrlOverride::Set(QStringLiteral("http://server.example/")), ArgumentException);
    // The loopback host doesn't excuse the scheme: plain http is accepted there, ftp is not.
    EXPECT_THROW((void)ServerUrlOverride::FromCommandLine({QStringLiteral("--server-url=ftp://127.0.0.1/")}),
                 ArgumentException);
    EXPECT_THROW(ServerUrlOverride::Set(QStringLiteral("not an address")), ArgumentException);
    // A refused address is not stored, so the configurations still return their built-in one.
    EXPECT_FALSE(ServerUrlOverride::Current().has_value());
    EXPECT_EQ(QAConfig().BaseUrl(), QString::fromLatin1(QAConfig::DefaultBaseUrl));
}

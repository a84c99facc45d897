/*
 * Checks the environment configurations: the paths they share, the variant texts that tell them
 * apart, and where each keeps its base address. Live and QS hold the address in the object, while
 * Dev and Debug read and write one entry in the device preferences. Tests that touch the latter
 * therefore create temporary preferences first, and values set through one object are visible
 * through the next. Setting an address passes a check that throws for a refused one and leaves the
 * old value in place.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/DebugConfiguration.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/DevConfiguration.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/LiveConfiguration.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/QsConfiguration.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/ServerAddress.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "tests/support/TemporaryDevicePreferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Configuration {

using Common::System::ArgumentException;

namespace {

struct VariantCase
{
    const char* Name;
    // A factory, so that each case makes its own instance during its own pass. The common return
    // type lets lambdas that make different derived classes share one field.
    std::function<std::shared_ptr<BaseConfiguration>()> Create;
    QString Long;
    QString Short;
    bool DevArea;
};

} // namespace

// Debug has a long text of its own but shares the short "dev" with Dev, so the short text alone
// cannot tell these two apart.
TEST(ConfigurationTest, EnvironmentsShareThePathsAndDifferInTheirVariant)
{
    Testing::TemporaryDevicePreferences preferences;
    const VariantCase cases[] = {
        {"live", [] { return std::make_shared<LiveConfiguration>(); }, "", "", false},
        {"qs", [] { return std::make_shared<QsConfiguration>(); }, "QS Version", "qs", true},
        {"dev", [] { return std::make_shared<DevConfiguration>(); }, "Dev Version", "dev", true},
        {"debug", [] { return std::make_shared<DebugConfiguration>(); }, "Debug Version", "dev", true},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto configuration = c.Create();
        EXPECT_EQ(configuration->LoginUrl(), "/api/auth/login");
        EXPECT_EQ(configuration->LogoutUrl(), "/api/auth/logout");
        EXPECT_EQ(configuration->RefreshUrl(), "/api/auth/refresh");
        EXPECT_EQ(configuration->ChangePasswordUrl(), "/api/auth/password/change");
        EXPECT_EQ(configuration->ResetPasswordUrl(), "/api/auth/password/reset");
        EXPECT_EQ(configuration->BlobUrl(), "/api/blobs/raw/");
        EXPECT_EQ(configuration->AppLogs(), "/api/applogs");
        EXPECT_EQ(configuration->VersionVariantString(), c.Long);
        // QString compares null and empty as equal, so the comparison above would also accept a
        // null string for live. This check requires an empty one.
        EXPECT_FALSE(configuration->VersionVariantString().isNull());
        EXPECT_EQ(configuration->ShortVersionVariantString(), c.Short);
        EXPECT_EQ(configuration->IsDevAreaVisible(), c.DevArea);
        EXPECT_TRUE(configuration->MetaServerUrl().startsWith("https://"));
    }
}

TEST(ConfigurationTest, LiveAndQsKeepTheirBaseAddressInTheInstance)
{
    LiveConfiguration live;
    EXPECT_TRUE(live.BaseUrl().isNull());
    live.SetBaseUrl("https://live.example/");
    EXPECT_EQ(live.BaseUrl(), "https://live.example/");
    // A second object is still null after the first was set, so the address is neither static nor
    // written to the preferences.
    EXPECT_TRUE(LiveConfiguration().BaseUrl().isNull());

    QsConfiguration qs;
    EXPECT_TRUE(qs.BaseUrl().isNull());
    qs.SetBaseUrl("https://qs.example/");
    EXPECT_EQ(qs.BaseUrl(), "https://qs.example/");
    EXPECT_TRUE(QsConfiguration().BaseUrl().isNull());
}

TEST(ConfigurationTest, DevKeepsTheBaseAddressInTheDevicePreferences)
{
    Testing::TemporaryDevicePreferences preferences;
    // Nothing is stored yet in the temporary preferences, so the default is returned.
    EXPECT_EQ(DevConfiguration().BaseUrl(), DevConfiguration::DefaultDevelopmentUrl());
    EXPECT_TRUE(DevConfiguration::DefaultDevelopmentUrl().startsWith("https://"));

    // The object that stores the address is gone after this statement. The new Dev and Debug
    // objects below can only find it in the preferences, under the key they share.
    DebugConfiguration().SetBaseUrl("https://other.example/");
    EXPECT_EQ(DevConfiguration().BaseUrl(), "https://other.example/");
    EXPECT_EQ(DebugConfiguration().BaseUrl(), "https://other.example/");
    EXPECT_EQ(QSettings().value(DevConfiguration::baseUrlKey).toString(), "https://other.example/");
}

// HTTPS is accepted for any host in the table, with the scheme in either case; plain HTTP only for
// a loopback host. An address in a private network is refused, and so is a host name that merely
// begins with the loopback digits, which a comparison by prefix would let through.
TEST(ConfigurationTest, AnAddressThatWouldCarryCredentialsInTheClearIsRefused)
{
    Testing::TemporaryDevicePreferences preferences;
    struct Case
    {
        const char* Address;
        bool Accepted;
    };
    const Case cases[] = {
        {"https://server.example/", true},   {"HTTPS://server.example/", true},
        {"http://127.0.0.1:8080/", true},    {"http://localhost:5000/", true},
        {"http://[::1]:5000/", true},        {"http://server.example/", false},
        {"http://192.168.1.10/", false},     {"ftp://server.example/", false},
        {"server.example", false},           {"/api/", false},
        {"", false},                         {"http://127.0.0.1.example/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Address);
        // New objects for each case, but the dev address outlives them in the preferences shared
        // by the whole loop.
        LiveConfiguration live;
        DevConfiguration dev;
        if (c.Accepted) {
            live.SetBaseUrl(c.Address);
            dev.SetBaseUrl(c.Address);
            EXPECT_EQ(live.BaseUrl(), c.Address);
            EXPECT_EQ(dev.BaseUrl(), c.Address);
        } else {
            try {
                // Caught by hand instead of with EXPECT_THROW because the parameter name is
                // checked too.
                live.SetBaseUrl(c.Address);
                FAIL() << "accepted";
            } catch (const ArgumentException& e) {
                EXPECT_EQ(e.ParamName(), "baseUrl");
            }
            EXPECT_THROW(dev.SetBaseUrl(c.Address), ArgumentException);
            EXPECT_TRUE(live.BaseUrl().isNull());
            // Not a check for null as for live: the preferences still hold the last accepted
            // address, the IPv6 loopback one from the fifth case.
            EXPECT_NE(dev.BaseUrl(), c.Address);
        }
    }
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Configuration

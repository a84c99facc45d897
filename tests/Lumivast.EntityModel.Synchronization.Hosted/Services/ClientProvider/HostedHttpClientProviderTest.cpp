/*
 * Checks the hosted HTTP client provider against a local reference server: how it cleans the
 * application name for a header, which headers a request carries, and how its token refresher
 * follows authentication events. The provider and the test share one event aggregator, so
 * publishing on it is all that is needed to arm or disarm the refresher. The refresher exists only
 * after the client has been used, hence the request comes before the events.
 */
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/ClientProvider/HostedHttpClientProvider.h"

#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/RefreshTokenRefreshStrategy.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingDataProvider.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/AuthenticationChangedEvent.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/QsConfiguration.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppVersionService.h"

#include "Lumivast.Common/System/DateTimeOffset.h"
#include "tests/support/AsyncTest.h"
#include "tools/ReferenceServer/Server.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Hosted {

using Common::System::TimeSpan;

TEST(HostedHttpClientProviderTest, RemoveSpecialCharactersKeepsLettersDigitsUnderscorePointAndBlank)
{
    // Characters outside the set are dropped, not replaced, so Field-App closes up to FieldApp.
    // Letters means ASCII letters: the two non-ASCII ones in the next input vanish too.
    EXPECT_EQ(HostedHttpClientProvider::RemoveSpecialCharacters("Field-App (Test) 2.1.0.0"), "FieldApp Test 2.1.0.0");
    EXPECT_EQ(HostedHttpClientProvider::RemoveSpecialCharacters("a_b.c d\u00e4\u00df!?"), "a_b.c d");
    EXPECT_EQ(HostedHttpClientProvider::RemoveSpecialCharacters(""), "");
}

// The hosted client adds the User-Agent, and every announced authentication re-arms its refresher.
TEST(HostedHttpClientProviderTest, SendsAUserAgentAndRefreshesByTime)
{
    // Name and version belong to the whole process and feed the headers checked below. They are
    // set before the provider is built and put back at the end for the tests that follow.
    const QString previousName = QCoreApplication::applicationName();
    const QString previousVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationName("Field-App (Test)");
    QCoreApplication::setApplicationVersion("2.1.0.0");

    ReferenceServer::Server server;
    server.AddPath("api/product-data");
    server.Start();
    auto configuration = std::make_shared<Services::Configuration::QsConfiguration>();
    configuration->SetBaseUrl(server.BaseUrl());
    auto dataProvider = std::make_shared<HttpTools::RefreshingDelegatingDataProvider>(
        configuration, HttpTools::RefreshStrategies::RefreshTokenRefreshStrategy::Default());
    auto handler = std::make_shared<HttpTools::RefreshingDelegatingHandler>(dataProvider);
    auto aggregator = std::make_shared<Framework::Events::EventAggregator>();
    auto provider = std::make_shared<HostedHttpClientProvider>(configuration, dataProvider, handler, aggregator,
                                                               std::make_shared<Services::Settings::AppVersionService>());
    // No refresher yet: building the provider does not create one.
    EXPECT_FALSE(provider->Refresher());
    (void)Lumivast::Testing::WaitFor(provider->HttpClient()->GetAsync(""));
    const auto request = server.RequestLog().at(0);
    // The User-Agent is the cleaned name, a blank and the version, while LV-Version is the plain
    // version with -qs appended.
    EXPECT_EQ(request.Header("User-Agent"), "FieldApp Test 2.1.0.0");
    EXPECT_EQ(request.Header("LV-Version"), "2.1.0.0-qs");
    EXPECT_EQ(request.Header("LV-ClientType"), "app");

    ASSERT_TRUE(provider->Refresher());
    auto auth = std::make_shared<Models::Login::Authentication>();
    auth->AccessToken = "a";
    auth->RefreshToken = "r";
    // Sixty days are 5,184,000,000 ms, more than a 32-bit int holds. The expected interval is
    // therefore the refresher's maximum and not the time left until expiry.
    auth->AccessTokenExpiryDate = Common::System::DateTimeOffset::UtcNow() + TimeSpan::FromDays(60);
    aggregator->Publish<Models::Login::AuthenticationChangedEvent>(auth);
    EXPECT_EQ(provider->Refresher()->ArmedInterval(), Services::ClientProvider::TimeBasedTokenRefresher::MaxInterval);
    // A null authentication disarms the refresher, leaving no interval, but the refresher object
    // itself remains.
    aggregator->Publish<Models::Login::AuthenticationChangedEvent>(nullptr);
    EXPECT_FALSE(provider->Refresher()->ArmedInterval());

    QCoreApplication::setApplicationName(previousName);
    QCoreApplication::setApplicationVersion(previousVersion);
}

} // namespace Lumivast::EntityModel::Synchronization::Hosted

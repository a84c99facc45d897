/*
 * Checks small setup steps for HTTP handlers and clients that each return a handler or client, so
 * that they can be nested into one chain. Handlers are configured and linked first, the outermost
 * one is turned into a client, and then address, timeout and headers are set on that client. The
 * fixture's server records incoming requests, so the tests can check what was really sent.
 */
#include "tests/Lumivast.Common/Net/Http/HttpServerFixture.h"

#include "Lumivast.Common/Extensions/HttpClientExtensions.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::Extensions {
namespace {

using Net::Http::HttpClient;
using Net::Http::QtClientHandler;
using Net::Http::Testing::Wait;
using X = HttpClientExtensions;

class HttpClientExtensionsTest : public Net::Http::Testing::HttpServerTest
{
};

TEST_F(HttpClientExtensionsTest, AChainBuildsAWorkingJsonClient)
{
    // platform handler -> monitoring handler -> client, as the engine builds its clients.
    const auto handler = X::AllowRedirects(X::WithDefaultSettings(std::make_shared<QtClientHandler>()));
    EXPECT_EQ(handler->AutomaticDecompression(), Net::Http::DecompressionMethods::All);
    EXPECT_TRUE(handler->AllowAutoRedirect());
    // Calling AllowRedirects without a limit applies DefaultRedirects.
    EXPECT_EQ(handler->MaxAutomaticRedirections(), X::DefaultRedirects);

    // Reads from the inside out: the monitoring handler is put around the platform handler and
    // becomes a client, which then receives its address, timeout and two headers.
    const auto client = X::WithHeader(
        X::WithAcceptJsonHeader(X::WithTimeout(
            X::WithBaseAddress(X::ToHttpClient(X::AsInnerHandlerForMonitoringHandler(handler)),
                               server->BaseUrl()),
            System::TimeSpan(0, 1, 0))),
        QStringLiteral("LV-ClientType"), QStringLiteral("app"));
    const auto json = X::ToJsonHttpClient(client);
    // The JSON client holds the same client object, so the settings made above apply to its
    // requests.
    EXPECT_EQ(json->Client(), client);
    EXPECT_EQ(client->Timeout(), System::TimeSpan(0, 1, 0));

    EXPECT_EQ(Wait(json->Get(QStringLiteral("target"))), QByteArrayLiteral("target"));
    // The request was awaited before, so the last recorded entry is the one just sent.
    const auto recorded = server->Requests().back();
    EXPECT_EQ(recorded.Header("Accept"), "application/json");
    EXPECT_EQ(recorded.Header("LV-ClientType"), "app");
}

TEST_F(HttpClientExtensionsTest, HeaderSteps)
{
    const auto client = X::ToHttpClient(std::make_shared<QtClientHandler>());
    // This step adds a value instead of replacing it, so applying it twice leaves two equal
    // entries.
    X::WithAcceptJsonHeader(X::WithAcceptJsonHeader(client));
    EXPECT_EQ(client->DefaultRequestHeaders().GetValues(QStringLiteral("Accept")),
              (QStringList{QStringLiteral("application/json"), QStringLiteral("application/json")}));

    // WithHeader replaces the value, and header names ignore case: "lv-version" overwrites
    // "LV-Version" and only "2" remains.
    X::WithHeader(X::WithHeader(client, QStringLiteral("LV-Version"), QStringLiteral("1")),
                  QStringLiteral("lv-version"), QStringLiteral("2"));
    EXPECT_EQ(client->DefaultRequestHeaders().GetValues(QStringLiteral("LV-Version")), QStringList{QStringLiteral("2")});
}

TEST_F(HttpClientExtensionsTest, FailuresLeaveTheObjectAsTheyFoundItOrAsTheySay)
{
    const auto client = X::WithBaseAddress(X::ToHttpClient(std::make_shared<QtClientHandler>()),
                                           QUrl(QStringLiteral("https://h/api/")));
    // Only a well-formed absolute address is accepted. The text is checked before the client is
    // touched, so the address set above survives all four failures.
    for (const char* bad : {"not a uri", "relative/path", "", "http://[bad"})
        EXPECT_THROW(X::WithBaseAddress(client, QString::fromLatin1(bad)), System::UriFormatException) << bad;
    EXPECT_EQ(client->BaseAddress(), QUrl(QStringLiteral("https://h/api/")));

    // A limit below 1 fails after redirects were switched on.
    const auto handler = std::make_shared<QtClientHandler>();
    // Switched off first, so that finding it on afterwards can only be the work of the failed
    // call.
    handler->SetAllowAutoRedirect(false);
    EXPECT_THROW(X::AllowRedirects(handler, 0), System::ArgumentOutOfRangeException);
    EXPECT_TRUE(handler->AllowAutoRedirect());
    // The limit 0 was refused, so the handler still has its default limit.
    EXPECT_EQ(handler->MaxAutomaticRedirections(), QtClientHandler::DefaultMaxAutomaticRedirections);

    EXPECT_THROW(X::WithTimeout(nullptr, System::TimeSpan(0, 0, 1)), System::ArgumentNullException);
    EXPECT_THROW(X::ToHttpClient(nullptr), System::ArgumentNullException);
}

TEST_F(HttpClientExtensionsTest, HandlerChainingSteps)
{
    const auto platform = std::make_shared<QtClientHandler>();

    const auto outer = std::make_shared<Net::Http::MonitoringHttpClientHandler>();
    // The outer handler is returned, so a chain can continue with it.
    EXPECT_EQ(X::WithInnerHandler(outer, platform), outer);
    EXPECT_EQ(outer->InnerHandler(), platform);

    const auto fromInside = std::make_shared<Net::Http::MonitoringHttpClientHandler>();
    // Makes the same link seen from the inside: the inner handler comes first, and the outer one
    // is returned.
    EXPECT_EQ(X::AsInnerHandlerFor(platform, fromInside), fromInside);
    EXPECT_EQ(fromInside->InnerHandler(), platform);

    // A new monitoring handler is placed inside the given one, which is returned. The new handler
    // has no inner handler yet, so the platform handler must be attached before anything can be
    // sent.
    const auto withMonitoring = X::WithMonitoringAsInnerHandler(std::make_shared<Net::Http::MonitoringHttpClientHandler>());
    const auto inserted = std::dynamic_pointer_cast<Net::Http::MonitoringHttpClientHandler>(withMonitoring->InnerHandler());
    // Stops the test here, because the next lines use the pointer.
    ASSERT_TRUE(inserted);
    EXPECT_EQ(inserted->InnerHandler(), nullptr);
    X::WithInnerHandler(inserted, platform);

    // The request has to pass both monitoring handlers and the platform handler, so the status 202
    // shows that every link works.
    const auto client = X::WithBaseAddress(X::ToHttpClient(withMonitoring), server->BaseUrl());
    EXPECT_EQ(Wait(client->GetAsync(QStringLiteral("status/202")))->StatusCode, 202);
}

} // namespace
} // namespace Lumivast::Common::Extensions

/*
 * Checks a provider that hands out one shared HttpClient and replaces it when a setting changes.
 * Client returns the same object until a setter, RejectCurrentClient or Dispose drops it; the
 * dropped client is disposed, and the next call to Client yields a new one with the current
 * settings. The tests send real requests to the fixture's local server to see which clients still
 * work.
 */
#include "tests/Lumivast.Common/Net/Http/HttpServerFixture.h"

#include "Lumivast.Common/Net/Http/HttpClientProvider.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QTimer>

#include <thread>

namespace Lumivast::Common::Net::Http::Testing {
namespace {

using namespace std::chrono_literals;
using System::TimeSpan;

class HttpClientProviderTest : public HttpServerTest
{
};

TEST_F(HttpClientProviderTest, DefaultsAndTheCopyOfTheSettings)
{
    HttpClientProvider provider;
    // The default limit is 50 MiB: 50 * 1024 * 1024 = 52428800 bytes.
    EXPECT_EQ(provider.MaxResponseContentBufferSize(), 52428800);
    EXPECT_EQ(provider.Timeout(), TimeSpan(0, 0, 20));
    EXPECT_TRUE(provider.DisposeHandler());
    const auto handler = std::dynamic_pointer_cast<QtClientHandler>(provider.MessageHandler());
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->AutomaticDecompression(), DecompressionMethods::All);

    const HttpClientPtr client = provider.Client();
    EXPECT_EQ(provider.Client(), client);
    EXPECT_EQ(client->Timeout(), TimeSpan(0, 0, 20));
    EXPECT_EQ(client->MaxResponseContentBufferSize(), 52428800);
    EXPECT_EQ(client->Handler(), provider.MessageHandler());

    provider.SetTimeout(TimeSpan(0, 0, 7));
    provider.SetDisposeHandler(false);
    const HttpClientProvider copy(provider);
    EXPECT_EQ(copy.Timeout(), TimeSpan(0, 0, 7));
    EXPECT_FALSE(copy.DisposeHandler());
    // A copy takes over the settings and shares the handler, but hands out a client of its own.
    EXPECT_EQ(copy.MessageHandler(), provider.MessageHandler());
    EXPECT_NE(const_cast<HttpClientProvider&>(copy).Client(), provider.Client());

    EXPECT_EQ(HttpClientProvider::DefaultProvider(), HttpClientProvider::DefaultProvider());
}

TEST_F(HttpClientProviderTest, EverySetDropsTheClientEvenWithTheSameValue)
{
    HttpClientProvider provider;
    // The first four entries write back the value just read, so a setter that skipped unchanged
    // values would fail here.
    const std::function<void()> sets[] = {
        [&] { provider.SetTimeout(provider.Timeout()); },
        [&] { provider.SetMaxResponseContentBufferSize(provider.MaxResponseContentBufferSize()); },
        [&] { provider.SetDisposeHandler(provider.DisposeHandler()); },
        [&] { provider.SetMessageHandler(provider.MessageHandler()); },
        [&] { provider.RejectCurrentClient(); },
        [&] { provider.Dispose(); },
    };
    for (std::size_t i = 0; i < std::size(sets); ++i) {
        // Holding the old client keeps its memory in use, so the new one cannot get the same
        // address and the pointer comparison below is reliable.
        const HttpClientPtr before = provider.Client();
        sets[i]();
        const HttpClientPtr after = provider.Client();
        EXPECT_NE(before, after) << i;
        EXPECT_THROW(Wait(before->GetAsync(server->Url(QStringLiteral("target")))), System::ObjectDisposedException) << i;
        // The next client sends over the same handler.
        EXPECT_EQ(Wait(after->GetAsync(server->Url(QStringLiteral("status/200"))))->StatusCode, 200) << i;
    }

    // A null handler is accepted, and the provider still yields a client that can send.
    provider.SetMessageHandler(nullptr);
    EXPECT_EQ(Wait(provider.Client()->GetAsync(server->Url(QStringLiteral("status/201"))))->StatusCode, 201);
}

TEST_F(HttpClientProviderTest, RejectingTheClientCancelsItsPendingRequests)
{
    HttpClientProvider provider;
    const HttpClientPtr client = provider.Client();
    // The timer fires while Wait runs the event loop, when the slow request is already under way.
    QTimer::singleShot(100ms, [&] { provider.RejectCurrentClient(); });
    EXPECT_THROW(Wait(client->GetAsync(server->Url(QStringLiteral("slow")))), System::OperationCanceledException);
}

TEST_F(HttpClientProviderTest, ClientAndSettersMayRaceFromSeveralThreads)
{
    HttpClientProvider provider;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Even threads fetch the client while odd ones keep changing the time-out between 1
            // and 5 seconds; for i = 7 it is 1 + 7 % 5 = 3. A null client sets the flag, which
            // ends the loops early and is checked after the join.
            for (int i = 0; i < 500 && !stop; ++i) {
                if (t % 2 == 0) {
                    const HttpClientPtr client = provider.Client();
                    if (!client)
                        stop = true;
                } else {
                    provider.SetTimeout(TimeSpan::FromSeconds(1 + i % 5));
                }
            }
        });
    }
    // The threads use the provider and the flag by reference, so they must end before either is
    // read for the result or destroyed.
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(stop.load());
    EXPECT_TRUE(provider.Client());
}

} // namespace
} // namespace Lumivast::Common::Net::Http::Testing

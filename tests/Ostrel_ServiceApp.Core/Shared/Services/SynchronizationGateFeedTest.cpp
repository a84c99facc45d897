/*
 * Drives the feed that tells the synchronization gate whether the server can be reached, with
 * fakes for the gate, the API and the connectivity. A probe stays open until the test answers it
 * by index, so the test decides in which order answers arrive. The gate collects the values it is
 * given, and the tests compare these lists. After each stimulus the event loop is turned for a
 * while so that waiting coroutines can continue.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/SynchronizationGateFeed.h"

#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <deque>

namespace Ostrel_ServiceApp::Core::Shared::Services {
namespace {

using Lumivast::Common::Threading::TaskCompletionSource;

class RecordingGate final : public Lumivast::EntityModel::Synchronization::Services::Synchronization::ISynchronizationLock
{
public:
    // Present because the interface demands it, like the two setters below; the tests look only at
    // what SetInternetAvailable receives.
    std::pair<bool, std::stop_token> Enter() override { return {false, {}}; }
    void SetViewAllowsSync(bool) override {}
    void SetAppIsInBackground(bool) override {}
    void SetInternetAvailable(bool available) override { received.push_back(available); }

    std::vector<bool> received;
};

//! Every probe waits until the test answers it; probes are answered by their start order index.
class ControlledApi final : public IApiService
{
public:
    QCoro::Task<bool> IsApiReachable() override
    {
        // Copies of the source share one state: the test completes the copy kept in probes, and
        // that resumes the task awaited here.
        TaskCompletionSource<bool> answer;
        probes.push_back(answer);
        auto wait = answer.Task();
        co_return co_await wait;
    }
    QString RequestUri(const QString& apiName) const override { return apiName; }
    Lumivast::Common::Net::Http::IJsonHttpClientPtr CreateRequestClient() const override { return nullptr; }

    std::vector<TaskCompletionSource<bool>> probes;
};

class FakeConnectivity final : public IConnectivity
{
public:
    explicit FakeConnectivity(bool hasBackend) : _hasBackend(hasBackend) {}
    bool HasBackend() const override { return _hasBackend; }

private:
    bool _hasBackend;
};

// Turns the event loop until 20 ms have passed. A fixed time is used because a dropped answer
// produces no signal that could be waited for.
void Spin()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Feed
{
    explicit Feed(bool hasBackend) : connectivity(std::make_shared<FakeConnectivity>(hasBackend)) {}

    void Start()
    {
        // The task is kept and not awaited, because the first probe is answered only later by the
        // test; waiting here would block it.
        started = std::make_unique<QCoro::Task<>>(feed->StartAsync());
        Spin();
    }
    void Answer(std::size_t probe, bool reachable)
    {
        // at() throws for a probe that was not started, where an index operator would read past
        // the end.
        api->probes.at(probe).SetResult(reachable);
        Spin();
    }
    void ConnectivityChanges()
    {
        // The signal carries true each time, yet the gate's value must come from the probe: a
        // change whose probe answers false has to arrive as false.
        emit connectivity->changed(true);
        Spin();
    }

    std::shared_ptr<RecordingGate> gate = std::make_shared<RecordingGate>();
    std::shared_ptr<ControlledApi> api = std::make_shared<ControlledApi>();
    std::shared_ptr<FakeConnectivity> connectivity;
    // Must stay below gate, api and connectivity, since initialisers run in declaration order and
    // this one takes all three.
    std::shared_ptr<SynchronizationGateFeed> feed = std::make_shared<SynchronizationGateFeed>(gate, api, connectivity);
    std::unique_ptr<QCoro::Task<>> started;
};

TEST(SynchronizationGateFeedTest, StartedWithoutNetworkTheGateIsClosedUntilAChangeProbesAgain)
{
    Feed f(true);
    f.Start();
    ASSERT_EQ(f.api->probes.size(), 1u);
    f.Answer(0, false);
    EXPECT_EQ(f.gate->received, std::vector<bool>{false});

    f.ConnectivityChanges();
    ASSERT_EQ(f.api->probes.size(), 2u);
    f.Answer(1, true);
    EXPECT_EQ(f.gate->received, (std::vector<bool>{false, true}));
}

TEST(SynchronizationGateFeedTest, OnlyTheNewestAnswerCounts)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::size_t, bool>> answers; // probe index (0: start, 1, 2: changes), answer
        std::vector<bool> expected;
    };
    // An answer counts unless a probe started later has already answered. In the first case probe
    // 2 delivers true, then 0 and 1 are dropped, leaving {true}. In the third case probe 1
    // delivers false while 2 is still open, 2 then delivers true, and 0 comes too late, giving
    // {false, true}.
    const Case cases[] = {
        {"a slow old unreachable after a newer reachable is dropped", {{2, true}, {0, false}, {1, false}}, {true}},
        {"answers in start order all count", {{0, false}, {1, true}, {2, false}}, {false, true, false}},
        {"an older answer before the newest still counts until the newest comes", {{1, false}, {2, true}, {0, false}},
         {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new feed for each case, so the probe indices start at 0 again and the gate's list is
        // empty.
        Feed f(true);
        f.Start();
        // Probe 0 is still open here. Both changes must start a probe of their own without waiting
        // for it, which makes three open probes.
        f.ConnectivityChanges();
        f.ConnectivityChanges();
        ASSERT_EQ(f.api->probes.size(), 3u);
        for (const auto& [probe, reachable] : c.answers)
            f.Answer(probe, reachable);
        EXPECT_EQ(f.gate->received, c.expected);
    }
}

TEST(SynchronizationGateFeedTest, WithoutABackendTheServerIsAssumedReachableAndThatIsLoggedOnce)
{
    // Created before the feed, so that the message written during the start is captured.
    Lumivast::Testing::LogCapture log;
    Feed f(false);
    f.Start();

    EXPECT_TRUE(f.api->probes.empty());
    EXPECT_EQ(f.gate->received, std::vector<bool>{true});
    EXPECT_EQ(log.Count(QStringLiteral("No network information backend is available: the server is assumed reachable.")), 1);
}

} // namespace
} // namespace Ostrel_ServiceApp::Core::Shared::Services

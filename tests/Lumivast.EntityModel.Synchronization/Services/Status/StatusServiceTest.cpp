#include "Lumivast.EntityModel.Synchronization/Services/Status/StatusService.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Status {

namespace {

// The platform's answer is set by the test; every publication is recorded.
class ScriptedStatusService final : public StatusService
{
public:
    std::optional<bool> Platform;
    std::vector<bool> Published;

    void Change() { ConnectivityChanged(); }

protected:
    void PublishNetworkChangedMessage(bool isInternetAvailable) override { Published.push_back(isInternetAvailable); }
    std::optional<bool> ReadPlatformAvailability() const override { return Platform; }
};

} // namespace

TEST(StatusServiceTest, EveryChangeIsPublishedAndRaised)
{
    ScriptedStatusService service;
    std::vector<bool> raised;
    auto subscription = service.NetworkChanged().SubscribeScoped(
        [&](IStatusService* sender, const NetworkEventArgs& args) {
            EXPECT_EQ(sender, &service);
            raised.push_back(args.HasInternet());
        });
    service.Platform = false; // local-only access
    service.Change();
    service.Platform = true;
    service.Change();
    EXPECT_EQ(service.Published, (std::vector<bool>{false, true}));
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
    EXPECT_TRUE(service.IsInternetAvailable());
}

// Without an answer of the platform the device counts as online, which is logged once.
TEST(StatusServiceTest, WithoutPlatformInformationTheDeviceCountsAsOnline)
{
    Lumivast::Testing::LogCapture log;
    ScriptedStatusService service;
    EXPECT_TRUE(service.IsInternetAvailable());
    EXPECT_TRUE(service.IsInternetAvailable());
    int fallbacks = 0;
    for (const auto& entry : log.Entries())
        fallbacks += entry.Message.contains("taken to be online") ? 1 : 0;
    EXPECT_EQ(fallbacks, 1);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Status

/*
 * Checks that connectivity changes reach subscribers of NetworkChangedMessage as true or false,
 * with the platform's answer scripted by the test.
 */
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Status/HostedStatusService.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Status/NetworkChangedMessage.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <gtest/gtest.h>

#include <vector>

namespace Lumivast::EntityModel::Synchronization::Hosted {

namespace {

// Platform replaces what would be read from the system, and Change() stands for the platform's
// notification.
class ScriptedHostedStatusService final : public HostedStatusService
{
public:
    using HostedStatusService::HostedStatusService;
    std::optional<bool> Platform;
    void Change() { ConnectivityChanged(); }

protected:
    std::optional<bool> ReadPlatformAvailability() const override { return Platform; }
};

} // namespace

// A change from local-only access to full internet access is published as true.
TEST(HostedStatusServiceTest, ChangesArePublishedOnTheAggregator)
{
    auto aggregator = std::make_shared<Framework::Events::EventAggregator>();
    std::vector<bool> published;
    // The handler writes to the vector by reference, so the vector is declared first and outlives
    // the subscription.
    auto subscription = aggregator->Subscribe<NetworkChangedMessage>([&](bool online) { published.push_back(online); });
    ScriptedHostedStatusService service(aggregator);
    // Set the answer before calling Change(): false then true must arrive as {false, true}, in
    // that order.
    service.Platform = false;
    service.Change();
    service.Platform = true;
    service.Change();
    EXPECT_EQ(published, (std::vector<bool>{false, true}));
    EXPECT_THROW(HostedStatusService(nullptr), Common::System::ArgumentNullException);
}

} // namespace Lumivast::EntityModel::Synchronization::Hosted

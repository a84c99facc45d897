/*
 * Drives PeriodicSynchronisationHandler with real timer ticks and counts how often it asks the
 * service for a run. RunEventsFor pumps the event loop in the test's own thread, because a tick is
 * delivered only while events are processed; between its calls the count stands still.
 * CountingService answers a request at once with a null info, so no synchronisation takes place.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/PeriodicSynchronisationHandler.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationService.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {
namespace {

using namespace std::chrono_literals;

//! Counts the run requests and the settings they came with; a closed gate answers none.
class CountingService final : public ISynchronizationService
{
public:
    QCoro::Task<SynchronizationInfoPtr> RequestSync(std::shared_ptr<const SynchronizationSettings> settings) override
    {
        ++Requests;
        if (settings)
            ++WithSettings;
        co_return SynchronizationInfoPtr();
    }
    QCoro::Task<SynchronizationInfoPtr> RequestBaseSync() override { co_return SynchronizationInfoPtr(); }
    [[nodiscard]] SynchronizationInfoPtr GetActiveSync() const override { return nullptr; }
    QCoro::Task<> EnablePeriodicSynchronisation() override { co_return; }
    void DisablePeriodicSynchronisation() override {}
    QCoro::Task<std::optional<Common::System::DateTime>> GetLastSuccessfulSyncDate() override { co_return std::nullopt; }

    int Requests = 0;
    int WithSettings = 0;
};

//! Runs the event loop for `span`, or less once `done` holds.
void RunEventsFor(std::chrono::milliseconds span, const std::function<bool()>& done = {})
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < span.count() && !(done && done()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(PeriodicSynchronisationHandlerTest, TicksRequestDefaultRunsUntilStopped)
{
    CountingService service;
    // The handler gets a plain pointer, so the service is declared first and outlives it.
    PeriodicSynchronisationHandler handler(&service);
    EXPECT_FALSE(handler.IsEnabled());
    RunEventsFor(60ms);
    EXPECT_EQ(service.Requests, 0) << "the timer is off until started";

    handler.Start(Common::System::TimeSpan::FromMilliseconds(20));
    EXPECT_TRUE(handler.IsEnabled());
    // Ten seconds is just the upper limit for a slow machine; with 20 ms ticks the wait normally
    // ends soon, at the third request.
    RunEventsFor(10s, [&] { return service.Requests >= 3; });
    EXPECT_GE(service.Requests, 3) << "the ticks recur";
    // The ticks pass null settings, which is how a default run is asked for.
    EXPECT_EQ(service.WithSettings, 0);

    handler.Stop();
    EXPECT_FALSE(handler.IsEnabled());
    // The count is read after Stop, and the 60 ms that follow would have room for about three more
    // ticks of 20 ms.
    const int stopped = service.Requests;
    RunEventsFor(60ms);
    EXPECT_EQ(service.Requests, stopped);
}

TEST(PeriodicSynchronisationHandlerTest, NeedsAServiceAndAPositiveInterval)
{
    try {
        PeriodicSynchronisationHandler handler(nullptr);
        FAIL() << "a handler without service";
    } catch (const Common::System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("synchronizationService"));
    }
    CountingService service;
    PeriodicSynchronisationHandler handler(&service);
    // Zero is refused with an exception and without switching the timer on: the handler is still
    // off afterwards.
    EXPECT_THROW(handler.Start(Common::System::TimeSpan::FromMilliseconds(0)), Common::System::ArgumentOutOfRangeException);
    EXPECT_FALSE(handler.IsEnabled());
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

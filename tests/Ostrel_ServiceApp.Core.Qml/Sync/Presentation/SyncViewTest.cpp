/*
 * Tests the small synchronisation box, the one embedded in another page, by loading its QML alone
 * with a real view model over fakes. Run events published on the shared aggregator switch its
 * buttons and its error icon, while clicks end up as requests in the fake service or as
 * navigations in the fake navigator. The last date is read when the box is shown, so hiding and
 * showing it again is part of the path under test.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/UiDispatcher.h"
#include "Ostrel_ServiceApp.Core/Sync/Presentation/SyncViewModel.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/SynchronizationFinishedEvent.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/SynchronizationStartedEvent.h"

#include "tests/Ostrel_ServiceApp.Core.Qml/PageFixture.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeSynchronization.h"
#include "tests/support/QtPrinting.h"

using Lumivast::Common::System::DateTime;
using Lumivast::Common::System::DateTimeKind;
using Lumivast::EntityModel::Synchronization::Hosted::SynchronizationFinishedEvent;
using Lumivast::EntityModel::Synchronization::Hosted::SynchronizationStartedEvent;
using Ostrel_ServiceApp::Core::Sync::Presentation::SyncViewModel;
using namespace Ostrel_ServiceApp::Testing;

namespace {

class SyncViewTest : public PageFixture
{
protected:
    std::shared_ptr<Lumivast::Framework::Events::EventAggregator> ea =
        std::make_shared<Lumivast::Framework::Events::EventAggregator>();
    std::shared_ptr<FakeNavigator> navigator = std::make_shared<FakeNavigator>();
    std::shared_ptr<FakeSynchronizationService> service = std::make_shared<FakeSynchronizationService>();
    // Built together with the fixture, so it must stay below the aggregator, navigator and
    // service: members are initialised in the order they are declared.
    std::unique_ptr<SyncViewModel> vm = std::make_unique<SyncViewModel>(
        navigator, nullptr, nullptr, ea, service, std::make_shared<RecordingLock>(),
        std::make_shared<Ostrel_ServiceApp::Core::Shared::Services::UiDispatcher>());

    void Open()
    {
        // The box alone, in a strip as wide as the dashboard's right-hand area.
        window->resize(1200, 80);
        Load(QStringLiteral("Sync/Presentation/SyncView.qml"), vm.get());
        Settle();
    }
    void TearDown() override
    {
        // The page is taken down before the view model, whose raw pointer it was given.
        PageFixture::TearDown();
        vm.reset();
    }
    // Reads the flag on the button that decides its icon, so a test needs no comparison of pixels.
    bool ShowsError() { return Find("messagesButton")->property("showsError").toBool(); }
};

} // namespace

TEST_F(SyncViewTest, TheBoxShowsTheDateWhenThereIsOneDisablesItsButtonsWhileRunningAndColoursItsIconAfterErrors)
{
    Open();
    // No successful run yet: only the two buttons.
    EXPECT_FALSE(Find("lastSyncDateGroup")->isVisible());
    EXPECT_TRUE(Find("syncButton")->isEnabled());
    EXPECT_TRUE(Find("messagesButton")->isEnabled());
    EXPECT_FALSE(ShowsError());
    Shot(QStringLiteral("sync-box-no-date"));

    // Shown again after being hidden, the box reads the date anew.
    service->LastSuccess = DateTime(2026, 12, 24, 18, 30, 5, 0, DateTimeKind::Local);
    auto* box = qobject_cast<QQuickItem*>(page);
    box->setVisible(false);
    // Settles between hiding and showing, so that the box goes through both states before the date
    // is checked.
    Settle();
    box->setVisible(true);
    Settle();
    EXPECT_TRUE(Find("lastSyncDateGroup")->isVisible());
    EXPECT_EQ(Find("lastSyncDateText")->property("text").toString(), QStringLiteral("12/24/2026 18:30:05"));

    // A single failure is enough to turn the icon on once the run has finished.
    const auto failed = MakeRun({std::make_exception_ptr(
        Lumivast::Common::System::InvalidOperationException(QStringLiteral("Upload of Mould failed")))});
    ea->Publish<SynchronizationStartedEvent>(failed);
    Settle();
    EXPECT_FALSE(Find("syncButton")->isEnabled());
    EXPECT_FALSE(Find("messagesButton")->isEnabled());
    Shot(QStringLiteral("sync-box-running"));

    ea->Publish<SynchronizationFinishedEvent>(failed);
    Settle();
    EXPECT_TRUE(Find("syncButton")->isEnabled());
    // The buttons come back even though the run failed; just the icon keeps the trace of it.
    EXPECT_TRUE(ShowsError());
    Shot(QStringLiteral("sync-box-with-errors"));

    // A following run without failures clears the error mark, so the icon reflects the latest run
    // and does not accumulate.
    ea->Publish<SynchronizationStartedEvent>(MakeRun({}));
    ea->Publish<SynchronizationFinishedEvent>(MakeRun({}));
    Settle();
    EXPECT_FALSE(ShowsError());

    // The start button requests a run in both directions; the other opens the synchronisation page.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, CentreOf(Find("syncButton")));
    Settle();
    // No further request came from the earlier published runs, so the count of 1 belongs to this
    // click.
    ASSERT_EQ(service->Requests.size(), 1u);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, CentreOf(Find("messagesButton")));
    Settle();
    ASSERT_EQ(navigator->Navigations.size(), 1u);
    EXPECT_EQ(navigator->Navigations[0].Name, QStringLiteral("SyncPage"));
}

TEST_F(SyncViewTest, ABoxWithoutAViewModelReadsNothingAndOffersNothing)
{
    window->resize(1200, 80);
    // The fixture's own view model exists but is not handed over, which is why Open is not used
    // here. The bindings must cope with null: the date group stays hidden and both buttons are
    // disabled.
    Load(QStringLiteral("Sync/Presentation/SyncView.qml"), nullptr);
    Settle();
    EXPECT_FALSE(Find("lastSyncDateGroup")->isVisible());
    EXPECT_FALSE(Find("syncButton")->isEnabled());
    EXPECT_FALSE(Find("messagesButton")->isEnabled());
}

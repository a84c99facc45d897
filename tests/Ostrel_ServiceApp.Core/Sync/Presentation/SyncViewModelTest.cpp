/*
 * Follows the synchronisation page's view model through whole runs, with fakes for navigation, the
 * synchronisation service and the lock. Start and finish events are published from a separate
 * thread, and the view model handles them on the UI thread, so the tests wait for a visible state
 * before they check anything. The finish leads to the lines shown, the error flag and the last
 * date, while the commands lead to requests and navigations that the fakes record. The service's
 * answers and failures must be set before the step that reads them.
 */
#include "Ostrel_ServiceApp.Core/Sync/Presentation/SyncViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/UiDispatcher.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/SynchronizationFinishedEvent.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/SynchronizationStartedEvent.h"

#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeSynchronization.h"
#include "tests/Ostrel_ServiceApp.Core/support/SpinUntil.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinting.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using Lumivast::Common::System::DateTime;
using Lumivast::Common::System::DateTimeKind;
using Lumivast::Common::System::InvalidOperationException;
using Lumivast::EntityModel::Synchronization::SynchronizationDirection;
using Lumivast::EntityModel::Synchronization::SynchronizationParameter;
using Lumivast::EntityModel::Synchronization::SynchronizationSettings;
using Lumivast::EntityModel::Synchronization::Hosted::SynchronizationFinishedEvent;
using Lumivast::EntityModel::Synchronization::Hosted::SynchronizationStartedEvent;
using Lumivast::EntityModel::Synchronization::Services::Synchronization::ISynchronizationLock;
using Lumivast::EntityModel::Synchronization::Services::Synchronization::ISynchronizationService;
using Lumivast::EntityModel::Synchronization::Services::Synchronization::SynchronizationInfo;
using Lumivast::EntityModel::Synchronization::Services::Synchronization::SynchronizationInfoPtr;
using Lumivast::Framework::Events::EventAggregator;
using Lumivast::Testing::WaitFor;
using Ostrel_ServiceApp::Core::Shared::Services::UiDispatcher;
using Ostrel_ServiceApp::Core::Sync::Presentation::MessageViewModel;
using Ostrel_ServiceApp::Core::Sync::Presentation::SyncViewModel;
using Ostrel_ServiceApp::Testing::FakeNavigator;
using Ostrel_ServiceApp::Testing::FakeSynchronizationService;
using Ostrel_ServiceApp::Testing::MakeRun;
using Ostrel_ServiceApp::Testing::RecordingLock;
using Ostrel_ServiceApp::Testing::SpinUntil;

namespace {


// Packs the message and an optional cause into an exception pointer, the form in which a run
// carries its failures; nesting two calls gives a line with an inner message.
std::exception_ptr Failure(const QString& message, std::exception_ptr inner = nullptr)
{
    return std::make_exception_ptr(InvalidOperationException(message, std::move(inner)));
}

// Plain copy of one shown line, so that whole lists can be compared and printed. QString treats
// null and empty as equal, so the comparison cannot tell a missing inner message from an empty
// one; only the printout does.
struct Line
{
    QString Message;
    QString InnerMessage;
    bool IsError;
    friend bool operator==(const Line&, const Line&) = default;
    friend void PrintTo(const Line& line, std::ostream* os)
    {
        *os << (line.IsError ? "error " : "info ") << line.Message.toStdString() << " / "
            << (line.InnerMessage.isNull() ? "(none)" : line.InnerMessage.toStdString());
    }
};

class SyncViewModelTest : public ::testing::Test
{
protected:
    std::shared_ptr<EventAggregator> ea = std::make_shared<EventAggregator>();
    std::shared_ptr<FakeNavigator> navigator = std::make_shared<FakeNavigator>();
    std::shared_ptr<FakeSynchronizationService> service = std::make_shared<FakeSynchronizationService>();
    std::shared_ptr<RecordingLock> gate = std::make_shared<RecordingLock>();
    // Declared last because its initialiser uses the members above, which are built in order of
    // declaration. It is also destroyed first, before the fixture lets go of its shares in them.
    std::unique_ptr<SyncViewModel> viewModel = std::make_unique<SyncViewModel>(
        navigator, nullptr, nullptr, ea, service, gate, std::make_shared<UiDispatcher>());

    // Publishes from a thread of its own, as the engine does from its orchestration.
    template <typename E>
    void PublishFromEngine(const SynchronizationInfoPtr& info)
    {
        Lumivast::Testing::EventLoopThread engine;
        bool published = false;
        engine.Post([&] {
            ea->Publish<E>(info);
            published = true;
        });
        // Sleeping runs no events on this thread, so work the view model has queued for the UI
        // thread is still waiting when this returns. Callers that need its effect have to spin for
        // it afterwards.
        while (!published)
            QThread::msleep(1);
    }
    // One whole run as the page sees it: start, finish, and the finish handler done.
    void FinishRun(const std::vector<std::exception_ptr>& failures)
    {
        const auto info = MakeRun(failures);
        PublishFromEngine<SynchronizationStartedEvent>(info);
        // The start must be visible before the finish is published. Otherwise the flag could still
        // be false from before the run, and the wait below would end before the finish was
        // handled.
        ASSERT_TRUE(SpinUntil([&] { return viewModel->IsSyncRunning(); }));
        PublishFromEngine<SynchronizationFinishedEvent>(info);
        // A failed assertion here leaves only this helper, not the calling test, which then goes
        // on with its own checks.
        ASSERT_TRUE(SpinUntil([&] { return !viewModel->IsSyncRunning(); }));
    }
    std::vector<Line> Lines() const
    {
        std::vector<Line> lines;
        for (const MessageViewModel& item : viewModel->Errors()->Items())
            lines.push_back({item.Message(), item.InnerMessage(), item.IsError()});
        return lines;
    }
};

} // namespace

TEST_F(SyncViewModelTest, AllowsSynchronisationOnceAndStartsIdleWithoutLines)
{
    // The lock records each permission the view model gives; exactly one true entry means that
    // construction allowed synchronisation once and did not withdraw it.
    EXPECT_EQ(gate->ViewAllows, std::vector<bool>{true});
    EXPECT_FALSE(viewModel->IsSyncRunning());
    EXPECT_FALSE(viewModel->HasErrors());
    EXPECT_EQ(viewModel->Errors()->Count(), 0);
    EXPECT_EQ(viewModel->LastSyncDateText(), QStringLiteral(""));
}

TEST_F(SyncViewModelTest, ARunWithoutFailuresShowsTheSuccessLineAndTheNewDate)
{
    bool runningChangedOnUiThread = true;
    QObject::connect(viewModel.get(), &SyncViewModel::isSyncRunningChanged, [&] {
        // Connected without a context object, the lambda runs directly on the thread that emits,
        // so it sees where the signal really came from. The flag starts true and, once a signal
        // comes from elsewhere, stays false.
        runningChangedOnUiThread &= QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    // The single-digit parts show the padding and the order of month and day: 7 March, 9:05:03
    // becomes 03/07/2026 09:05:03.
    service->LastSuccess = DateTime(2026, 3, 7, 9, 5, 3, 0, DateTimeKind::Local);
    FinishRun({});
    EXPECT_EQ(Lines(), (std::vector<Line>{{QStringLiteral("Synchronisation war erfolgreich!"), QString(), false}}));
    EXPECT_FALSE(viewModel->HasErrors());
    EXPECT_EQ(viewModel->LastSyncDateText(), QStringLiteral("03/07/2026 09:05:03"));
    EXPECT_EQ(viewModel->property("lastSyncDate").toString(), QStringLiteral("03/07/2026 09:05:03"));
    EXPECT_TRUE(runningChangedOnUiThread);
}

TEST_F(SyncViewModelTest, ARunWithFailuresShowsOneErrorLinePerFailureInOrderAndTheNextRunReplacesThem)
{
    service->LastSuccess = DateTime(2026, 12, 24, 18, 30, 0, 0, DateTimeKind::Local);
    // Leaves a success line and a date on the page, so that the failing run has something to
    // replace and something to keep.
    FinishRun({});
    // The engine stores no new date for a run with failures.
    FinishRun({Failure(QStringLiteral("Mould upload failed"), Failure(QStringLiteral("[500] boom"))),
               Failure(QStringLiteral("Checklist download failed")),
               std::make_exception_ptr(std::runtime_error("disk full"))});
    // The three failures cover the ways a line is filled: with a cause, without one, and from a
    // standard exception that has only its what() text.
    EXPECT_EQ(Lines(), (std::vector<Line>{{QStringLiteral("Mould upload failed"), QStringLiteral("[500] boom"), true},
                                          {QStringLiteral("Checklist download failed"), QString(), true},
                                          {QStringLiteral("disk full"), QString(), true}}));
    EXPECT_TRUE(viewModel->HasErrors());
    EXPECT_EQ(viewModel->LastSyncDateText(), QStringLiteral("12/24/2026 18:30:00"));
    // Asks the model directly for the second line, because comparing lines would accept an empty
    // inner message where a null one is expected.
    EXPECT_TRUE(viewModel->Errors()->data(viewModel->Errors()->index(1), Qt::UserRole + 2).toString().isNull());

    // A run without failures must also take the error flag back, not just swap the three error
    // lines for one.
    FinishRun({});
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_FALSE(viewModel->HasErrors());
}

TEST_F(SyncViewModelTest, CloseGoesToTheDashboardAfterTheSignInAndBackOtherwiseButNotWhileRunning)
{
    // Only the exact text Login leads to the dashboard. The first row turns the flag on, so the
    // second one also shows that a navigation without the parameter turns it off again.
    const struct
    {
        const char* name;
        QVariantMap parameters;
        bool toDashboard;
    } cases[] = {
        {"after the sign-in", {{QStringLiteral("NavigateFrom"), QStringLiteral("Login")}}, true},
        {"from the dashboard box", {}, false},
        {"another origin", {{QStringLiteral("NavigateFrom"), QStringLiteral("Dashboard")}}, false},
        {"compared exactly", {{QStringLiteral("NavigateFrom"), QStringLiteral("login")}}, false},
        {"not a text", {{QStringLiteral("NavigateFrom"), 1}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fakes live for the whole test, so each row starts from empty records; otherwise
        // counts from earlier rows would add up.
        navigator->Navigations.clear();
        navigator->GoBacks = 0;
        viewModel->OnNavigatedTo(c.parameters);
        // The flag need not be set when OnNavigatedTo returns, and Close chooses its target by it,
        // so the row waits for the flag first.
        ASSERT_TRUE(SpinUntil([&] { return viewModel->NavigateFromLogin() == c.toDashboard; }));
        WaitFor(viewModel->CloseCommand()->ExecuteAsync());
        if (c.toDashboard) {
            ASSERT_EQ(navigator->Navigations.size(), 1u);
            EXPECT_EQ(navigator->Navigations[0].Name, QStringLiteral("DashboardPage"));
            EXPECT_TRUE(navigator->Navigations[0].Parameters.isEmpty());
            EXPECT_EQ(navigator->GoBacks, 0);
        } else {
            EXPECT_TRUE(navigator->Navigations.empty());
            EXPECT_EQ(navigator->GoBacks, 1);
        }
    }

    PublishFromEngine<SynchronizationStartedEvent>(MakeRun({}));
    ASSERT_TRUE(SpinUntil([&] { return viewModel->IsSyncRunning(); }));
    // Called directly rather than through the command, so the check covers the method itself while
    // a run is active.
    WaitFor(viewModel->Close());
    // The 1 is left over from the last table row, where Close went back once; a second step back
    // would make it 2.
    EXPECT_EQ(navigator->GoBacks, 1);
    EXPECT_TRUE(navigator->Navigations.empty());

    // The run started above has not finished, so this also shows that the page can be opened while
    // a synchronisation is active.
    WaitFor(viewModel->OpenSyncPageCommand()->ExecuteAsync());
    ASSERT_EQ(navigator->Navigations.size(), 1u);
    EXPECT_EQ(navigator->Navigations[0].Name, QStringLiteral("SyncPage"));
    EXPECT_TRUE(navigator->Navigations[0].Parameters.isEmpty());
}

TEST_F(SyncViewModelTest, StartingRequestsBothDirectionsOverEveryRecordTypeWithTheDefaults)
{
    WaitFor(viewModel->SyncCommand()->ExecuteAsync());
    ASSERT_EQ(service->Requests.size(), 1u);
    const auto& settings = *service->Requests[0];
    EXPECT_EQ(settings.SyncDirection(), SynchronizationDirection::Both);
    // No value means no restriction to particular record types, which is not the same as an empty
    // selection.
    EXPECT_FALSE(settings.EntitiesToSync().has_value());
    EXPECT_EQ(settings.Concurrency(), 2);
    EXPECT_TRUE(settings.WithRepairSync());
    EXPECT_TRUE(settings.RepairAll());
    // A closed gate returns no run: nothing changes on the screen.
    EXPECT_FALSE(viewModel->IsSyncRunning());
    EXPECT_EQ(viewModel->Errors()->Count(), 0);
}

TEST_F(SyncViewModelTest, FailuresOfTheRequestAndOfReadingTheDateAreLoggedAndShown)
{
    // Has to exist before the first failure, since it is to catch the log entries written while
    // the calls below run.
    const Lumivast::Testing::LogCapture log;
    service->RequestFailure = Failure(QStringLiteral("No user found while synchronizing!"));
    WaitFor(viewModel->Sync());
    // The failed request does not escape from Sync: the wait ends normally and the reason appears
    // as an error line.
    EXPECT_EQ(Lines(), (std::vector<Line>{{QStringLiteral("No user found while synchronizing!"), QString(), true}}));
    EXPECT_TRUE(viewModel->HasErrors());
    EXPECT_TRUE(log.Contains(QStringLiteral("The synchronisation could not be requested")));

    // The run's lines stay, the failure is added, and the buttons come back.
    service->DateFailure = Failure(QStringLiteral("database is locked"));
    // Only publishes events and makes no request, so the request failure that is still set plays
    // no part. Its line from before is gone once this run has ended.
    FinishRun({});
    EXPECT_EQ(Lines(), (std::vector<Line>{{QStringLiteral("Synchronisation war erfolgreich!"), QString(), false},
                                          {QStringLiteral("database is locked"), QString(), true}}));
    EXPECT_FALSE(viewModel->IsSyncRunning());
    EXPECT_TRUE(log.Contains(QStringLiteral("Could not read the last synchronisation date")));

    // A navigation that fails shows its reason too.
    navigator->Failure = QStringLiteral("No page is registered under the name \"DashboardPage\".");
    // Coming from the login makes Close take the navigation to the dashboard, the call that is set
    // to fail here, instead of going back.
    viewModel->OnNavigatedTo({{QStringLiteral("NavigateFrom"), QStringLiteral("Login")}});
    ASSERT_TRUE(SpinUntil([&] { return viewModel->NavigateFromLogin(); }));
    WaitFor(viewModel->Close());
    EXPECT_EQ(Lines().back(), (Line{navigator->Failure, QString(), true}));
}

TEST_F(SyncViewModelTest, EventsForAViewModelThatIsGoneArePassedBy)
{
    const auto info = MakeRun({});
    PublishFromEngine<SynchronizationStartedEvent>(info);
    PublishFromEngine<SynchronizationFinishedEvent>(info);
    // Nothing has let the UI thread process events since the two publications, so handlers may
    // still be queued when the view model goes.
    viewModel.reset();
    // Several rounds, because handling one event may queue another. Leftover handlers would run
    // here and must not touch the destroyed view model.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // No subscriber left means that destroying the view model also ended its subscription; a later
    // publication finds nobody to call.
    EXPECT_EQ(ea->SubscriberCount<SynchronizationFinishedEvent>(), 0u);
}

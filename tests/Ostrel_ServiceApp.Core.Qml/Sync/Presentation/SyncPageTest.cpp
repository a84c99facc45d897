/*
 * Drives the synchronisation page in a window against a real view model, with a fake service and a
 * fake navigator behind it. A test opens the page, plays a run by publishing a started and a
 * finished event on the shared aggregator, lets the scene settle and then reads QML properties by
 * object name. Clicks travel the other way: from the window through the page and view model into
 * the lists the fakes record. The page changes after events have been processed, so checks come
 * after a settle.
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
using Lumivast::EntityModel::Synchronization::SynchronizationDirection;
using Lumivast::EntityModel::Synchronization::SynchronizationParameter;
using Lumivast::EntityModel::Synchronization::SynchronizationSettings;
using Lumivast::EntityModel::Synchronization::Services::Synchronization::SynchronizationInfo;
using Ostrel_ServiceApp::Core::Sync::Presentation::SyncViewModel;
using namespace Lumivast::EntityModel::Synchronization::Hosted;
using namespace Ostrel_ServiceApp::Testing;

namespace {

// The objects of that name held by the items below `root` (delegates are not QObject children
// of their view).
QList<QObject*> ObjectsInItems(QQuickItem* root, const QString& objectName)
{
    QList<QObject*> found;
    // Walks the visual tree depth first and looks at the QObject children of the items it passes,
    // so objects that are not items, such as a tool tip, are found too. The root's own QObject
    // children are not examined. An object has one parent and so appears at most once in the
    // result.
    for (QQuickItem* child : root->childItems()) {
        for (QObject* object : child->children())
            if (object->objectName() == objectName)
                found.append(object);
        found.append(ObjectsInItems(child, objectName));
    }
    return found;
}

class SyncPageTest : public PageFixture
{
protected:
    // The view model gets this same aggregator, so an event published by a test reaches it as one
    // from a real run would.
    std::shared_ptr<Lumivast::Framework::Events::EventAggregator> ea =
        std::make_shared<Lumivast::Framework::Events::EventAggregator>();
    std::shared_ptr<FakeNavigator> navigator = std::make_shared<FakeNavigator>();
    std::shared_ptr<FakeSynchronizationService> service = std::make_shared<FakeSynchronizationService>();
    // Stays empty until Open, which lets a test prepare the service first, for example its last
    // success date.
    std::unique_ptr<SyncViewModel> vm;

    // The order matters: the view model exists before the page binds to it, and the navigation
    // call comes after loading, as on arrival from the login page.
    void Open()
    {
        vm = std::make_unique<SyncViewModel>(navigator, nullptr, nullptr, ea, service,
                                             std::make_shared<RecordingLock>(),
                                             std::make_shared<Ostrel_ServiceApp::Core::Shared::Services::UiDispatcher>());
        Load(QStringLiteral("Sync/Presentation/SyncPage.qml"), vm.get());
        vm->OnNavigatedTo({{QStringLiteral("NavigateFrom"), QStringLiteral("Login")}});
        Settle();
    }
    void TearDown() override
    {
        // The page goes first because it was loaded with a raw pointer to the view model;
        // resetting the view model earlier would leave the bindings with a dangling pointer.
        PageFixture::TearDown();
        vm.reset();
    }
    // Reads the count from the QML list and not from the view model, so it also proves that the
    // binding delivers the lines.
    int Lines() const { return Find("messageList")->property("count").toInt(); }
};

} // namespace

TEST_F(SyncPageTest, ShowsTheDateAndTheLinesAndDisablesBothButtonsWhileRunning)
{
    // Set before Open so that the date is there when the page first reads it. The label shows
    // month before day and a 24-hour clock: 18:30:05 stays 18:30:05.
    service->LastSuccess = DateTime(2026, 12, 24, 18, 30, 5, 0, DateTimeKind::Local);
    Open();
    EXPECT_EQ(Find("lastSyncDateLabel")->property("text").toString(), QStringLiteral("12/24/2026 18:30:05"));
    EXPECT_EQ(Lines(), 0);
    EXPECT_NE(Find("messageListHeader"), nullptr);
    EXPECT_TRUE(Find("startButton")->isEnabled());
    EXPECT_TRUE(Find("closeButton")->isEnabled());
    EXPECT_FALSE(Find("busyIndicator")->isVisible());
    Shot(QStringLiteral("sync-after-sign-in"));

    // The click is judged by the request the fake records. The running state below is brought
    // about by the published event.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, CentreOf(Find("startButton")));
    Settle();
    EXPECT_EQ(service->Requests.size(), 1u);

    // Two failures, of which the first wraps an inner one. The inner message must not become a
    // third line; it belongs in the tool tip of its outer failure.
    const auto run = MakeRun({std::make_exception_ptr(Lumivast::Common::System::InvalidOperationException(
                                  QStringLiteral("Upload of Mould failed"),
                                  std::make_exception_ptr(Lumivast::Common::System::InvalidOperationException(
                                      QStringLiteral("[500] (InternalServerError-Internal Server Error): boom"))))),
                              std::make_exception_ptr(Lumivast::Common::System::TimeoutException(
                                  QStringLiteral("The download of Checklist timed out.")))});
    ea->Publish<SynchronizationStartedEvent>(run);
    Settle();
    EXPECT_FALSE(Find("startButton")->isEnabled());
    EXPECT_FALSE(Find("closeButton")->isEnabled());
    EXPECT_TRUE(Find("busyIndicator")->isVisible());
    Shot(QStringLiteral("sync-running"));
    // Closing during a run does nothing.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, CentreOf(Find("closeButton")));
    Settle();
    EXPECT_TRUE(navigator->Navigations.empty());

    ea->Publish<SynchronizationFinishedEvent>(run);
    Settle();
    // One line per outer failure: two failures give 2, although three exceptions were created.
    EXPECT_EQ(Lines(), 2);
    EXPECT_TRUE(Find("startButton")->isEnabled());
    EXPECT_FALSE(Find("busyIndicator")->isVisible());
    // Hovering a line shows its inner failure's message below it; a line without one shows none.
    const auto tips = ObjectsInItems(Find("messageList"), QStringLiteral("lineToolTip"));
    // Stops the test here on a wrong count, since both tips are indexed below.
    ASSERT_EQ(tips.size(), 2);
    const auto lineOf = [&](QObject* tip) { return qobject_cast<QQuickItem*>(tip->parent()); };
    // The order in which the items are found need not match the order of the lines, so the tips
    // are told apart by their text. If both were empty, tips[1] would be taken and the text check
    // below would fail.
    QObject* withInner = tips[0]->property("text").toString().isEmpty() ? tips[1] : tips[0];
    QObject* withoutInner = withInner == tips[0] ? tips[1] : tips[0];
    EXPECT_EQ(withInner->property("text").toString(), QStringLiteral("[500] (InternalServerError-Internal Server Error): boom"));
    QTest::mouseMove(window.get(), CentreOf(lineOf(withInner)));
    // A longer settle than the usual one, giving the hover time to bring up the tool tip.
    Settle(800);
    EXPECT_TRUE(withInner->property("visible").toBool());
    // The tip's y is relative to the line it belongs to, so a value of at least the line's height
    // puts it below the line instead of over its text.
    EXPECT_GE(withInner->property("y").toDouble(), lineOf(withInner)->height());
    Shot(QStringLiteral("sync-with-errors"));
    QTest::mouseMove(window.get(), CentreOf(lineOf(withoutInner)));
    // The same wait as before, so that a tip wrongly shown for this line would have had time to
    // appear before the check.
    Settle(800);
    EXPECT_FALSE(withoutInner->property("visible").toBool());
    EXPECT_FALSE(withInner->property("visible").toBool());
    // Takes the pointer off the lines so that no hover carries over into the next run and its
    // picture.
    QTest::mouseMove(window.get(), QPoint(5, 5));

    ea->Publish<SynchronizationStartedEvent>(MakeRun({}));
    ea->Publish<SynchronizationFinishedEvent>(MakeRun({}));
    Settle();
    // A run without failures still leaves one line, and the two from the failed run are gone: the
    // list is replaced, not extended.
    EXPECT_EQ(Lines(), 1);
    Shot(QStringLiteral("sync-successful"));

    // The same click that did nothing during the run now navigates, exactly once.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, CentreOf(Find("closeButton")));
    Settle();
    ASSERT_EQ(navigator->Navigations.size(), 1u);
    EXPECT_EQ(navigator->Navigations[0].Name, QStringLiteral("DashboardPage"));
}

TEST_F(SyncPageTest, ALongListScrollsInsideItsHeightAndTheButtonsStayVisible)
{
    Open();
    std::vector<std::exception_ptr> failures;
    // Thirty lines are far more than fit, which forces the list to scroll.
    for (int i = 0; i < 30; ++i)
        failures.push_back(std::make_exception_ptr(
            Lumivast::Common::System::InvalidOperationException(QStringLiteral("Failure %1").arg(i))));
    const auto run = MakeRun(failures);
    ea->Publish<SynchronizationStartedEvent>(run);
    ea->Publish<SynchronizationFinishedEvent>(run);
    Settle();
    auto* list = Find("messageList");
    EXPECT_EQ(Lines(), 30);
    // The view keeps its height of 300 while the content grows beyond it; the two checks together
    // show that it scrolls instead of stretching.
    EXPECT_DOUBLE_EQ(list->height(), 300.0);
    EXPECT_GT(list->property("contentHeight").toDouble(), 300.0);
    auto* start = Find("startButton");
    // Maps the button's lower edge to scene coordinates, because its own y is relative to its
    // parent and cannot be compared with the window height.
    const QPointF bottom = start->mapToScene(QPointF(0, start->height()));
    EXPECT_LT(bottom.y(), window->height());
    Shot(QStringLiteral("sync-long-list"));
}

TEST_F(SyncPageTest, LongMessagesWrapInsideTheList)
{
    Open();
    // The engine's texts as they come: one with blanks, one with a reply that has none.
    const QString withBlanks = QStringLiteral(
        "The download of DeliveryControlChecklistResultMeasurement failed after the third page because the "
        "server closed the connection while the rows were read, and the run stopped there.");
    // The part in braces has no blank to break at, so wrapping at words alone would let it run
    // past the edge.
    const QString withoutBlanks = QStringLiteral(
        "Refresh failed: [400] (BadRequest-Bad Request): "
        "{\"error\":\"invalid_grant\",\"error_description\":\"The_refresh_token_has_expired_or_was_revoked_by_"
        "the_server_at_http://127.0.0.1:8080/api/auth/refresh\"}");
    const auto run = MakeRun({std::make_exception_ptr(Lumivast::Common::System::InvalidOperationException(withBlanks)),
                              std::make_exception_ptr(Lumivast::Common::System::InvalidOperationException(withoutBlanks))});
    ea->Publish<SynchronizationStartedEvent>(run);
    ea->Publish<SynchronizationFinishedEvent>(run);
    Settle();
    ASSERT_EQ(Lines(), 2);
    auto* list = Find("messageList");
    // Right edge of the list in scene coordinates, the common measure for texts nested at
    // different depths.
    const qreal listRight = list->mapToScene(QPointF(list->width(), 0)).x();
    const auto texts = ObjectsInItems(list, QStringLiteral("lineText"));
    ASSERT_EQ(texts.size(), 2);
    for (QObject* object : texts) {
        auto* text = qobject_cast<QQuickItem*>(object);
        ASSERT_NE(text, nullptr);
        // contentWidth is the width the text really takes up, which can exceed the item's width
        // when a long word is not broken.
        const qreal painted = text->property("contentWidth").toDouble();
        // Half a pixel of tolerance absorbs rounding in the text layout.
        EXPECT_LE(painted, text->width() + 0.5) << text->property("text").toString().toStdString();
        // Needed besides the check above: a text item wider than the list would hold its text and
        // still stick out.
        EXPECT_LE(text->mapToScene(QPointF(painted, 0)).x(), listRight);
        // More than one line proves wrapping; a text cut off with an ellipsis would pass the width
        // checks on a single line.
        EXPECT_GT(text->property("lineCount").toInt(), 1);
    }
    Shot(QStringLiteral("sync-long-messages"));
}

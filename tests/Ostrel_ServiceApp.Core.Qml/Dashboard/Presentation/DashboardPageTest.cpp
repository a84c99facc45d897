#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/DashboardViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldInfoViewModel.h"

#include "tests/Ostrel_ServiceApp.Core.Qml/PageFixture.h"
#include "tests/Ostrel_ServiceApp.Core/support/MouldSelectionFakes.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakePdfServices.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeSynchronization.h"
#include "tests/Ostrel_ServiceApp.Core/support/RecordingLoginService.h"
#include "tests/support/QtPrinting.h"

#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/SynchronizationFinishedEvent.h"

using Lumivast::Common::System::DateTime;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::DashboardViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldDetailViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldSelectionViewModel;
using Ostrel_ServiceApp::Core::Sync::Presentation::SyncViewModel;
using namespace Ostrel_ServiceApp::Testing;

namespace {

class DashboardPageTest : public PageFixture
{
protected:
    std::shared_ptr<Lumivast::Framework::Events::EventAggregator> ea =
        std::make_shared<Lumivast::Framework::Events::EventAggregator>();
    std::shared_ptr<FakeNavigator> navigator = std::make_shared<FakeNavigator>();
    MouldSelectionFakes fakes;
    std::shared_ptr<FakeMouldUseCases> useCases = fakes.useCases;
    std::shared_ptr<FakeTranslationService> translations = fakes.translations;
    std::shared_ptr<FakeServiceGroupsService> groups = fakes.groups;
    std::shared_ptr<FakeSparepartService> spareparts = fakes.spareparts;
    std::shared_ptr<FakeSynchronizationService> synchronization = std::make_shared<FakeSynchronizationService>();
    std::shared_ptr<MouldSelectionViewModel> selection = fakes.Make(ea);
    std::shared_ptr<MouldDetailViewModel> detail = std::make_shared<MouldDetailViewModel>(navigator, nullptr, nullptr, ea);
    std::shared_ptr<Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldInfoViewModel> form =
        std::make_shared<Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldInfoViewModel>(
            navigator, nullptr, nullptr, ea, useCases, std::make_shared<FakePdfPathService>(),
            std::make_shared<FakePdfService>(), std::make_shared<RecordingToastService>());
    std::shared_ptr<SyncViewModel> sync = std::make_shared<SyncViewModel>(
        navigator, nullptr, nullptr, ea, synchronization, std::make_shared<RecordingLock>(), fakes.dispatcher);
    std::shared_ptr<RecordingLoginService> login = std::make_shared<RecordingLoginService>();
    std::unique_ptr<DashboardViewModel> vm =
        std::make_unique<DashboardViewModel>(navigator, nullptr, nullptr, ea, login, selection, detail, sync);

    void Open()
    {
        groups->Names = {QStringLiteral("Wartung groß"), QStringLiteral("Wartung klein")};
        spareparts->ListNames = {QStringLiteral("Standardliste")};
        synchronization->LastSuccess = DateTime(2026, 12, 27, 8, 15, 0);
        useCases->Moulds = std::vector<std::shared_ptr<Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel>>{
            MakeMould(QStringLiteral("K-1001"), QStringLiteral("Kokille 1001 Breitseite"), QStringLiteral("CuAg")),
            MakeMould(QStringLiteral("K-1002"), QStringLiteral("Kokille 1002 Schmalseite"), QStringLiteral("CuCrZr")),
            MakeMould(QStringLiteral("K-2001"), QStringLiteral("Rohrkokille 2001"), QStringLiteral("CuAg"))};
        detail->SetMouldInfo(form);
        Load(QStringLiteral("Dashboard/Presentation/DashboardPage.qml"), vm.get());
        Settle();
    }
    void TearDown() override
    {
        PageFixture::TearDown();
        vm.reset();
    }
    int Rows() { return Find("mouldList")->property("count").toInt(); }
    QQuickItem* Row(int index)
    {
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(Find("mouldList"), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
        EXPECT_NE(row, nullptr) << "no row " << index;
        return row;
    }
    QString Header() { return Find("headerLabel")->property("text").toString(); }
    void Type(const char* keys)
    {
        for (const char* key = keys; *key; ++key)
            QTest::keyClick(window.get(), *key);
    }
    void Click(QQuickItem* item)
    {
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, CentreOf(item));
        Settle();
    }
};

} // namespace

TEST_F(DashboardPageTest, ThePaneGoesFromTheHintToANewMouldToAStoredMouldsFormAndItsChecklists)
{
    Open();
    // Shown, the list pane loaded the moulds and the box the date.
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(translations->Loads, 1);
    EXPECT_TRUE(Find("lastSyncDateGroup")->isVisible());
    EXPECT_TRUE(Find("noMouldPlaceholder")->isVisible());
    EXPECT_EQ(Find("noMouldText")->property("text").toString(),
              QStringLiteral("Wählen Sie eine Kokille aus oder erstellen Sie eine neue."));
    EXPECT_EQ(Find("searchField")->property("placeholderText").toString(), QStringLiteral("Kokille suchen"));
    Shot(QStringLiteral("dashboard-no-mould"));

    Click(Find("newMouldButton"));
    EXPECT_FALSE(Find("noMouldPlaceholder")->isVisible());
    EXPECT_EQ(Header(), QStringLiteral("Neue Kokille anlegen"));
    EXPECT_FALSE(Find("switchViewsButton")->isVisible());
    EXPECT_TRUE(Find("mouldInfoSlot")->isVisible());
    EXPECT_FALSE(Find("checklistSlot")->isVisible());
    EXPECT_EQ(Rows(), 3);
    ASSERT_TRUE(selection->SelectedMould());
    EXPECT_EQ(selection->SelectedMould()->AvailabelServiceGroups()->Count(), 2);
    Shot(QStringLiteral("dashboard-new-mould"));

    Click(Row(1));
    EXPECT_EQ(selection->SelectedMould()->OstrelId(), QStringLiteral("K-1002"));
    EXPECT_EQ(detail->Mould(), selection->SelectedMould());
    EXPECT_EQ(Header(), QStringLiteral("Kokille ansehen"));
    EXPECT_TRUE(Find("switchViewsButton")->isVisible());
    EXPECT_TRUE(Find("mouldInfoSlot")->isVisible());
    Shot(QStringLiteral("dashboard-stored-mould-form"));

    Click(Find("switchViewsButton"));
    EXPECT_FALSE(Find("mouldInfoSlot")->isVisible());
    EXPECT_TRUE(Find("checklistSlot")->isVisible());
    Shot(QStringLiteral("dashboard-stored-mould-checklists"));

    // A new mould returns to the form.
    Click(Find("newMouldButton"));
    EXPECT_TRUE(Find("mouldInfoSlot")->isVisible());
    EXPECT_FALSE(Find("switchViewsButton")->isVisible());
}

TEST_F(DashboardPageTest, TypingFiltersTheListOnEveryKeyAndTheClearButtonShowsAllAgain)
{
    Open();
    auto* search = Find("searchField");
    Click(search);
    Type("CUAG");
    Settle();
    EXPECT_EQ(selection->SearchTerm(), QStringLiteral("CUAG"));
    EXPECT_EQ(Rows(), 2);
    QTest::keyClick(window.get(), Qt::Key_Space);
    Settle();
    EXPECT_EQ(Rows(), 0);
    QTest::keyClick(window.get(), Qt::Key_Backspace);
    QTest::keyClick(window.get(), Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(selection->SearchTerm(), QStringLiteral("CUA"));
    EXPECT_EQ(Rows(), 2);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(window.get(), Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(Rows(), 3);
    Type("2001");
    Settle();
    EXPECT_EQ(Rows(), 1);
    Shot(QStringLiteral("dashboard-search"));

    Click(Find("clearSearchButton"));
    EXPECT_EQ(selection->SearchTerm(), QStringLiteral(""));
    EXPECT_EQ(Rows(), 3);
    EXPECT_FALSE(Find("clearSearchButton")->isVisible());
}

TEST_F(DashboardPageTest, TheSignOutButtonInTheHeaderSignsOutAndShowsTheLoginPage)
{
    Open();
    auto* logout = Find("logoutButton");
    ASSERT_NE(logout, nullptr);
    EXPECT_TRUE(logout->isVisible());
    EXPECT_TRUE(logout->isEnabled());
    EXPECT_EQ(logout->property("text").toString(), QStringLiteral("Abmelden"));
    // In the header at the right end, beside the synchronisation box and above the detail pane.
    const QRectF button = logout->mapRectToScene(QRectF(0, 0, logout->width(), logout->height()));
    auto* syncButton = Find("messagesButton");
    const QRectF box = syncButton->mapRectToScene(QRectF(0, 0, syncButton->width(), syncButton->height()));
    EXPECT_GT(button.left(), box.right());
    EXPECT_NEAR(button.right(), window->width() - 10, 1);
    EXPECT_GE(button.top(), 10);
    EXPECT_LE(button.bottom(), 70);
    EXPECT_DOUBLE_EQ(Find("dashboardHeader")->height(), 60);
    auto* pane = Find("mouldDetailView");
    EXPECT_DOUBLE_EQ(pane->mapToScene(QPointF(0, 0)).y(), 80) << "the detail pane right below the header";
    Shot(QStringLiteral("dashboard-header"));

    Click(logout);
    EXPECT_EQ(login->Logouts, 1);
    ASSERT_FALSE(navigator->Navigations.empty());
    EXPECT_EQ(navigator->Navigations.back().Name, QStringLiteral("LoginPage"));
}

TEST_F(DashboardPageTest, AfterASynchronisationTheListStillHighlightsTheMouldTheDetailPaneShows)
{
    Open();
    Click(Row(1));
    EXPECT_TRUE(Row(1)->property("highlighted").toBool());
    const auto shown = detail->Mould();

    useCases->Moulds = std::vector<std::shared_ptr<Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel>>{
        MakeMould(QStringLiteral("K-1001"), QStringLiteral("Kokille 1001 Breitseite"), QStringLiteral("CuAg")),
        MakeMould(QStringLiteral("K-1002"), QStringLiteral("Kokille 1002 Schmalseite"), QStringLiteral("CuCrZr")),
        MakeMould(QStringLiteral("K-2001"), QStringLiteral("Rohrkokille 2001"), QStringLiteral("CuAg"))};
    ea->Publish<Lumivast::EntityModel::Synchronization::Hosted::SynchronizationFinishedEvent>(MakeRun({}));
    Settle(200);
    ASSERT_EQ(Rows(), 3);
    EXPECT_NE(selection->FilteredMoulds()[1], selection->SelectedMould()) << "the list holds new objects";
    EXPECT_EQ(detail->Mould(), shown);
    EXPECT_TRUE(Row(1)->property("highlighted").toBool());
    EXPECT_FALSE(Row(0)->property("highlighted").toBool());
    Shot(QStringLiteral("dashboard-after-synchronisation"));
}

/*
 * Runs the whole dashboard page over its real view models, with fakes for the data, navigation,
 * login and synchronisation behind them. `Open` fills the fakes and then loads the page, which
 * reads the moulds as soon as it is shown; the tests tap and type, and compare what the page
 * displays with the view models and the fakes' records. The view models share one event
 * aggregator, so an event published by a test reaches them as in the running program. Data that
 * depends on a loaded mould is added after `Open` and before its row is tapped.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistProgressViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/DashboardViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldInfoViewModel.h"

#include "tests/Ostrel_ServiceApp.Core.Qml/PageFixture.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeChecklistProvider.h"
#include "tests/Ostrel_ServiceApp.Core/support/MouldSelectionFakes.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakePdfServices.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeSynchronization.h"
#include "tests/Ostrel_ServiceApp.Core/support/RecordingLoginService.h"
#include "tests/support/QtPrinting.h"

#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/SynchronizationFinishedEvent.h"

using Lumivast::Common::System::DateTime;
using Ostrel_ServiceApp::Core::Checklist::Presentation::ChecklistProgressViewModel;
using Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart::SparepartViewModel;
using Ostrel_ServiceApp::Core::Shared::Enums::ChecklistType;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::DashboardViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldDetailViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldSelectionViewModel;
using Ostrel_ServiceApp::Core::Sync::Presentation::SyncViewModel;
using namespace Ostrel_ServiceApp::Testing;

namespace {

// The members are built in the order of their declaration, and later ones take earlier ones as
// constructor arguments: `selection` needs `fakes` and `ea`, and `vm` needs nearly all of them.
// Moving one up would hand on a pointer that is not set yet.
class DashboardPageTest : public PageFixture
{
protected:
    std::shared_ptr<Lumivast::Framework::Events::EventAggregator> ea =
        std::make_shared<Lumivast::Framework::Events::EventAggregator>();
    std::shared_ptr<FakeNavigator> navigator = std::make_shared<FakeNavigator>();
    MouldSelectionFakes fakes;
    // These four are further handles on objects inside `fakes`, not separate fakes. A change made
    // through them, such as another list of moulds, is what `selection` finds at its next load.
    std::shared_ptr<FakeMouldUseCases> useCases = fakes.useCases;
    std::shared_ptr<FakeTranslationService> translations = fakes.translations;
    std::shared_ptr<FakeServiceGroupsService> groups = fakes.groups;
    std::shared_ptr<FakeSparepartService> spareparts = fakes.spareparts;
    std::shared_ptr<FakeSynchronizationService> synchronization = std::make_shared<FakeSynchronizationService>();
    std::shared_ptr<MouldSelectionViewModel> selection = fakes.Make(ea);
    std::shared_ptr<MouldDetailViewModel> detail = std::make_shared<MouldDetailViewModel>(navigator, nullptr, nullptr, ea);
    std::shared_ptr<FakePdfPathService> paths = std::make_shared<FakePdfPathService>();
    // The form works on the same use cases as the list. Its report files come from `paths`, which
    // a test fills for a mould before selecting it.
    std::shared_ptr<Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldInfoViewModel> form =
        std::make_shared<Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldInfoViewModel>(
            navigator, nullptr, nullptr, ea, useCases, paths, std::make_shared<FakePdfService>(), std::make_shared<RecordingToastService>());
    std::shared_ptr<SyncViewModel> sync = std::make_shared<SyncViewModel>(
        navigator, nullptr, nullptr, ea, synchronization, std::make_shared<RecordingLock>(), fakes.dispatcher);
    std::shared_ptr<RecordingLoginService> login = std::make_shared<RecordingLoginService>();
    // Held by a unique pointer so that `TearDown` can choose the moment at which it goes.
    std::unique_ptr<DashboardViewModel> vm =
        std::make_unique<DashboardViewModel>(navigator, nullptr, nullptr, ea, login, selection, detail, sync);

    void Open()
    {
        // The fakes are filled before the page is loaded because showing it triggers the loading
        // of the moulds. Set later, these values would miss that first load and the list would
        // come up empty.
        groups->Names = {QStringLiteral("Wartung groß"), QStringLiteral("Wartung klein")};
        spareparts->ListNames = {QStringLiteral("Standardliste")};
        synchronization->LastSuccess = DateTime(2026, 12, 27, 8, 15, 0);
        // The three moulds differ on purpose for the search: two are of "CuAg" and one of
        // "CuCrZr", and "2001" appears in the last one alone. Their order here is the order of the
        // rows the tests tap.
        useCases->Moulds = std::vector<std::shared_ptr<Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel>>{
            MakeMould(QStringLiteral("K-1001"), QStringLiteral("Kokille 1001 Breitseite"), QStringLiteral("CuAg")),
            MakeMould(QStringLiteral("K-1002"), QStringLiteral("Kokille 1002 Schmalseite"), QStringLiteral("CuCrZr")),
            MakeMould(QStringLiteral("K-2001"), QStringLiteral("Rohrkokille 2001"), QStringLiteral("CuAg"))};
        // The detail view model is built without a form; it gets it here, before the page binds to
        // it.
        detail->SetMouldInfo(form);
        Load(QStringLiteral("Dashboard/Presentation/DashboardPage.qml"), vm.get());
        Settle();
    }
    void TearDown() override
    {
        // The page goes first, while the view model it is bound to still exists. The other way
        // round its bindings would run against a destroyed object.
        PageFixture::TearDown();
        vm.reset();
    }
    int Rows() { return Find("mouldList")->property("count").toInt(); }
    // Returns null, with a failure reported, when the list has not created that row. A fatal
    // assertion is not possible in a function that returns a value.
    QQuickItem* Row(int index)
    {
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(Find("mouldList"), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
        EXPECT_NE(row, nullptr) << "no row " << index;
        return row;
    }
    QString Header() { return Find("headerLabel")->property("text").toString(); }
    // The keys go to the window and from there to whatever has the focus, so the field has to be
    // tapped first. Bindings are not given time here; the callers do that with `Settle`.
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
    //! The spare-part list of the demo data, one part of it from a maker with a long name.
    static QList<std::shared_ptr<SparepartViewModel>> DemoParts()
    {
        struct Part
        {
            // Pointers and not strings, so that a part without a standard, a drawing or a maker
            // can be written as nullptr.
            const char16_t* description;
            int materialNr;
            const char16_t* dimension;
            const char16_t* din;
            const char16_t* material;
            const char16_t* drawing;
            int partNr, part;
            const char16_t* manufacturer;
        };
        // The part with the long maker's name comes first, which puts it in row 0, where the grid
        // test looks for a text that is cut.
        const Part parts[] = {
            {u"Kupferplatte Breitseite", 400100, u"1900x900x45", nullptr, u"CuAg", u"D-1001", 1, 2,
             u"Gießerei- und Kokillentechnik Nordrhein-Westfalen GmbH & Co. KG"},
            {u"Dichtung Wasserkasten", 400200, u"DN 40", u"DIN 3770", u"FKM", nullptr, 2, 8, nullptr},
            {u"Kupferplatte Schmalseite", 400300, u"230x900x40", nullptr, u"CuAg", u"D-1002", 3, 2, nullptr},
            {u"Zylinderschraube", 400410, u"M12x40", u"DIN 912", u"8.8", nullptr, 4, 24, nullptr},
            {u"O-Ring Kühlwasser", 400520, u"50x4", u"DIN 3771", u"EPDM", nullptr, 5, 16, nullptr},
            {u"Thermoelement Typ K", 400610, u"Ø 3 mm", nullptr, u"Inconel", u"D-1010", 6, 12, nullptr},
        };
        // A missing text becomes a null string instead of being read through a null pointer.
        const auto text = [](const char16_t* value) { return value ? QString::fromUtf16(value) : QString(); };
        QList<std::shared_ptr<SparepartViewModel>> rows;
        for (const Part& part : parts) {
            auto row = std::make_shared<SparepartViewModel>();
            row->SetSparepartId(QUuid::createUuid());
            // The index counts from 1: the list is still empty for the first part, so that gets 0
            // + 1.
            row->SetIndex(int(rows.size()) + 1);
            row->SetDescription(text(part.description));
            row->SetMaterialNr(part.materialNr);
            row->SetDimension(text(part.dimension));
            row->SetDin(text(part.din));
            row->SetMaterial(text(part.material));
            row->SetDrawing(text(part.drawing));
            row->SetPartNr(part.partNr);
            row->SetPart(part.part);
            row->SetManufacturer(text(part.manufacturer));
            rows.append(row);
        }
        return rows;
    }
};

} // namespace

// Goes through the detail pane's states in one run, because each step has to leave the pane right
// for the next: hint, new mould, stored mould's form, its checklists, and back to a new mould.
TEST_F(DashboardPageTest, ThePaneGoesFromTheHintToANewMouldToAStoredMouldsFormAndItsChecklists)
{
    Open();
    // Shown, the list pane loaded the moulds and the box the date.
    EXPECT_EQ(Rows(), 3);
    // Opening the page loads the translations once, not again for each view model that shows
    // texts.
    EXPECT_EQ(translations->Loads, 1);
    EXPECT_TRUE(Find("lastSyncDateGroup")->isVisible());
    EXPECT_TRUE(Find("noMouldPlaceholder")->isVisible());
    EXPECT_EQ(Find("noMouldText")->property("text").toString(),
              QStringLiteral("Wählen Sie eine Kokille aus oder erstellen Sie eine neue."));
    EXPECT_EQ(Find("searchField")->property("placeholderText").toString(), QStringLiteral("Kokille suchen"));
    Shot(QStringLiteral("dashboard-no-mould"));

    // A new mould has no checklists to switch to, so the form shows and the switch button stays
    // hidden.
    Click(Find("newMouldButton"));
    EXPECT_FALSE(Find("noMouldPlaceholder")->isVisible());
    EXPECT_EQ(Header(), QStringLiteral("Neue Kokille anlegen"));
    EXPECT_FALSE(Find("switchViewsButton")->isVisible());
    EXPECT_TRUE(Find("mouldInfoSlot")->isVisible());
    EXPECT_FALSE(Find("checklistSlot")->isVisible());
    // The new mould is selected but not stored, so the list does not grow.
    EXPECT_EQ(Rows(), 3);
    ASSERT_TRUE(selection->SelectedMould());
    // The two are the service groups that `Open` put into the fake; the new mould is offered them
    // at once.
    EXPECT_EQ(selection->SelectedMould()->AvailabelServiceGroups()->Count(), 2);
    Shot(QStringLiteral("dashboard-new-mould"));

    // Row 1 is the second mould of `Open`. From here the heading changes to viewing and the switch
    // button appears, since this mould is stored.
    Click(Row(1));
    EXPECT_EQ(selection->SelectedMould()->OstrelId(), QStringLiteral("K-1002"));
    // List and detail pane must hold the same object, not two with equal content, or an edit in
    // the form would not reach the selected mould.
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
    // The checklists were open just before. Kept open, they would leave the new mould without its
    // form, and with the button hidden there would be no way back to it.
    EXPECT_TRUE(Find("mouldInfoSlot")->isVisible());
    EXPECT_FALSE(Find("switchViewsButton")->isVisible());
}

// Checks the number of rows after typing and deleting, without a return key or a search button in
// between.
TEST_F(DashboardPageTest, TypingFiltersTheListOnEveryKeyAndTheClearButtonShowsAllAgain)
{
    Open();
    auto* search = Find("searchField");
    Click(search);
    // Capitals find "CuAg", so case does not matter. The term matches the material, which the two
    // moulds K-1001 and K-2001 have in common.
    Type("CUAG");
    Settle();
    EXPECT_EQ(selection->SearchTerm(), QStringLiteral("CUAG"));
    EXPECT_EQ(Rows(), 2);
    // A trailing blank is part of the term: "CUAG " occurs in no mould, so no row is left.
    QTest::keyClick(window.get(), Qt::Key_Space);
    Settle();
    EXPECT_EQ(Rows(), 0);
    // The first backspace takes the blank and the second the G, which leaves "CUA". That still
    // excludes "CuCrZr", so two rows remain.
    QTest::keyClick(window.get(), Qt::Key_Backspace);
    QTest::keyClick(window.get(), Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(selection->SearchTerm(), QStringLiteral("CUA"));
    EXPECT_EQ(Rows(), 2);
    // Three more empty the field letter by letter, and an empty term lets all moulds through.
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
    // The clear button is shown only while there is something to clear.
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
    // The button ends 10 before the window's right edge; the tolerance of 1 covers a layout that
    // falls on fractions.
    EXPECT_NEAR(button.right(), window->width() - 10, 1);
    // The header is 60 high and starts at 10, so the button must lie between 10 and 70. Another
    // gap of 10 puts the detail pane at 80, as checked below.
    EXPECT_GE(button.top(), 10);
    EXPECT_LE(button.bottom(), 70);
    EXPECT_DOUBLE_EQ(Find("dashboardHeader")->height(), 60);
    auto* pane = Find("mouldDetailView");
    EXPECT_DOUBLE_EQ(pane->mapToScene(QPointF(0, 0)).y(), 80) << "the detail pane right below the header";
    Shot(QStringLiteral("dashboard-header"));

    Click(logout);
    EXPECT_EQ(login->Logouts, 1);
    // Fatal, because taking the last element of an empty list is undefined.
    ASSERT_FALSE(navigator->Navigations.empty());
    EXPECT_EQ(navigator->Navigations.back().Name, QStringLiteral("LoginPage"));
}

// A synchronisation replaces the objects in the list while the detail pane keeps the one being
// worked on. The highlight therefore cannot rest on comparing pointers.
TEST_F(DashboardPageTest, AfterASynchronisationTheListStillHighlightsTheMouldTheDetailPaneShows)
{
    Open();
    Click(Row(1));
    EXPECT_TRUE(Row(1)->property("highlighted").toBool());
    // Kept to show afterwards that the pane still holds this very object and was not switched to
    // the reloaded one.
    const auto shown = detail->Mould();

    // The same three moulds as in `Open`, but newly made, as a reload would deliver them. They
    // have to be in the fake before the event is published, since the event is what makes the list
    // load again.
    useCases->Moulds = std::vector<std::shared_ptr<Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel>>{
        MakeMould(QStringLiteral("K-1001"), QStringLiteral("Kokille 1001 Breitseite"), QStringLiteral("CuAg")),
        MakeMould(QStringLiteral("K-1002"), QStringLiteral("Kokille 1002 Schmalseite"), QStringLiteral("CuCrZr")),
        MakeMould(QStringLiteral("K-2001"), QStringLiteral("Rohrkokille 2001"), QStringLiteral("CuAg"))};
    ea->Publish<Lumivast::EntityModel::Synchronization::Hosted::SynchronizationFinishedEvent>(MakeRun({}));
    // Reloading takes more than one turn of the event loop, hence the longer wait before the rows
    // are counted.
    Settle(200);
    ASSERT_EQ(Rows(), 3);
    // Makes sure that the case is really the one meant: were the old objects still listed, the
    // highlight would prove nothing.
    EXPECT_NE(selection->FilteredMoulds()[1], selection->SelectedMould()) << "the list holds new objects";
    EXPECT_EQ(detail->Mould(), shown);
    EXPECT_TRUE(Row(1)->property("highlighted").toBool());
    EXPECT_FALSE(Row(0)->property("highlighted").toBool());
    Shot(QStringLiteral("dashboard-after-synchronisation"));
}

// However wide the window, every column of the spare-part grid stays in view, the amount (the one
// that takes input) above all; long texts end with "…" and show whole on hover, and a sideways
// drag moves nothing out of view.
TEST_F(DashboardPageTest, TheSparepartGridKeepsEveryColumnInViewAtBothWindowSizes)
{
    auto provider = std::make_shared<FakeChecklistProvider>();
    auto progress = std::make_shared<ChecklistProgressViewModel>(navigator, nullptr, nullptr, ea, provider,
                                                                 std::make_shared<RecordingToastService>());
    // The progress view model is set before the page is loaded, so the checklist side of the pane
    // has it from the start.
    vm->SetChecklistProgress(progress);
    const auto checklist = FakeChecklistProvider::MakeChecklist(QStringLiteral("Demontage und Reinigung"), {ChecklistType::Spareparts});
    (*checklist->Entries())[0]->Result()->AddSpareparts(DemoParts());
    Open();
    // The fake finds checklists by the mould's address, and the list's objects are not there until
    // the page has loaded. So this comes after `Open`, and before the tap that selects the mould.
    provider->checklistsByMould.insert(selection->FilteredMoulds()[0].get(), {checklist});
    Click(Row(0));
    Click(Find("switchViewsButton"));
    // The panes come from loaders, outside the page's object tree.
    auto* grid = ItemBelow(qobject_cast<QQuickItem*>(page), QStringLiteral("sparepartsGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    auto* table = grid->property("table").value<QQuickItem*>();

    // The wide size comes first, so the second round checks that an already laid out grid shrinks
    // with the window. The window then stays at 1366 for the hover and the input checks after the
    // loop.
    for (const QSize size : {QSize(1920, 1080), QSize(1366, 768)}) {
        Resize(size);
        const std::string at = std::to_string(size.width());
        // Measured again for each size. The half pixel allowed in the comparisons is for column
        // widths that are not whole numbers.
        const QRectF view = SceneRect(grid);
        ASSERT_LE(view.right(), size.width()) << at;
        // There are eleven columns, 0 to 10. Column 10 is the amount and column 9 the maker; the
        // cells are named by row and then column, so "cell_0_10" is the amount of the first part.
        for (int column = 0; column < 11; ++column) {
            QQuickItem* header = ItemBelow(grid, QStringLiteral("gridHeaderCell%1").arg(column));
            ASSERT_NE(header, nullptr) << column;
            EXPECT_GE(SceneRect(header).left(), view.left() - 0.5) << at << ", column " << column;
            EXPECT_LE(SceneRect(header).right(), view.right() + 0.5) << at << ", column " << column;
        }
        QQuickItem* amount = ItemBelow(grid, QStringLiteral("cell_0_10"));
        ASSERT_NE(amount, nullptr) << at;
        EXPECT_LE(SceneRect(amount).right(), view.right() + 0.5) << at;
        // Content no wider than the table means there is nothing to scroll to, which is also why
        // the drag further down must have no effect.
        EXPECT_LE(table->property("contentWidth").toReal(), table->width() + 0.5) << at;

        // The long maker's name ends with "…"; every text that is cut does, none runs over its cell.
        for (int column = 0; column < 10; ++column) {
            QQuickItem* cell = ItemBelow(grid, QStringLiteral("cell_0_%1").arg(column));
            ASSERT_NE(cell, nullptr) << at << ", column " << column;
            // With no name given, this takes the first item found inside the cell, and its text
            // properties are read below.
            auto* text = cell->findChild<QQuickItem*>();
            EXPECT_NE(text->property("elide").toInt(), 0) << at << ", column " << column;
            EXPECT_LE(text->property("paintedWidth").toReal(), cell->width()) << at << ", column " << column;
        }
        auto* maker = ItemBelow(grid, QStringLiteral("cell_0_9"))->findChild<QQuickItem*>();
        EXPECT_TRUE(maker->property("truncated").toBool()) << at;
        Shot(QStringLiteral("dashboard-spareparts-%1").arg(size.width()));

        // A sideways drag over the grid leaves every column where it is.
        const QPoint from = CentreOf(table);
        // The drag goes 400 to the left in ten steps of 40. A view takes up a drag from a series
        // of moves, so a single jump from press to release would not test it.
        QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window.get(), from - QPoint(40 * step, 0));
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, from - QPoint(400, 0));
        // A drag can go on moving the content after the release; the longer wait lets that end
        // before the position is read.
        Settle(300);
        EXPECT_EQ(table->property("contentX").toReal(), 0) << at;
        EXPECT_GE(SceneRect(ItemBelow(grid, QStringLiteral("gridHeaderCell0"))).left(), view.left() - 0.5) << at;
    }
    auto* maker = ItemBelow(grid, QStringLiteral("cell_0_9"))->findChild<QQuickItem*>();
    EXPECT_EQ(ToolTipOver(maker), QStringLiteral("Gießerei- und Kokillentechnik Nordrhein-Westfalen GmbH & Co. KG"));
    Shot(QStringLiteral("dashboard-spareparts-tip"));

    // The amount still takes input at the narrower width.
    Click(ItemBelow(grid, QStringLiteral("cell_1_10")));
    EXPECT_TRUE(grid->property("editor").value<QQuickItem*>()->isVisible());
}

// A long report name ends with "…" inside the form (at both window sizes) and shows whole on hover.
TEST_F(DashboardPageTest, LongReportNamesEndWithAnEllipsisInsideTheFormAndShowWholeOnHover)
{
    Open();
    const auto mould = selection->FilteredMoulds()[0];
    // Long enough to be cut even in the wide window, as the loop expects it to be at both sizes.
    // The short name beside it is the counter-check.
    const QString longName = QStringLiteral(
        "2026-12-27-08-15-00_Kokille 1001 Breitseite mit Wasserkasten und Fußrollen_Demontage und Reinigung der Kühlwasseranschlüsse.pdf");
    const QString shortName = QStringLiteral("K1_Sichtprüfung.pdf");
    // The folders are looked up by the mould's id, and the form lists the files when the mould is
    // selected, so they are filled in before the row is tapped. A file is given as its path and
    // then the name to show.
    paths->Folders[mould->Id()] = {{QStringLiteral("/pdf/1/") + longName, longName}, {QStringLiteral("/pdf/1/") + shortName, shortName}};
    Click(Row(0));
    ASSERT_EQ(form->Files().Count(), 2);
    auto* list = Find("fileList");
    ASSERT_NE(list, nullptr);

    for (const QSize size : {QSize(1920, 1080), QSize(1366, 768)}) {
        Resize(size);
        const std::string at = std::to_string(size.width());
        // The list, the button and the name are checked against the edges of the pane and the list
        // as they are at this size, so the same lines hold for both windows.
        const QRectF pane = SceneRect(Find("mouldDetailView"));
        QQuickItem* name = ItemBelow(list, QStringLiteral("file_") + longName);
        ASSERT_NE(name, nullptr) << at;
        EXPECT_LE(SceneRect(list).right(), pane.right()) << at;
        EXPECT_LE(SceneRect(Find("pdfButton")).right(), pane.right()) << at;
        EXPECT_LE(SceneRect(name).right(), SceneRect(list).right() + 0.5) << at;
        // The painted width is that of the text after cutting. It has to fit the item, and
        // `truncated` confirms that it does so by being cut and not because the name was short.
        EXPECT_LE(name->property("paintedWidth").toReal(), name->width()) << at;
        EXPECT_TRUE(name->property("truncated").toBool()) << at;
        // The short name must come through whole, or a layout that left too little room for all
        // names would pass as well.
        EXPECT_FALSE(ItemBelow(list, QStringLiteral("file_") + shortName)->property("truncated").toBool()) << at;
        Shot(QStringLiteral("dashboard-stored-mould-reports-%1").arg(size.width()));
    }
    // Hovering gives the whole name back, including the part the ellipsis hides. This runs after
    // the loop, at the narrower width.
    EXPECT_EQ(ToolTipOver(ItemBelow(list, QStringLiteral("file_") + longName)), longName);
    Shot(QStringLiteral("dashboard-stored-mould-reports-tip"));
    EXPECT_EQ(ToolTipOver(ItemBelow(list, QStringLiteral("file_") + shortName)), QStringLiteral(""));
}

/*
 * Drives the checklist page with simulated clicks, keys and wheel turns, and compares what the
 * page shows with the state of the view model and the saves recorded by a fake provider. A test
 * normally prepares its entries first, then calls Open, which publishes a mould, lets the view
 * model pick up the checklists and loads the page on top of it. Input and commands are followed by
 * Settle so that bindings and queued work are done before anything is read. Entries are shared
 * between test and page, so a test can read a result directly after typing into the page.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistProgressViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/Events/SelectMouldEvent.h"

#include "tests/Ostrel_ServiceApp.Core.Qml/PageFixture.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeChecklistProvider.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/Ostrel_ServiceApp.Core/support/RecordingToastService.h"
#include "tests/support/QtPrinting.h"

#include <QColor>

#include <algorithm>
#include <functional>

using Ostrel_ServiceApp::Core::Checklist::Presentation::ChecklistProgressViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel;
using Ostrel_ServiceApp::Core::Shared::Enums::ChecklistStatus;
using Ostrel_ServiceApp::Core::Shared::Enums::ChecklistType;
using Ostrel_ServiceApp::Core::Shared::Events::SelectMouldEvent;
using namespace Ostrel_ServiceApp::Testing;

namespace {

// The members are initialised in the order they are declared. The view model takes the event
// aggregator, the provider and the toast service in its initialiser, so it has to stay below them.
class ChecklistProgressViewTest : public PageFixture
{
protected:
    std::shared_ptr<Lumivast::Framework::Events::EventAggregator> ea =
        std::make_shared<Lumivast::Framework::Events::EventAggregator>();
    std::shared_ptr<FakeChecklistProvider> provider = std::make_shared<FakeChecklistProvider>();
    std::shared_ptr<RecordingToastService> toasts = std::make_shared<RecordingToastService>();
    std::unique_ptr<ChecklistProgressViewModel> vm = std::make_unique<ChecklistProgressViewModel>(
        std::make_shared<FakeNavigator>(), nullptr, nullptr, ea, provider, toasts);
    FakeChecklistProvider::ChecklistPtr checklist = FakeChecklistProvider::MakeChecklist(
        QStringLiteral("Wartung"), {ChecklistType::Normal, ChecklistType::Normal, ChecklistType::PDF, ChecklistType::Normal});

    // The view model is released after the base teardown because Load handed the page a plain
    // pointer to it, which does not keep it alive.
    void TearDown() override
    {
        PageFixture::TearDown();
        vm.reset();
    }
    // The checklists are stored under the mould's address before the event is published, so that a
    // lookup made in response to the event finds them. The first Settle lets the view model take
    // in the mould before the page binds to it, the second lets the page finish its layout.
    void Open(const FakeChecklistProvider::ChecklistList& checklists)
    {
        auto mould = MouldViewModel::Create();
        provider->checklistsByMould.insert(mould.get(), checklists);
        ea->Publish<SelectMouldEvent>(mould);
        Settle();
        Load(QStringLiteral("Checklist/Presentation/ChecklistProgressView.qml"), vm.get());
        Settle();
    }
    //! The visual items of that name (delegates have no object parent), left to right.
    [[nodiscard]] QList<QQuickItem*> All(const char* objectName) const
    {
        QList<QQuickItem*> found;
        // The lambda calls itself through the std::function, which is why it has a declared type
        // and captures by reference; auto could not be named inside its own initialiser.
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (item->objectName() == QLatin1String(objectName))
                found.append(item);
            for (QQuickItem* child : item->childItems())
                visit(child);
        };
        visit(qobject_cast<QQuickItem*>(page));
        // The order of child items need not follow their place on screen. Sorting by scene
        // position makes an index mean a place in the strip, so element 3 is the fourth entry from
        // the left.
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene(QPointF()).x() < b->mapToScene(QPointF()).x();
        });
        return found;
    }
    void Click(QQuickItem* item)
    {
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, CentreOf(item));
        Settle();
    }
};

} // namespace

TEST_F(ChecklistProgressViewTest, AMouldWithoutChecklistShowsOnlyTheHint)
{
    Open({});
    EXPECT_TRUE(Find("noChecklistOverlay")->isVisible());
    EXPECT_EQ(Find("noChecklistText")->property("text").toString(),
              QStringLiteral("Keine Wartungsgruppe zur Kokille zugeordnet. Kontaktieren Sie einen Service Mitarbeiter!"));
    EXPECT_FALSE(Find("stripArea")->isVisible());
    // No entry was ever shown: every pane keeps itself hidden, none is drawn over another.
    for (const char* pane : {"normalPane", "erosionChecklistView", "sparepartsChecklistView", "measurementChecklistView",
                             "layerChecklistView", "pressureChecklistView"}) {
        // The count is checked before the visibility, so that a pane that is missing or renamed
        // fails the test instead of passing as hidden.
        const QList<QQuickItem*> found = All(pane);
        ASSERT_EQ(found.size(), 1) << pane;
        EXPECT_FALSE(found[0]->property("visible").toBool()) << pane;
    }
    Shot(QStringLiteral("checklist-frame-no-checklist"));
}

TEST_F(ChecklistProgressViewTest, TapsAndTypingUnderTheHintReachNothingOfThePreviousMould)
{
    Open({checklist});
    const auto previous = (*checklist->Entries())[0];
    QQuickItem* finish = Find("finishButton");
    QQuickItem* editor = Find("remarkEditor");
    // The positions are taken while the button and the editor are still in view. The clicks
    // further down go to these window coordinates, where the hint then lies on top.
    const QPoint finishAt = CentreOf(finish);
    const QPoint editorAt = CentreOf(editor);
    // The editor holds the focus before the mould changes, so the test also covers keys that would
    // still go to the old focus item, not just clicks.
    editor->forceActiveFocus();
    Settle();

    // The next mould has no checklist: the frame keeps the previous entry under the hint.
    provider->checklistsByMould.clear();
    ea->Publish<SelectMouldEvent>(MouldViewModel::Create());
    Settle();
    ASSERT_TRUE(Find("noChecklistOverlay")->isVisible());
    // The old entry must still be selected here. If the selection were empty, the checks below
    // would pass without showing that the hint holds the input back.
    ASSERT_EQ(vm->SelectedChecklistEntry(), previous);

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, finishAt);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, editorAt);
    for (const char key : {'R', 'i', 's', 's'})
        QTest::keyClick(window.get(), key);
    // Tab would move the focus out of the editor, and leaving the editor is what stores a remark.
    // The empty list of saves therefore covers this path as well as the click on the finish
    // button.
    QTest::keyClick(window.get(), Qt::Key_Tab);
    Settle();
    EXPECT_TRUE(provider->saves.isEmpty());
    EXPECT_EQ(previous->Result()->Status(), ChecklistStatus::None);
    EXPECT_EQ(previous->Result()->Text(), QStringLiteral(""));
    EXPECT_EQ(vm->SelectedChecklistEntry(), previous);
    Shot(QStringLiteral("checklist-frame-no-checklist-after-mould"));
}

TEST_F(ChecklistProgressViewTest, ANormalEntryShowsTitleSwitchTextRemarkAndBothButtons)
{
    (*checklist->Entries())[0]->SetAnnotation(QStringLiteral("Befund beschreiben"));
    Open({checklist});
    EXPECT_FALSE(Find("noChecklistOverlay")->isVisible());
    // The number counts from 1 while the entry list counts from 0: entry 0 shows 1, and the PDF
    // entry at index 2 shows 3.
    EXPECT_EQ(Find("titleNumber")->property("text").toString(), QStringLiteral("1"));
    EXPECT_EQ(Find("titleName")->property("text").toString(), QStringLiteral("Wartung 1"));
    EXPECT_TRUE(Find("switchRow")->isVisible());
    EXPECT_TRUE(Find("entryText")->isVisible());
    EXPECT_TRUE(Find("normalPane")->isVisible());
    // The annotation of the entry appears as the hint text of the empty editor. It is not part of
    // the result, whose text comes from typing alone.
    EXPECT_EQ(Find("remarkEditor")->property("placeholderText").toString(), QStringLiteral("Befund beschreiben"));
    EXPECT_TRUE(Find("actionBar")->isVisible());
    EXPECT_TRUE(Find("skipButton")->isEnabled());
    Shot(QStringLiteral("checklist-frame-normal"));

    // Typing goes into the result; leaving the editor stores it.
    auto* editor = Find("remarkEditor");
    editor->forceActiveFocus();
    for (const char key : {'R', 'i', 's', 's'})
        QTest::keyClick(window.get(), key);
    Settle();
    EXPECT_EQ((*checklist->Entries())[0]->Result()->Text(), QStringLiteral("Riss"));
    // The focus is moved to another item and also taken from the editor itself. The two steps
    // together must lead to one save, not one each.
    Find("entryText")->forceActiveFocus();
    editor->setFocus(false);
    Settle();
    ASSERT_EQ(provider->saves.size(), 1);
    EXPECT_EQ(provider->saves[0].text, QStringLiteral("Riss"));
}

TEST_F(ChecklistProgressViewTest, ThePdfEntryHidesSwitchTextPaneAndButtons)
{
    Open({checklist});
    // Index 2 is the PDF entry of the fixture's checklist. The strip and the picker have to stay
    // visible for it, as they are the way to another entry once the buttons are gone.
    vm->SelectChecklistEntryCommand((*checklist->Entries())[2].get());
    Settle();
    EXPECT_TRUE(Find("stripArea")->isVisible());
    EXPECT_TRUE(Find("checklistPicker")->isVisible());
    EXPECT_FALSE(Find("switchRow")->isVisible());
    EXPECT_FALSE(Find("entryText")->isVisible());
    EXPECT_FALSE(Find("normalPane")->isVisible());
    EXPECT_FALSE(Find("actionBar")->isVisible());
    EXPECT_EQ(Find("titleNumber")->property("text").toString(), QStringLiteral("3"));
    Shot(QStringLiteral("checklist-frame-pdf"));
}

TEST_F(ChecklistProgressViewTest, TheStripShowsEachStatusAndTapsSelectAndFinish)
{
    (*checklist->Entries())[0]->Result()->SetStatus(ChecklistStatus::Finished);
    (*checklist->Entries())[1]->Result()->SetStatus(ChecklistStatus::Skipped);
    Open({checklist});
    const auto circles = All("entryStatusCircle");
    ASSERT_EQ(circles.size(), 4);
    // One colour for each entry in strip order: green for the finished entry 0, orange for the
    // skipped entry 1, and the same grey for entries 2 and 3, which have no status yet.
    const QColor expected[] = {QColor(0x16, 0xB9, 0x3A), QColor(0xFF, 0x95, 0x19), QColor(0xAC, 0xA1, 0x94),
                               QColor(0xAC, 0xA1, 0x94)};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(circles[i]->property("color").value<QColor>(), expected[i]) << i;
    EXPECT_FALSE(Find("skipButton")->isEnabled()); // the first entry is finished
    Shot(QStringLiteral("checklist-frame-strip"));

    // A tap on the last item selects it; its number is bold.
    const auto buttons = All("entryStatusButton");
    // The buttons are sorted from left to right, so index 3 is the last of the four entries and
    // must match index 3 of the checklist.
    Click(buttons[3]);
    EXPECT_EQ(vm->SelectedChecklistEntry(), (*checklist->Entries())[3]);
    EXPECT_TRUE(All("entryNumber")[3]->property("font").value<QFont>().bold());
    EXPECT_FALSE(All("entryNumber")[0]->property("font").value<QFont>().bold());

    // Finish on the last entry saves it and stays there.
    Click(Find("finishButton"));
    ASSERT_EQ(provider->saves.size(), 1);
    EXPECT_EQ((*checklist->Entries())[3]->Result()->Status(), ChecklistStatus::Finished);
    EXPECT_EQ(vm->SelectedChecklistEntry(), (*checklist->Entries())[3]);
    // The circles were collected before the tap, so this reads the same item again. It has to
    // change from grey to green through its binding, without the strip being built anew.
    EXPECT_EQ(circles[3]->property("color").value<QColor>(), QColor(0x16, 0xB9, 0x3A));
}

TEST_F(ChecklistProgressViewTest, TheSwitchSavesOnATapButNotWhenAnotherEntryIsShown)
{
    (*checklist->Entries())[1]->Result()->SetSwitchResult(true);
    Open({checklist});
    Click(Find("resultSwitch"));
    ASSERT_EQ(provider->saves.size(), 1);
    EXPECT_TRUE(provider->saves[0].switchResult);
    EXPECT_TRUE((*checklist->Entries())[0]->Result()->SwitchResult());

    // Entry 0 was switched on by the tap and entry 1 was prepared as on, so this step leaves the
    // switch as it is. Going on to entry 3 turns it off through the binding, and that change must
    // not count as a tap: the number of saves stays 1.
    vm->SelectChecklistEntryCommand((*checklist->Entries())[1].get());
    Settle();
    vm->SelectChecklistEntryCommand((*checklist->Entries())[3].get());
    Settle();
    EXPECT_FALSE(Find("resultSwitch")->property("checked").toBool());
    EXPECT_EQ(provider->saves.size(), 1);
}

TEST_F(ChecklistProgressViewTest, EveryEntryTypeShowsExactlyItsOwnPane)
{
    // The position in this list is the index used in the table of cases below, so a new type in
    // the middle shifts the cases after it.
    const auto all = FakeChecklistProvider::MakeChecklist(
        QStringLiteral("Alle"), {ChecklistType::Normal, ChecklistType::Erosion, ChecklistType::Spareparts, ChecklistType::Hardness,
                                 ChecklistType::Layer, ChecklistType::BoardThickness, ChecklistType::Pressure, ChecklistType::PDF});
    Open({all});
    const char* const panes[] = {"normalPane", "erosionChecklistView", "sparepartsChecklistView", "measurementChecklistView",
                                 "layerChecklistView", "pressureChecklistView"};
    // Pairs an entry index with the pane it must show. Hardness at 3 and board thickness at 5
    // share the measurement pane, and the PDF entry at 7 has none, so all six panes must be hidden
    // for it.
    const std::pair<int, const char*> cases[] = {
        {0, "normalPane"},          {1, "erosionChecklistView"},     {2, "sparepartsChecklistView"}, {3, "measurementChecklistView"},
        {4, "layerChecklistView"},  {5, "measurementChecklistView"}, {6, "pressureChecklistView"},   {7, nullptr},
    };
    for (const auto& [index, shown] : cases) {
        vm->SelectChecklistEntryCommand((*all->Entries())[index].get());
        Settle();
        for (const char* pane : panes) {
            const QList<QQuickItem*> found = All(pane);
            ASSERT_EQ(found.size(), 1) << pane;
            QQuickItem* item = found[0];
            // Each case checks the shown pane and the five others, which catches a pane left over
            // from the entry before. The names are compared by content, since equal string
            // literals need not share an address.
            EXPECT_EQ(item->isVisible(), shown != nullptr && qstrcmp(pane, shown) == 0) << "entry " << index << ", " << pane;
        }
    }
    // The normal and the erosion pane each hold the one photo strip view.
    EXPECT_EQ(All("checklistImageView").size(), 2);

    // The erosion remark goes into the result as typed and is stored when the editor lets go.
    vm->SelectChecklistEntryCommand((*all->Entries())[1].get());
    Settle();
    const QList<QQuickItem*> remarks = All("remark");
    ASSERT_EQ(remarks.size(), 1);
    remarks[0]->forceActiveFocus();
    for (const char key : {'K', 'a', 'n', 't', 'e'})
        QTest::keyClick(window.get(), key);
    Settle();
    EXPECT_EQ((*all->Entries())[1]->Result()->Text(), QStringLiteral("Kante"));
    // Typing alone changes the result in memory. The save is expected once the focus has gone to
    // the entry text.
    EXPECT_TRUE(provider->saves.isEmpty());
    Find("entryText")->forceActiveFocus();
    Settle();
    ASSERT_EQ(provider->saves.size(), 1);
    EXPECT_EQ(provider->saves[0].text, QStringLiteral("Kante"));
    Shot(QStringLiteral("checklist-frame-erosion"));
}

// Long names stay within their items (on two lines at most, elided, the whole name on hover);
// fourteen items are wider than the frame: the strip shows its scroll bar and the wheel moves it
// sideways.
TEST_F(ChecklistProgressViewTest, TheStripKeepsLongNamesInTheirItemsAndTheWheelScrollsIt)
{
    const QStringList names{QStringLiteral("Kühlwasseranschlüsse"),
                            QStringLiteral("Fußrollen"),
                            QStringLiteral("Schmalseitenverstellung und Spindeln auf Leichtgängigkeit prüfen"),
                            QStringLiteral("Kupferplatten"),
                            QStringLiteral("Wasserkastendichtungen"),
                            QStringLiteral("Thermoelemente"),
                            QStringLiteral("Fußrollenschmierung"),
                            QStringLiteral("Schrauben"),
                            QStringLiteral("Abstreifer"),
                            QStringLiteral("Kühlwasserkanäle"),
                            QStringLiteral("Beschichtung"),
                            QStringLiteral("Spritzschutz"),
                            QStringLiteral("Hubzylinder"),
                            QStringLiteral("Endkontrolle der Breitseiten")};
    const auto demontage = FakeChecklistProvider::MakeChecklist(QStringLiteral("Demontage und Reinigung"),
                                                                QList<ChecklistType>(names.size(), ChecklistType::Normal));
    for (int i = 0; i < names.size(); ++i)
        (*demontage->Entries())[i]->SetName(names[i]);
    // The long checklist comes first and is the one shown after opening. The short one, with four
    // entries, is kept for the end of the test, where the strip has room to spare.
    Open({demontage, checklist});

    QQuickItem* strip = Find("entryStrip");
    ASSERT_NE(strip, nullptr);
    // The items of the strip are children of its content item, not of the strip itself. The loop
    // below uses this to tell where an item ends.
    auto* items = strip->property("contentItem").value<QQuickItem*>();
    for (const QSize size : {QSize(1920, 1080), QSize(1366, 768)}) {
        Resize(size);
        // The strip makes the items it shows, at least those that fit its width.
        const QList<QQuickItem*> labels = All("entryName");
        // A list view creates items as they are needed, so fourteen labels cannot be demanded. The
        // bound counts one label for each 150 units of width: a strip 1500 wide must have at least
        // 10.
        ASSERT_GE(labels.size(), int(strip->width() / 150));
        for (QQuickItem* label : labels) {
            QQuickItem* item = label;
            // Climbs from the label to the ancestor directly under the content item, which is the
            // whole strip item. The direct parent of the label may be just a part of it.
            while (item->parentItem() != items)
                item = item->parentItem();
            // The label's rectangle is converted to the coordinates of its item, so the right edge
            // can be compared with the item's width wherever the strip is scrolled to.
            const QRectF inItem = label->mapRectToItem(item, QRectF(0, 0, label->width(), label->height()));
            EXPECT_LE(inItem.right(), item->width()) << label->property("text").toString().toStdString();
            EXPECT_LE(label->property("paintedWidth").toReal(), label->width()) << label->property("text").toString().toStdString();
            EXPECT_LE(label->property("lineCount").toInt(), 2) << label->property("text").toString().toStdString();
            EXPECT_NE(label->property("elide").toInt(), 0) << label->property("text").toString().toStdString();
        }
    }
    Resize(QSize(1920, 1080));
    // The labels are collected again because a resize can create or release items, and the earlier
    // pointers may then be stale. The strip has not been scrolled, so index 2 is still the third
    // name.
    const QList<QQuickItem*> labels = All("entryName");
    EXPECT_TRUE(labels[2]->property("truncated").toBool());
    EXPECT_EQ(ToolTipOver(labels[2]), names[2]);
    Shot(QStringLiteral("checklist-frame-long-strip-tip"));
    EXPECT_EQ(ToolTipOver(labels[1]), QStringLiteral("")) << "a name that fits needs no tip";

    // Fourteen items do not fit: the bar shows, the wheel moves the strip and stops at its ends.
    QQuickItem* bar = Find("entryStripScrollBar");
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(strip->property("contentWidth").toReal(), strip->width());
    EXPECT_TRUE(bar->isVisible());
    // The longer wait gives the handle of the bar time to reach its full opacity before it is
    // read.
    Settle(400);
    EXPECT_GT(bar->property("contentItem").value<QQuickItem*>()->opacity(), 0.9);
    EXPECT_GE(SceneRect(bar).top(), SceneRect(strip).bottom() - 1) << "the bar lies below the labels";
    Shot(QStringLiteral("checklist-frame-long-strip"));
    const QPoint over = CentreOf(strip);
    const qreal start = strip->property("contentX").toReal();
    // An angle of 120 is one notch of a common mouse wheel. The turn is vertical, yet the strip
    // must move sideways, so contentX is what has to grow.
    Wheel(over, QPoint(0, -120));
    const qreal once = strip->property("contentX").toReal();
    EXPECT_GT(once, start);
    for (int i = 0; i < 5; ++i)
        Wheel(over, QPoint(0, -120));
    const qreal end = strip->property("contentX").toReal();
    // The furthest position is the content width less the visible width, counted from originX.
    // With a content of 2100, a strip of 1800 and an origin of 0 that is 300. The origin is
    // included because a list view may shift it while it creates items; the tolerance of 1 covers
    // rounding.
    EXPECT_NEAR(end, strip->property("contentWidth").toReal() - strip->width() + strip->property("originX").toReal(), 1);
    Shot(QStringLiteral("checklist-frame-long-strip-scrolled"));
    Wheel(over, QPoint(0, 120));
    EXPECT_LT(strip->property("contentX").toReal(), end);
    for (int i = 0; i < 5; ++i)
        Wheel(over, QPoint(0, 120));
    // One notch and five more lead back, as many as went forward, and the strip must stop at its
    // origin instead of running past it.
    EXPECT_NEAR(strip->property("contentX").toReal(), strip->property("originX").toReal(), 1);
    Resize(QSize(1366, 768));
    Shot(QStringLiteral("checklist-frame-long-strip-1366"));

    // A checklist that fits shows no bar.
    Resize(QSize(1920, 1080));
    vm->SetSelectedChecklist(checklist);
    Settle();
    EXPECT_LE(strip->property("contentWidth").toReal(), strip->width());
    EXPECT_FALSE(bar->isVisible());
}

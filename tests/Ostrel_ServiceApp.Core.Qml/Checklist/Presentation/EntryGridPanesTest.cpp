/*
 * Hosts single entry panes in a window, without the page around them, and operates their grids,
 * the hardness box and the spare part search as a user would. A test builds the view models first,
 * passes the entry to LoadPane and then works through item names: Tap and EditCell find an item,
 * click it and type into whatever holds the focus. Results are read from the view models that the
 * test still holds, so the checks cover the way from the cell to the stored value. Because typing
 * follows the focus, the order of taps and keys is part of each test.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/HardnessDropdownViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementsViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartViewModel.h"

#include "tests/Ostrel_ServiceApp.Core.Qml/PageFixture.h"
#include "tests/Ostrel_ServiceApp.Core.Qml/TestPictures.h"

using namespace Ostrel_ServiceApp::Core::Checklist::Presentation;
using namespace Ostrel_ServiceApp::Testing;
using Ostrel_ServiceApp::Core::Shared::Enums::ChecklistType;
using namespace Qt::StringLiterals;

namespace {

// Searches the visual tree depth first and returns the first match, or null for a null root or an
// unknown name. It follows child items because items made by a view need not have a QObject
// parent, so findChild could miss them.
QQuickItem* FindItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = FindItem(child, name))
            return found;
    }
    return nullptr;
}

class EntryGridPanesTest : public PageFixture
{
protected:
    //! Hosts the pane of the module file alone, bound to `entry`.
    QQuickItem* LoadPane(const QString& relativePath, QObject* entry)
    {
        // Synchronous loading is preferred so that the component can be checked and created at
        // once, with no wait for a status change.
        QQmlComponent component(&engine, Ostrel_ServiceApp::Core::App::PageUrl(relativePath), QQmlComponent::PreferSynchronous);
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The entry is passed as an initial property, so it is set before the bindings of the pane
        // are first evaluated. Setting it after creation would let them run once without an entry.
        page = component.createWithInitialProperties({{u"entry"_s, QVariant::fromValue(entry)}});
        auto* item = qobject_cast<QQuickItem*>(page);
        EXPECT_NE(item, nullptr) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        // The pane has no page to place it, so it gets its visual parent and its size here.
        // Without a parent in the window it would not be drawn, and Item could not find it.
        item->setParentItem(window->contentItem());
        item->setSize(window->size());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        Settle();
        return item;
    }

    // A missing item is reported here and null is returned; the test goes on. Callers that use the
    // pointer directly rely on the item being there.
    QQuickItem* Item(const QString& name) const
    {
        QQuickItem* found = FindItem(window->contentItem(), name);
        EXPECT_NE(found, nullptr) << "no item " << name.toStdString();
        return found;
    }

    // The keys go to the window and reach the item that has the focus, so the right item must be
    // focused first. Each character is sent as Latin-1, which limits the text to that range.
    void Type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
        Settle();
    }

    // A failed ASSERT leaves this helper but not the calling test, so the steps after a failed tap
    // still run.
    void Tap(const QString& name)
    {
        QQuickItem* target = Item(name);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, CentreOf(target));
        Settle();
    }

    //! Taps the editable cell of that name, types `text` and ends the edit with Enter.
    void EditCell(const QString& cell, const QString& text)
    {
        Tap(cell);
        // The editor must be open before the text is sent, otherwise the keys would go to the grid
        // or to another item.
        ASSERT_TRUE(Item(u"gridEditor"_s)->isVisible()) << cell.toStdString();
        Type(text);
        QTest::keyClick(window.get(), Qt::Key_Return);
        Settle();
    }

    //! An entry of `type` whose result holds `measurement`.
    static std::unique_ptr<ChecklistEntryViewModel> MeasurementEntry(const std::shared_ptr<MeasurementViewModel>& measurement,
                                                                     ChecklistType type)
    {
        // The entry is returned as its sole owner and the pane gets a plain pointer to it. The
        // caller must therefore keep the entry for as long as it works with the pane.
        auto result = std::make_shared<ChecklistResultViewModel>();
        result->SetMeasurement(measurement);
        auto entry = std::make_unique<ChecklistEntryViewModel>();
        entry->SetType(type);
        entry->SetResult(result);
        return entry;
    }

    // Creates the positions 1 to amount, so position n is found at index n - 1 of Values. The
    // values carry the same fresh result id as their series, and that id is what later marks a
    // series as the own one.
    static std::shared_ptr<MeasurementsViewModel> Series(const std::shared_ptr<ChecklistViewModel>& checklist, int amount)
    {
        auto series = std::make_shared<MeasurementsViewModel>();
        series->SetChecklistResultId(QUuid::createUuid());
        series->SetChecklist(checklist);
        for (int i = 1; i <= amount; ++i) {
            auto value = std::make_shared<Measurement::MeasurementValueViewModel>();
            value->SetIndex(i);
            value->SetChecklistResultId(series->ChecklistResultId());
            series->Values()->Add(value);
        }
        return series;
    }

    static std::shared_ptr<ChecklistViewModel> Checklist(const QString& name)
    {
        auto checklist = std::make_shared<ChecklistViewModel>();
        checklist->SetName(name);
        return checklist;
    }
};

} // namespace

TEST_F(EntryGridPanesTest, TheMeasurementGridEditsOnlyTheOwnColumn)
{
    const auto first = Checklist(u"Eingangsprüfung"_s);
    const auto second = Checklist(u"Wartung"_s);
    const auto third = Checklist(u"Ausgangsprüfung"_s);
    const auto own = Series(second, 5);
    (*own->Values())[0]->SetValue(u"51"_s);
    const auto other = Series(first, 3);
    (*other->Values())[1]->SetValue(u"47"_s);

    auto measurement = std::make_shared<MeasurementViewModel>();
    // The measurement takes over the id of one series, which makes that series the editable
    // column. The other two have ids of their own and stay read-only.
    measurement->SetChecklistResultId(own->ChecklistResultId());
    measurement->SetLabelDropdown(u"Härteskala"_s);
    for (const char* label : {"HRC", "HB"}) {
        auto option = std::make_shared<Measurement::HardnessDropdownViewModel>();
        option->SetLabel(QString::fromLatin1(label));
        measurement->Dropdown()->Add(option);
    }
    measurement->SetStoredDropdown((*measurement->Dropdown())[0]);
    // The order given here is the order of the columns after the position column: the first
    // inspection is column 1, the own series column 2 and the third one column 3.
    measurement->Measurements()->AddRange({other, own, Series(third, 2)});
    const auto entry = MeasurementEntry(measurement, ChecklistType::Hardness);
    entry->SetImage(Picture(QSize(480, 640), Qt::darkYellow));

    QQuickItem* pane = LoadPane(u"Checklist/Presentation/Measurement/MeasurementChecklistView.qml"_s, entry.get());
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(Item(u"dropDownStack"_s)->isVisible());
    // The position column and three series give 4 columns. The series have 3, 5 and 2 values, and
    // the longest one decides the number of rows, so there are 5.
    EXPECT_EQ(measurement->ComparisonGridModel().columnCount(), 4);
    EXPECT_EQ(measurement->ComparisonGridModel().rowCount(), 5);
    EXPECT_EQ(Item(u"hardnessChoice"_s)->width(), 400);
    EXPECT_EQ(Item(u"entryPicture"_s)->property("status").toInt(), 1); // Image.Ready

    // A tap on another series' cell opens no editor; the own column takes 48 at position 2.
    Tap(u"cell_1_1"_s);
    EXPECT_FALSE(Item(u"gridEditor"_s)->isVisible());
    // Cell names give the row and then the column, both from 0. Row 1 is position 2 and column 2
    // the own series, so 48 goes to index 1 of its values, while the 47 at the same position of
    // the other series must stay.
    EditCell(u"cell_1_2"_s, u"48"_s);
    EXPECT_EQ((*own->Values())[1]->Value(), u"48"_s);
    EXPECT_EQ((*other->Values())[1]->Value(), u"47"_s);
    Shot(u"MeasurementChecklistView"_s);

    // An entry of another type hides the pane.
    ChecklistEntryViewModel spareparts;
    spareparts.SetType(ChecklistType::Spareparts);
    // The entry is exchanged on the living pane, which shows that its visibility follows the type
    // of the entry and is not fixed when it is loaded.
    pane->setProperty("entry", QVariant::fromValue(&spareparts));
    Settle();
    EXPECT_FALSE(pane->isVisible());
}

// A header tap sorts; an edit then writes the position of the row that was tapped, and the keys
// move through the cells, Enter editing only the own column.
TEST_F(EntryGridPanesTest, AfterASortAnEditWritesTheTappedRowsPositionAndTheKeysMoveThroughTheCells)
{
    const auto checklist = Checklist(u"Wartung"_s);
    const auto own = Series(checklist, 5);
    auto measurement = std::make_shared<MeasurementViewModel>();
    measurement->SetChecklistResultId(own->ChecklistResultId());
    measurement->Measurements()->Add(own);
    const auto entry = MeasurementEntry(measurement, ChecklistType::BoardThickness);
    ASSERT_NE(LoadPane(u"Checklist/Presentation/Measurement/MeasurementChecklistView.qml"_s, entry.get()), nullptr);
    // The same view serves board thickness and hardness; the drop-down part belongs to hardness
    // and stays hidden here.
    EXPECT_FALSE(Item(u"dropDownStack"_s)->isVisible());

    Tap(u"gridHeaderCell0"_s);
    Tap(u"gridHeaderCell0"_s); // descending: position 5 first
    // Cell names follow the rows as shown, not the order of the values. After the second tap the
    // top row holds position 5, which is checked before the edit relies on it.
    EXPECT_EQ(Item(u"cell_0_0"_s)->findChild<QQuickItem*>()->property("text").toString(), u"5"_s);
    EditCell(u"cell_0_1"_s, u"60"_s);
    // The edit in the top row must reach index 4, the value of position 5. Index 0 is checked too,
    // since a row number used without regard to the sort would write there.
    EXPECT_EQ((*own->Values())[4]->Value(), u"60"_s);
    EXPECT_TRUE((*own->Values())[0]->Value().isNull());

    // The edit left the current cell in the top row. Down moves to the next row, which is position
    // 4 in descending order, so 59 must arrive at index 3.
    QTest::keyClick(window.get(), Qt::Key_Down);
    QTest::keyClick(window.get(), Qt::Key_Return);
    Settle();
    ASSERT_TRUE(Item(u"gridEditor"_s)->isVisible());
    Type(u"59"_s);
    QTest::keyClick(window.get(), Qt::Key_Return);
    Settle();
    EXPECT_EQ((*own->Values())[3]->Value(), u"59"_s);
    Shot(u"MeasurementChecklistView-sorted"_s);

    // Left moves from the own series in column 1 to the position column, where Enter must not open
    // an editor.
    QTest::keyClick(window.get(), Qt::Key_Left);
    QTest::keyClick(window.get(), Qt::Key_Return);
    Settle();
    EXPECT_FALSE(Item(u"gridEditor"_s)->isVisible());
}

// The hardness box suggests the options that start with the typed text (any case), completes
// the text with the first one, chooses with Enter and keeps its choice on text it does not know.
TEST_F(EntryGridPanesTest, TheHardnessBoxSuggestsCompletesAndKeepsItsChoiceOnUnknownText)
{
    auto measurement = std::make_shared<MeasurementViewModel>();
    // The options are also kept in this list so that the choice can be compared by pointer, not
    // just by its text.
    QList<std::shared_ptr<Measurement::HardnessDropdownViewModel>> options;
    for (const char* label : {"HRC", "HB", "Shore"}) {
        auto option = std::make_shared<Measurement::HardnessDropdownViewModel>();
        option->SetLabel(QString::fromLatin1(label));
        measurement->Dropdown()->Add(option);
        options.append(option);
    }
    const auto entry = MeasurementEntry(measurement, ChecklistType::Hardness);
    ASSERT_NE(LoadPane(u"Checklist/Presentation/Measurement/MeasurementChecklistView.qml"_s, entry.get()), nullptr);

    QQuickItem* box = Item(u"hardnessChoice"_s);
    ASSERT_NE(box, nullptr);
    auto* input = box->property("contentItem").value<QQuickItem*>();
    auto* list = box->findChild<QObject*>(u"suggestionList"_s);
    ASSERT_TRUE(input && list);
    input->forceActiveFocus();
    // The typed h stays as typed and the rest of the first match HRC is added as a selection,
    // which gives hRC with RC selected. HRC and HB are suggested; Shore contains an h but does not
    // start with one.
    Type(u"h"_s);
    EXPECT_EQ(input->property("text").toString(), u"hRC"_s);
    EXPECT_EQ(input->property("selectedText").toString(), u"RC"_s);
    EXPECT_TRUE(list->property("opened").toBool());
    EXPECT_EQ(box->property("suggestions").toList().size(), 2);
    QVariant marked;
    // A function written in QML takes and returns QVariant when it is called from C++, which is
    // why the arguments are wrapped. The match may lie inside the word: here the o in the middle
    // is set in bold.
    QMetaObject::invokeMethod(box, "highlighted", Q_RETURN_ARG(QVariant, marked), Q_ARG(QVariant, u"Shore"_s), Q_ARG(QVariant, u"o"_s));
    EXPECT_EQ(marked.toString(), u"Sh<b>o</b>re"_s);
    Shot(u"MeasurementChecklistView-suggestions"_s);

    // The new letter replaces the selected RC, so the text becomes hb and matches the second
    // option. Enter then chooses it and the box shows the label in its own spelling, HB.
    Type(u"b"_s);
    QTest::keyClick(window.get(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(measurement->SelectedDropdown(), options[1]);
    EXPECT_EQ(input->property("text").toString(), u"HB"_s);
    EXPECT_FALSE(list->property("opened").toBool());

    // Text that matches no option leaves the choice as it was and shows it again on focus loss.
    input->forceActiveFocus();
    Type(u"x"_s);
    EXPECT_FALSE(list->property("opened").toBool());
    // Moving the focus to the grid ends the input. The choice made before must survive and its
    // label must replace the unknown text.
    Item(u"measurementGrid"_s)->forceActiveFocus();
    Settle();
    EXPECT_EQ(measurement->SelectedDropdown(), options[1]);
    EXPECT_EQ(input->property("text").toString(), u"HB"_s);
}

TEST_F(EntryGridPanesTest, TheSparepartGridStoresAnAmountWhenTheCellIsLeft)
{
    auto result = std::make_shared<ChecklistResultViewModel>();
    QList<ChecklistResultViewModel::SparepartPtr> rows;
    const QStringList descriptions{u"Auswerferstift"_s, u"Führungssäule"_s, u"Dichtring"_s};
    // The rows differ in description and in material number, which runs from 815 to 817, but share
    // the same DIN text. The searches below depend on this: the DIN text finds three rows and 816
    // finds just the second.
    for (int i = 0; i < descriptions.size(); ++i) {
        auto row = std::make_shared<Sparepart::SparepartViewModel>();
        row->SetSparepartId(QUuid::createUuid());
        row->SetIndex(i + 1);
        row->SetDescription(descriptions[i]);
        row->SetMaterialNr(815 + i);
        row->SetDin(u"din 1530"_s);
        row->SetManufacturer(u"Normteile Nord"_s);
        rows.append(row);
    }
    result->AddSpareparts(rows);
    ChecklistEntryViewModel entry;
    entry.SetType(ChecklistType::Spareparts);
    entry.SetResult(result);

    QQuickItem* pane = LoadPane(u"Checklist/Presentation/Sparepart/SparepartsChecklistView.qml"_s, &entry);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(Item(u"sparepartsSearch"_s)->width(), 400);
    EXPECT_EQ(Item(u"sparepartsSearch"_s)->property("placeholderText").toString(), u"Ersatzteile suchen"_s);

    // The description column takes the room the fitted columns leave.
    const qreal description = Item(u"gridHeaderCell1"_s)->width();
    EXPECT_GT(description, Item(u"gridHeaderCell2"_s)->width());
    EXPECT_GT(description, 400);

    // Only the amount opens an editor; leaving the cell stores what was typed.
    Tap(u"cell_1_1"_s);
    EXPECT_FALSE(Item(u"gridEditor"_s)->isVisible());
    Tap(u"cell_1_10"_s);
    ASSERT_TRUE(Item(u"gridEditor"_s)->isVisible());
    Type(u"3"_s);
    // The tap on the search box takes the focus from the open editor, and no Enter is sent. The 3
    // must be stored by that alone, in the second row, while the first row keeps no amount at all,
    // which is not the same as 0.
    Tap(u"sparepartsSearch"_s);
    EXPECT_EQ(rows[1]->AmountFS(), std::optional<std::int32_t>(3));
    EXPECT_EQ(rows[0]->AmountFS(), std::nullopt);

    // A search narrows the rows; clearing it brings them back with the amount.
    Type(u"DIN 1530"_s);
    Settle();
    EXPECT_EQ(result->SparepartsGrid().rowCount(), 3);
    // The term is set on the view model this time, which replaces the typed one instead of adding
    // to it.
    result->SetSparepartsSearchTerm(u"816"_s);
    Settle();
    EXPECT_EQ(result->SparepartsGrid().rowCount(), 1);
    Shot(u"SparepartsChecklistView-search"_s);
    result->SetSparepartsSearchTerm(QString());
    Settle();
    EXPECT_EQ(result->SparepartsGrid().rowCount(), 3);
    Shot(u"SparepartsChecklistView"_s);
}

// The ✕ of the search empties it, as the mould list's does: it shows while the box holds text,
// whether the box has the focus or not, and a click on it brings every row back.
TEST_F(EntryGridPanesTest, TheClearButtonOfTheSparepartSearchEmptiesIt)
{
    auto result = std::make_shared<ChecklistResultViewModel>();
    QList<ChecklistResultViewModel::SparepartPtr> rows;
    for (const QString& description : {u"Auswerferstift"_s, u"Führungssäule"_s, u"Dichtring"_s}) {
        auto row = std::make_shared<Sparepart::SparepartViewModel>();
        row->SetSparepartId(QUuid::createUuid());
        // The row is not in the list yet, so its size plus one gives the indexes 1, 2 and 3.
        row->SetIndex(int(rows.size()) + 1);
        row->SetDescription(description);
        rows.append(row);
    }
    result->AddSpareparts(rows);
    ChecklistEntryViewModel entry;
    entry.SetType(ChecklistType::Spareparts);
    entry.SetResult(result);
    ASSERT_NE(LoadPane(u"Checklist/Presentation/Sparepart/SparepartsChecklistView.qml"_s, &entry), nullptr);
    QQuickItem* search = Item(u"sparepartsSearch"_s);
    QQuickItem* clear = Item(u"sparepartsSearchClear"_s);
    ASSERT_TRUE(search && clear);
    EXPECT_FALSE(clear->isVisible());

    // Typed with the focus in the box, and typed before the focus went to the grid.
    for (const bool focusLeft : {false, true}) {
        // Both passes start with an empty box, because the pass before ended with the clear
        // button. The typed text therefore stands alone and finds the one row Dichtring, whatever
        // its case.
        Tap(u"sparepartsSearch"_s);
        Type(u"dicht"_s);
        ASSERT_EQ(result->SparepartsGrid().rowCount(), 1) << focusLeft;
        if (focusLeft) {
            // Column 1 takes the focus without opening an editor, as the amount is the editable
            // column. The assertion makes sure that the second pass really runs with the focus
            // outside the box.
            Tap(u"cell_0_1"_s);
            ASSERT_FALSE(search->hasActiveFocus());
        }
        EXPECT_TRUE(clear->isVisible()) << focusLeft;
        Shot(focusLeft ? u"SparepartsChecklistView-search-unfocused"_s : u"SparepartsChecklistView-search-typed"_s);
        Tap(u"sparepartsSearchClear"_s);
        // The term in the view model and the text in the box are checked separately, since
        // clearing one without the other would leave the grid and the box in disagreement.
        EXPECT_EQ(result->SparepartsSearchTerm(), u""_s) << focusLeft;
        EXPECT_EQ(search->property("text").toString(), u""_s) << focusLeft;
        EXPECT_EQ(result->SparepartsGrid().rowCount(), 3) << focusLeft;
        EXPECT_FALSE(clear->isVisible()) << focusLeft;
    }
}

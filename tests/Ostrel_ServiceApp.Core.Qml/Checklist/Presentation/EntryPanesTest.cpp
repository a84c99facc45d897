/*
 * Shows the pressure, layer and erosion entry panes in a real window and drives them with
 * simulated taps and keys, over real view models. A test makes an entry with `Entry`, hangs its
 * own view model on the shared `result`, and passes the entry to `Pane`, which builds the QML
 * around it. What the user does then travels from the control through the view model to the
 * recording provider, whose `Writes` tell how often something was saved. Seed values go in before
 * `EnableAutoSave`, so that the counts hold the user's changes alone.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Styles/Colors/ColorResources.h"

#include "tests/Ostrel_ServiceApp.Core.Qml/PageFixture.h"
#include "tests/Ostrel_ServiceApp.Core.Qml/TestPictures.h"
#include "tests/Ostrel_ServiceApp.Core/support/RecordingChecklistProvider.h"

#include <QCoro/QCoroTask>
#include <QLocale>
#include <QQmlProperty>

#include <cmath>
#include <string>

using namespace Ostrel_ServiceApp::Core::Checklist::Presentation;
using Ostrel_ServiceApp::Core::Shared::Enums::ChecklistType;
using Ostrel_ServiceApp::Core::Shared::Enums::PressureType;
using Ostrel_ServiceApp::Core::Shared::Styles::Colors::ColorResources;
using Ostrel_ServiceApp::Core::Tests::RecordingChecklistProvider;

namespace {

class EntryPanesTest : public Ostrel_ServiceApp::Testing::PageFixture
{
protected:
    // The boxes write German numbers whatever the system's locale: the tests run in another one.
    void SetUp() override
    {
        // In this locale "2,500" reads as two thousand five hundred, so a box that followed the
        // default locale would fail the German expectations. It is set ahead of the base set-up,
        // so that whatever is created there already meets it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        PageFixture::SetUp();
    }
    void TearDown() override
    {
        PageFixture::TearDown();
        // Later tests in the process start from the C locale, not from whatever default was there
        // before. The page is torn down first, still under the locale it was built with.
        QLocale::setDefault(QLocale::c());
    }

    //! A pane on its own host, bound to `entry`.
    QQuickItem* Pane(const QString& relativePath, ChecklistEntryViewModel* entry)
    {
        // The synchronous mode lets the readiness check follow directly, without waiting for the
        // component's status to change.
        QQmlComponent component(&engine, Ostrel_ServiceApp::Core::App::PageUrl(relativePath), QQmlComponent::PreferSynchronous);
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The entry is given as an initial property, so the pane's first bindings already see it.
        // The variant carries a raw pointer: the caller has to keep the shared pointer for as long
        // as the pane shows the entry.
        page = component.createWithInitialProperties({{QStringLiteral("entry"), QVariant::fromValue(entry)}});
        auto* item = qobject_cast<QQuickItem*>(page);
        EXPECT_NE(item, nullptr) << component.errorString().toStdString();
        // A fatal assertion needs a function returning void, so a failure is reported above and
        // null handed back. The callers assert on it before they touch the pane.
        if (!item)
            return nullptr;
        // An item made from a component has no visual parent and would not be drawn or get mouse
        // events. The margin of 20 on both sides takes 40 off the width and the height.
        item->setParentItem(window->contentItem());
        item->setPosition(QPointF(20, 20));
        item->setSize(QSizeF(window->width() - 40, window->height() - 40));
        window->show();
        // Taps and pictures need a window that is really on the screen, and showing it is
        // asynchronous.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return item;
    }

    std::shared_ptr<ChecklistEntryViewModel> Entry(ChecklistType type)
    {
        // The new result also becomes the fixture's `result`, where the tests attach their
        // pressure, layer or erosion data. A second call in the same test replaces it, so whatever
        // belongs to the first entry has to be attached before that.
        auto entry = std::make_shared<ChecklistEntryViewModel>();
        entry->SetType(type);
        result = ChecklistResultViewModel::Create(QUuid::createUuid(), QUuid::createUuid());
        result->SetId(QUuid::createUuid());
        entry->SetResult(result);
        return entry;
    }

    void Click(QQuickItem* item)
    {
        // The click goes through the window, as a user's would, so an item that is covered or
        // outside the window does not get it. Bindings get time to follow before the caller looks
        // at them.
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, CentreOf(item));
        Settle();
    }

    // Googletest builds a new fixture for each test, so the recorded writes start from an empty
    // list.
    std::shared_ptr<RecordingChecklistProvider> provider = std::make_shared<RecordingChecklistProvider>();
    std::shared_ptr<ChecklistResultViewModel> result;
};

} // namespace

// Numbers show in the German form with their unit and exactly the box's digits, and read back
// from it; an absent number is an empty box.
TEST_F(EntryPanesTest, NumbersShowInTheGermanFormAndReadBack)
{
    const auto entry = Entry(ChecklistType::Pressure);
    QQuickItem* pane = Pane(QStringLiteral("Checklist/Presentation/Pressure/PressureChecklistView.qml"), entry.get());
    ASSERT_NE(pane, nullptr);
    auto* box = Find<QQuickItem>("pressureBox");
    ASSERT_NE(box, nullptr);

    // The value is a variant because an absent number has to be passed too: a default-constructed
    // one reaches QML as undefined.
    struct FormatCase
    {
        QVariant Value;
        int Decimals;
        const char* Unit;
        const char* Shown;
    };
    // 1234.5 with three decimals gives "1.234,500 mm": the dot groups the thousands, the comma is
    // the decimal sign and zeros fill up the digits. With no decimals the comma goes as well, as
    // in "12 min". The absent value shows no unit either.
    for (const FormatCase& c : {FormatCase{2.5, 3, "mm", "2,500 mm"}, FormatCase{2.5, 2, "bar", "2,50 bar"},
                                FormatCase{12, 0, "min", "12 min"}, FormatCase{1234.5, 3, "mm", "1.234,500 mm"},
                                FormatCase{-3, 0, "°C", "-3 °C"}, FormatCase{QVariant(), 2, "bar", ""}}) {
        QVariant shown;
        // QML functions with untyped parameters are seen from C++ as taking and returning
        // variants, so the arguments and the result are wrapped as such. With other types the call
        // would not find the function.
        QMetaObject::invokeMethod(box, "formatValue", Q_RETURN_ARG(QVariant, shown), Q_ARG(QVariant, c.Value),
                                  Q_ARG(QVariant, c.Decimals), Q_ARG(QVariant, QString::fromUtf8(c.Unit)));
        EXPECT_EQ(shown.toString(), QString::fromUtf8(c.Shown)) << c.Shown;
    }

    struct ParseCase
    {
        const char* Text;
        int Decimals;
        std::optional<double> Number; // none: an empty box
        bool IsNumber;
    };
    // The unit passed is "bar" throughout, and a text may carry it or not: "2,50 bar" and "2,5"
    // both give 2.5. Surplus digits are rounded to the box's decimals, so "2,1236" with three
    // becomes 2.124. Blanks count as an empty box, not as a wrong text.
    for (const ParseCase& c : {ParseCase{"2,5", 3, 2.5, true}, ParseCase{"2,50 bar", 2, 2.5, true},
                               ParseCase{"1.234,5", 3, 1234.5, true}, ParseCase{"2,1236", 3, 2.124, true},
                               ParseCase{"  ", 2, std::nullopt, true}, ParseCase{"abc", 2, std::nullopt, false}}) {
        QVariant parsed;
        QMetaObject::invokeMethod(box, "parseText", Q_RETURN_ARG(QVariant, parsed), Q_ARG(QVariant, QString::fromUtf8(c.Text)),
                                  Q_ARG(QVariant, c.Decimals), Q_ARG(QVariant, QStringLiteral("bar")));
        // There are three outcomes to tell apart: NaN for a text that is no number, an invalid
        // variant for an empty box, and a double. Validity is checked for the empty box because an
        // invalid variant converts to 0 and would pass for a typed zero.
        if (!c.IsNumber) {
            EXPECT_TRUE(std::isnan(parsed.toDouble())) << c.Text;
        } else if (!c.Number) {
            EXPECT_FALSE(parsed.isValid()) << c.Text;
        } else {
            EXPECT_DOUBLE_EQ(parsed.toDouble(), *c.Number) << c.Text;
        }
    }
}

// The pressure pane shows its test, a tap on "Luft" switches the medium (and saves), tapping
// again switches back; a typed pressure is handed over when the box loses the focus.
TEST_F(EntryPanesTest, PressurePaneFlipsTheMediumAndCommitsOnFocusLoss)
{
    const auto entry = Entry(ChecklistType::Pressure);
    auto pressure = std::make_shared<Pressure::PressureViewModel>();
    // These setters run before auto-save is on. The first tap can therefore be expected to leave
    // exactly one write.
    pressure->SetChecklistResultId(result->Id());
    pressure->SetValue(2.5F);
    pressure->EnableAutoSave(provider);
    result->SetPressure(pressure);
    QQuickItem* pane = Pane(QStringLiteral("Checklist/Presentation/Pressure/PressureChecklistView.qml"), entry.get());
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    auto* air = Find<QQuickItem>("airBox");
    auto* water = Find<QQuickItem>("waterBox");
    auto* box = Find<QQuickItem>("pressureBox");
    ASSERT_TRUE(air && water && box);
    EXPECT_EQ(box->property("text").toString(), u"2,50 bar"_qs);
    // No type was set on the pressure, so this also pins air as the medium a new test starts with.
    EXPECT_TRUE(air->property("checked").toBool());
    EXPECT_FALSE(water->property("checked").toBool());
    Shot(QStringLiteral("PressureChecklistView"));

    // The tapped box is the one already checked: a tap flips to the other medium and does not
    // merely select its own.
    Click(air);
    EXPECT_EQ(pressure->Type(), PressureType::Water);
    EXPECT_FALSE(air->property("checked").toBool());
    EXPECT_TRUE(water->property("checked").toBool());
    ASSERT_EQ(provider->Writes.size(), 1);
    // The medium is stored as the enum's number, and water is 1.
    EXPECT_EQ(provider->Writes[0].Values.value(QStringLiteral("Type")).toInt(), 1);
    Click(air);
    EXPECT_EQ(pressure->Type(), PressureType::Air);
    EXPECT_TRUE(air->property("checked").toBool() && !water->property("checked").toBool());

    // Typing and leaving the box commits once; leaving it unchanged saves nothing.
    Click(box);
    // With the focus the unit goes and the digits stay, so "2,50 bar" becomes "2,50" for editing.
    EXPECT_EQ(box->property("text").toString(), u"2,50"_qs);
    // Selecting all makes the first typed character replace the old text; otherwise the digits
    // would be added to it.
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    for (const char key : std::string("3,75"))
        QTest::keyClick(window.get(), key);
    // Counted after the typing and before the box is left, so the difference is what losing the
    // focus causes.
    const qsizetype before = provider->Writes.size();
    Click(Find<QQuickItem>("timeBox"));
    // 3.75 has an exact float form, so comparing for equality is sound here.
    EXPECT_EQ(pressure->Value(), std::optional<float>(3.75F));
    EXPECT_EQ(box->property("text").toString(), u"3,75 bar"_qs);
    EXPECT_EQ(provider->Writes.size(), before + 1);
    Click(box);
    Click(Find<QQuickItem>("timeBox"));
    EXPECT_EQ(provider->Writes.size(), before + 1);

    // Another entry type hides the pane.
    const auto other = Entry(ChecklistType::Normal);
    // The same pane gets an entry of another type, which shows that its visibility follows the
    // entry it holds at the moment and not the one it was created with.
    pane->setProperty("entry", QVariant::fromValue(other.get()));
    EXPECT_FALSE(pane->isVisible());
}

// What a technician types into a layer box is stored as the number meant: "." from the number
// pad is the decimal point in a text without a comma, and groups digits beside one. A text that
// is no number is not taken: the box keeps it, framed in the error colour, and the stored value
// stays until it is corrected.
TEST_F(EntryPanesTest, ALayerBoxStoresTheNumberTypedAndMarksATextThatIsNoNumber)
{
    const auto entry = Entry(ChecklistType::Layer);
    auto layer = std::make_shared<Layer::LayerViewModel>();
    layer->SetChecklistResultId(result->Id());
    layer->SetLabelInputLeft0(u"Dicke oben"_qs);
    layer->SetLabelInputLeft1(u"Dicke unten"_qs);
    layer->EnableAutoSave(provider);
    result->SetLayer(layer);
    QQuickItem* pane = Pane(QStringLiteral("Checklist/Presentation/Layer/LayerChecklistView.qml"), entry.get());
    ASSERT_NE(pane, nullptr);
    auto* box = Find<QQuickItem>("leftValue0");
    auto* next = Find<QQuickItem>("leftValue1");
    ASSERT_TRUE(box && next);
    // The frame is looked up once and may be null. The checks below count a null frame as not
    // visible, so the cases that expect a frame would fail and not crash.
    auto* frame = box->findChild<QQuickItem*>(u"invalidFrame"_qs);

    // A case whose text is refused names the old value as `Stored` and sets `Taken` to false; the
    // others rely on the default.
    struct Case
    {
        const char* Typed;
        bool ByEnter; // the return key; otherwise a tap on the next box
        std::optional<double> Stored; // none: the box is left empty
        bool Taken = true;
    };
    // None of the accepted cases yields 2.5, so finding it afterwards means that nothing was
    // stored.
    const double before = 2.5;
    // Without a comma a single dot is the decimal point: "0.750" is 0.75, not 750. With a comma,
    // or with several dots, dots must stand before groups of three: "1.234,5" is 1234.5 and
    // "1.234.567" is 1234567, while "12.34,5" and "1.2.3" are refused. A lone sign or dot has no
    // digits and is refused too.
    for (const Case& c : {Case{"0.750", true, 0.75}, Case{"0.75", false, 0.75}, Case{"0,75", true, 0.75},
                          Case{"1.5", false, 1.5}, Case{"1.234,5", true, 1234.5}, Case{"1.234.567", false, 1234567.0},
                          Case{"-0.5", true, -0.5}, Case{"2.1236", false, 2.124}, Case{"", true, std::nullopt},
                          Case{"1.2.3", true, before, false}, Case{"12.34,5", false, before, false},
                          Case{".", true, before, false}, Case{"-", false, before, false}}) {
        SCOPED_TRACE(c.Typed);
        layer->SetValueLeft0(before);
        // The previous case may have left the focus in the box, as the return key does. Going to
        // the neighbour first makes the next tap a real gain of focus.
        Click(next);
        Click(box);
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        // Deleting is needed for the case that types nothing: there no character would replace the
        // selection.
        QTest::keyClick(window.get(), Qt::Key_Delete);
        for (const char key : std::string(c.Typed))
            QTest::keyClick(window.get(), key);
        if (c.ByEnter) {
            QTest::keyClick(window.get(), Qt::Key_Return);
            Settle();
        } else {
            Click(next);
        }
        EXPECT_EQ(layer->ValueLeft0(), c.Stored);
        EXPECT_EQ(box->property("invalid").toBool(), !c.Taken);
        EXPECT_EQ(frame && frame->isVisible(), !c.Taken);
        if (!c.Taken) {
            // The refused text stays exactly as typed, without unit or regrouping, so that it can
            // be corrected.
            EXPECT_EQ(box->property("text").toString(), QString::fromLatin1(c.Typed));
            EXPECT_EQ(QQmlProperty::read(frame, u"border.color"_qs).value<QColor>(), ColorResources().BaseRed());
            // One refused text is enough for the pictures. The window stays at the smaller size
            // for the cases after it; the taps still hit because they are aimed at the items'
            // current centres. The pane was sized once by hand and does not follow the window,
            // hence the second `setSize`.
            if (std::string(c.Typed) == "1.2.3") {
                Shot(QStringLiteral("LayerChecklistView-not-a-number"));
                window->resize(1366, 768);
                pane->setSize(QSizeF(window->width() - 40, window->height() - 40));
                Shot(QStringLiteral("LayerChecklistView-not-a-number-1366x768"));
            }
        }
    }
    // Another entry shows its own value, unmarked, also when it is the same number; so does the
    // marked entry when it comes back: the text that was not taken is not kept for it.
    auto otherLayer = std::make_shared<Layer::LayerViewModel>();
    // The box is still marked with the refused "-" from the last case, over a stored 2.5. The
    // other entry holds 2.5 as well, so a box that refreshed only on a changed number would go on
    // showing the "-".
    otherLayer->SetValueLeft0(before);
    auto otherResult = ChecklistResultViewModel::Create(QUuid::createUuid(), QUuid::createUuid());
    otherResult->SetLayer(otherLayer);
    auto otherEntry = std::make_shared<ChecklistEntryViewModel>();
    otherEntry->SetType(ChecklistType::Layer);
    otherEntry->SetResult(otherResult);
    pane->setProperty("entry", QVariant::fromValue(otherEntry.get()));
    Settle();
    EXPECT_EQ(box->property("text").toString(), u"2,500 mm"_qs);
    EXPECT_FALSE(frame && frame->isVisible());
    pane->setProperty("entry", QVariant::fromValue(entry.get()));
    Settle();
    EXPECT_EQ(box->property("text").toString(), u"2,500 mm"_qs);
    EXPECT_FALSE(frame && frame->isVisible());

    // A marked box keeps its text when it gets the focus again; corrected, it takes the number
    // and drops its frame.
    Click(box);
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    for (const char key : std::string("1.2.3"))
        QTest::keyClick(window.get(), key);
    // This time the return key commits, so the box is marked while it still has the focus. The tap
    // on the neighbour and back then checks that neither losing nor regaining the focus replaces
    // the refused text.
    QTest::keyClick(window.get(), Qt::Key_Return);
    Settle();
    EXPECT_TRUE(frame && frame->isVisible());
    EXPECT_TRUE(box->hasActiveFocus()) << "the return key leaves the focus for the correction";
    Click(next);
    Click(box);
    EXPECT_EQ(box->property("text").toString(), u"1.2.3"_qs);
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    for (const char key : std::string("3,5"))
        QTest::keyClick(window.get(), key);
    Click(next);
    EXPECT_EQ(layer->ValueLeft0(), std::optional<double>(3.5));
    EXPECT_FALSE(frame && frame->isVisible());
    EXPECT_EQ(box->property("text").toString(), u"3,500 mm"_qs);
    // The pending save is finished before the view models of this test go out of scope.
    QCoro::waitFor(layer->WhenSaved());
}

// The layer pane shows the right column only while the top choice has a right side.
TEST_F(EntryPanesTest, LayerPaneShowsTheRightColumnWithTheTopChoice)
{
    const auto entry = Entry(ChecklistType::Layer);
    auto layer = std::make_shared<Layer::LayerViewModel>();
    layer->SetChecklistResultId(result->Id());
    layer->SetLabelDropdownLeft(u"Schicht links"_qs);
    layer->SetLabelDropdownRight(u"Schicht rechts"_qs);
    layer->SetLabelInputLeft0(u"Dicke oben"_qs);
    layer->SetLabelInputRight0(u"Dicke oben"_qs);
    // The side tells which list an option belongs to: 0 left, 1 right, 2 top. Whether the right
    // column shows hangs on the last argument, which is true for "Beidseitig" alone.
    const auto option = [](int side, const QString& label, bool right) {
        auto made = std::make_shared<Layer::LayerDropdownViewModel>();
        made->SetId(QUuid::createUuid());
        made->SetSide(side);
        made->SetLabel(label);
        made->SetHasRightSide(right);
        return made;
    };
    const auto single = option(2, u"Einseitig"_qs, false);
    const auto both = option(2, u"Beidseitig"_qs, true);
    const auto chrome = option(0, u"Chrom"_qs, false);
    layer->DropdownTop()->Reset({single, both});
    layer->DropdownLeft()->Reset({chrome, option(0, u"Nickel"_qs, false)});
    layer->DropdownRight()->Reset({option(1, u"Chrom"_qs, false)});
    // The left choice and the value are in place before auto-save starts, so they add nothing to
    // the writes counted at the end.
    layer->SetSelectedDropdownLeft(chrome);
    layer->SetValueLeft0(2.5);
    layer->EnableAutoSave(provider);
    result->SetLayer(layer);
    entry->SetImage(Ostrel_ServiceApp::Testing::Picture(QSize(640, 480), Qt::darkCyan));

    QQuickItem* pane = Pane(QStringLiteral("Checklist/Presentation/Layer/LayerChecklistView.qml"), entry.get());
    ASSERT_NE(pane, nullptr);
    Settle();
    // The entry's picture comes through the image provider, fitted into the left half.
    auto* picture = Find<QQuickItem>("entryPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->property("status").toInt(), 1); // Image.Ready
    // The source keeps the picture's full size; the fitting happens in the item's width, checked
    // next.
    EXPECT_EQ(picture->property("sourceSize").toSize(), QSize(640, 480));
    EXPECT_LE(picture->width(), pane->width() / 2);
    auto* right = Find<QQuickItem>("rightColumn");
    ASSERT_NE(right, nullptr);
    // No top choice has been made yet, and that hides the column although its label and its
    // options are filled.
    EXPECT_FALSE(right->isVisible());
    EXPECT_EQ(Find<QQuickItem>("leftValue0")->property("text").toString(), u"2,500 mm"_qs);
    Shot(QStringLiteral("LayerChecklistView-left"));

    layer->SetSelectedDropdownTop(both);
    Settle();
    EXPECT_TRUE(right->isVisible());
    Shot(QStringLiteral("LayerChecklistView-both"));
    layer->SetSelectedDropdownTop(single);
    Settle();
    EXPECT_FALSE(right->isVisible());
    // Saving runs asynchronously, so the count waits for it. The two writes are the two top
    // choices, first `both`, then `single`.
    QCoro::waitFor(layer->WhenSaved());
    EXPECT_EQ(provider->Writes.size(), 2);
}

// The erosion pane lists the lines with their state; a flip saves that line once.
TEST_F(EntryPanesTest, ErosionPaneSwitchesSaveTheirLine)
{
    const auto entry = Entry(ChecklistType::Erosion);
    entry->SetAnnotation(u"Bemerkung zur Erosion"_qs);
    QList<std::shared_ptr<Erosion::ErosionLabelViewModel>> lines;
    for (const QString& text : {u"Kavität"_qs, u"Kern"_qs}) {
        auto line = std::make_shared<Erosion::ErosionLabelViewModel>();
        line->SetErosionLabelId(QUuid::createUuid());
        line->SetChecklistResultId(result->Id());
        line->SetLabel(text);
        // "Kern" starts as done and "Kavität" as open, so the list shows both states and exactly
        // one line is left to switch on.
        line->SetIsDone(text == u"Kern"_qs);
        line->EnableAutoSave(provider);
        lines.append(line);
    }
    result->ErosionLabels()->Reset(lines);
    QQuickItem* pane = Pane(QStringLiteral("Checklist/Presentation/Erosion/ErosionChecklistView.qml"), entry.get());
    ASSERT_NE(pane, nullptr);
    Settle();
    auto* list = Find<QQuickItem>("erosionLines");
    ASSERT_NE(list, nullptr);
    QList<QQuickItem*> switches;
    // A list view creates its rows as it is laid out and returns null for a row it has not made,
    // hence the `Settle` before this loop.
    for (int row = 0; row < 2; ++row) {
        QQuickItem* line = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, line), Q_ARG(int, row));
        ASSERT_NE(line, nullptr);
        switches.append(line->findChild<QQuickItem*>(u"doneSwitch"_qs));
        ASSERT_NE(switches.back(), nullptr);
    }
    // Showing a line that is already done must not count as a flip: setting the switch from the
    // model writes nothing back.
    EXPECT_TRUE(provider->Writes.isEmpty());
    Shot(QStringLiteral("ErosionChecklistView"));

    // Picks the switch that is off instead of trusting the order of the rows. It belongs to
    // "Kavität", which is `lines[0]`, the line checked below.
    QQuickItem* first = switches[0]->property("checked").toBool() ? switches[1] : switches[0];
    Click(first);
    EXPECT_TRUE(lines[0]->IsDone());
    QCoro::waitFor(lines[0]->WhenSaved());
    ASSERT_EQ(provider->Writes.size(), 1);
    // The line began with the id of its label but none for a result; saving the flip gives it one.
    EXPECT_EQ(lines[0]->ErosionResultId().isNull(), false);
}

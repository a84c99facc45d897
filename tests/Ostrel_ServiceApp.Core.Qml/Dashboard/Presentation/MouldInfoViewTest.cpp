/*
 * Drives the mould form through a real page and view model in an offscreen window, with fakes
 * behind the view model that record saves and opened files. A mould enters as a SelectMouldEvent
 * on the shared event aggregator, input arrives as synthesized mouse and key events, and results
 * are read from item properties, the mould and the fakes. Load has to come before any lookup,
 * because items are found by objectName below the loaded page. Expected texts are German literals,
 * date format included.
 */
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldInfoViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SelectMouldEvent.h"

#include "Ostrel_ServiceApp.Desktop/Services/QtTranslations.h"

#include "tests/Ostrel_ServiceApp.Core.Qml/PageFixture.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeMouldServices.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakePdfServices.h"
#include "tests/support/QtPrinting.h"

#include <QLocale>

using Lumivast::Common::System::DateTime;
using Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart::SparepartListViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldInfoViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel;
using Ostrel_ServiceApp::Core::Shared::Events::SelectMouldEvent;
using Ostrel_ServiceApp::Core::Shared::Services::ServiceGroupWrapper;
using namespace Ostrel_ServiceApp::Testing;

namespace {

class MouldInfoViewTest : public PageFixture
{
protected:
    // Shared with the view model: Select publishes here, and the view model learns of the mould
    // through it.
    std::shared_ptr<Lumivast::Framework::Events::EventAggregator> ea =
        std::make_shared<Lumivast::Framework::Events::EventAggregator>();
    std::shared_ptr<FakeMouldUseCases> useCases = std::make_shared<FakeMouldUseCases>();
    std::shared_ptr<FakePdfPathService> paths = std::make_shared<FakePdfPathService>();
    std::shared_ptr<FakePdfService> pdf = std::make_shared<FakePdfService>();
    // Built from ea, useCases, paths and pdf, and members are initialised in declaration order, so
    // this one has to stay below them. The navigator and the toast service are not kept by the
    // fixture, so tests cannot inspect them.
    std::unique_ptr<MouldInfoViewModel> vm = std::make_unique<MouldInfoViewModel>(
        std::make_shared<FakeNavigator>(), nullptr, nullptr, ea, useCases, paths, pdf,
        std::make_shared<RecordingToastService>());

    // The base goes first: it deletes the page while the view model is still alive. In the other
    // order the page's bindings could be evaluated against a vanished vm, and a warning from that
    // would fail the test.
    void TearDown() override
    {
        PageFixture::TearDown();
        vm.reset();
    }

    //! A mould as the new-mould button makes it: today's date, both pickers on their first choice
    //! (the service groups start with the empty choice of a named one missing: here a real one).
    static std::shared_ptr<MouldViewModel> NewMould()
    {
        auto mould = MouldViewModel::Create();
        mould->SetId(QUuid::createUuid());
        // Fixed day and an uneven time: the day gives the text 05.03.2021, and 09:30 lets a test
        // see whether choosing another day keeps the time.
        mould->SetManufacturingDate(DateTime(2021, 3, 5, 9, 30, 0));
        auto groups = std::make_shared<MouldViewModel::ServiceGroupList>();
        for (const QString& name : {QStringLiteral("Wartung groß"), QStringLiteral("Wartung klein")}) {
            auto group = std::make_shared<ServiceGroupWrapper>();
            group->DisplayName = name;
            groups->Add(group);
        }
        mould->SetAvailabelServiceGroups(groups);
        mould->SetSelectedServiceGroup((*groups)[0]);
        auto lists = std::make_shared<MouldViewModel::SparepartListList>();
        auto list = std::make_shared<SparepartListViewModel>();
        list->SetName(QStringLiteral("Standardliste"));
        lists->Add(list);
        mould->SetSparepartLists(lists);
        mould->SetSelectedSparepartList(list);
        return mould;
    }

    // Goes through the event rather than a setter, then waits so that bindings have caught up
    // before anything is read.
    void Select(const std::shared_ptr<MouldViewModel>& mould)
    {
        ea->Publish<SelectMouldEvent>(mould);
        Settle();
    }
    // The click is sent to the window at the item's centre, so it reaches whatever lies on top
    // there, as a user's click would.
    void Click(QQuickItem* item)
    {
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, CentreOf(item));
        Settle();
    }
    // The click gives the field focus, and the keys then go to the window's focus item. Nothing is
    // cleared beforehand, so a second call for the same field does not start from an empty one.
    // Characters have to be Latin-1, since toLatin1 turns others into 0.
    void TypeInto(const char* field, const QString& text)
    {
        Click(Find(field));
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
        Settle();
    }
    // An item without a text property also yields an empty string.
    QString Text(const char* name) { return Find(name)->property("text").toString(); }
    // Effective visibility: an item is also invisible when one of its parents is hidden.
    bool Visible(const char* name) { return Find(name)->isVisible(); }
    // The order is fixed, so a test can compare all five messages at once and a mismatch shows
    // which one differs.
    QStringList Messages()
    {
        return {Text("OstrelIdValidation"), Text("NameValidation"), Text("MaterialValidation"), Text("OrderValidation"),
                Text("ServiceGroupValidation")};
    }
};

} // namespace

// One long walk on purpose of state: each step starts from what the previous one left in the form
// and the mould.
TEST_F(MouldInfoViewTest, TheFormGoesFromNoMouldToANewMouldToAStoredMouldWithItsReports)
{
    Load(QStringLiteral("Dashboard/Presentation/MouldInfoView.qml"), vm.get());
    Settle();
    // No mould: everything shown and empty (the pane's hint covers it).
    EXPECT_TRUE(Visible("pdfArea"));
    EXPECT_TRUE(Visible("saveButton"));
    EXPECT_TRUE(Visible("serviceGroupPicker"));
    EXPECT_FALSE(Find("saveButton")->isEnabled());
    EXPECT_EQ(Text("ostrelIdField"), QStringLiteral(""));
    Shot(QStringLiteral("mould-info-no-mould"));

    const auto mould = NewMould();
    Select(mould);
    EXPECT_EQ(Text("manufacturingDateField"), QStringLiteral("05.03.2021"));
    EXPECT_EQ(Find("serviceGroupPicker")->property("displayText").toString(), QStringLiteral("Wartung groß"));
    EXPECT_EQ(Find("sparepartListPicker")->property("displayText").toString(), QStringLiteral("Standardliste"));
    // Four text fields are empty and complain; the fifth message stays empty because NewMould
    // selected a real service group.
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("Die Ostrel ID darf nicht leer sein!"),
                                       QStringLiteral("Der Name darf nicht leer sein!"),
                                       QStringLiteral("Das Material darf nicht leer sein!"),
                                       QStringLiteral("Die Order darf nicht leer sein!"), QStringLiteral("")}));
    EXPECT_FALSE(Find("saveButton")->isEnabled());
    EXPECT_FALSE(Visible("pdfArea"));
    Shot(QStringLiteral("mould-info-new-mould"));

    // Spaces keep the message.
    TypeInto("ostrelIdField", QStringLiteral("   "));
    // The blanks reach the mould untrimmed, so it is the validation that treats them as empty, not
    // the field.
    EXPECT_EQ(mould->OstrelId(), QStringLiteral("   "));
    EXPECT_EQ(Text("OstrelIdValidation"), QStringLiteral("Die Ostrel ID darf nicht leer sein!"));
    EXPECT_FALSE(Find("saveButton")->isEnabled());

    TypeInto("ostrelIdField", QStringLiteral("K7"));
    TypeInto("nameField", QStringLiteral("Deckel"));
    TypeInto("materialField", QStringLiteral("CuAg"));
    // Three of the four required texts are in; the missing order alone still blocks saving.
    EXPECT_FALSE(Find("saveButton")->isEnabled());
    TypeInto("orderField", QStringLiteral("4711"));
    EXPECT_EQ(Messages(), QStringList(5, QStringLiteral("")));
    EXPECT_TRUE(Find("saveButton")->isEnabled());

    // A day chosen in the calendar reaches the mould and keeps the time of day.
    Click(Find("manufacturingDateField"));
    // A popup is a QObject but not a QQuickItem, so the default type of Find would not match it.
    auto* popup = Find<QObject>("datePickerPopup");
    EXPECT_TRUE(popup->property("visible").toBool());
    Shot(QStringLiteral("mould-info-date-picker"));
    // The days are made by a delegate and hang only in the item tree, hence ItemBelow. The name
    // carries month and day without leading zeros.
    QQuickItem* day = ItemBelow(Find("monthGrid"), QStringLiteral("day_2021_3_17"));
    ASSERT_NE(day, nullptr);
    Click(day);
    EXPECT_FALSE(popup->property("visible").toBool());
    // Only the day moved, from 5 to 17; 09:30 is still the time set by NewMould.
    EXPECT_EQ(mould->ManufacturingDate(), DateTime(2021, 3, 17, 9, 30, 0));
    EXPECT_EQ(Text("manufacturingDateField"), QStringLiteral("17.03.2021"));

    Click(Find("saveButton"));
    ASSERT_EQ(useCases->Saved.size(), 1u);
    EXPECT_TRUE(mould->IsSet());
    // Stored: read-only fields, no pickers, messages or save button, the PDF area instead.
    EXPECT_FALSE(Visible("serviceGroupPicker"));
    EXPECT_FALSE(Visible("serviceGroupLabel"));
    EXPECT_FALSE(Visible("sparepartListPicker"));
    EXPECT_FALSE(Visible("messageArea"));
    EXPECT_FALSE(Visible("saveButton"));
    EXPECT_TRUE(Visible("pdfArea"));
    EXPECT_TRUE(Find("ostrelIdField")->property("readOnly").toBool());
    // Read-only but not disabled: both are checked, since a disabled field would refuse input too.
    EXPECT_TRUE(Find("ostrelIdField")->isEnabled());
    // Keys sent to a stored mould's field must not change it, so the name stays as typed before
    // saving.
    TypeInto("nameField", QStringLiteral("x"));
    EXPECT_EQ(mould->Name(), QStringLiteral("Deckel"));
    // The same popup object is still valid, as the page was not reloaded; for a stored mould the
    // click has to leave it closed.
    Click(Find("manufacturingDateField"));
    EXPECT_FALSE(popup->property("visible").toBool());

    // Generating lists the new files newest first; a tap opens the file by its full path.
    pdf->Report.Documents = {{QByteArray("%PDF"), QStringLiteral("K7_Wartung.pdf")},
                             {QByteArray("%PDF"), QStringLiteral("K7_Reparatur.pdf")}};
    Click(Find("pdfButton"));
    ASSERT_EQ(vm->Files().Count(), 2);
    // The fake returns Wartung first and Reparatur second, and the list turns that round: index 0
    // is Reparatur, index 1 is Wartung. The count is asserted first because both indexes are used
    // below.
    EXPECT_EQ(vm->Files()[0]->FileName(), QStringLiteral("K7_Reparatur.pdf"));
    Shot(QStringLiteral("mould-info-stored-mould"));
    QQuickItem* file = ItemBelow(Find("fileList"), QStringLiteral("file_K7_Wartung.pdf"));
    ASSERT_NE(file, nullptr);
    Click(file);
    EXPECT_EQ(paths->Launched, QStringList{vm->Files()[1]->FullPath()});
}

// The calendar is drawn by Qt: once the application's language is applied, as the head applies it
// at start-up, its month names are German whatever the system's locale (here C, as under a bare
// Xvfb), also for the month it opens on first, today's for a new mould.
TEST_F(MouldInfoViewTest, TheDatePickerNamesTheMonthInTheApplicationsLanguage)
{
    // Indexed by month number minus one, so March (3) reads entry 2. The entries are narrow
    // strings, so the umlaut in März needs fromUtf8.
    static const char* const germanMonths[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                                               "August", "September", "Oktober", "November", "Dezember"};
    const auto title = [](const QDate& month) {
        return QString::fromUtf8(germanMonths[month.month() - 1]) + u' ' + QString::number(month.year());
    };
    // A copy of the current default, put back at the end because the default locale is
    // process-wide and would leak into later tests.
    const QLocale system = QLocale();
    QLocale::setDefault(QLocale::c());
    {
        // Created before Load, so the page's first bindings already run with the language applied.
        // The enclosing block ends its life before the old default locale returns.
        const Ostrel_ServiceApp::Desktop::Services::QtTranslations language(QLocale(QStringLiteral("de-DE")));
        Load(QStringLiteral("Dashboard/Presentation/MouldInfoView.qml"), vm.get());
        const auto mould = NewMould();
        const QDate today = QDate::currentDate();
        // The same `today` feeds the mould and the expected title, so both sides agree even if
        // midnight passes during the test.
        mould->SetManufacturingDate(DateTime(today.year(), today.month(), today.day(), 8, 0, 0));
        Select(mould);
        Click(Find("manufacturingDateField"));
        EXPECT_EQ(Text("monthTitle"), title(today));
        Shot(QStringLiteral("mould-info-date-picker-german"));
        // Load sized the page only once and does not bind it to the window, so both have to be
        // resized.
        window->resize(1366, 768);
        qobject_cast<QQuickItem*>(page)->setSize(window->size());
        Shot(QStringLiteral("mould-info-date-picker-german-1366x768"));
        Click(Find("nextMonthButton"));
        // addMonths carries the year: from December the title is Januar with the following year.
        // From 31 January it lands on the last day of February, still the next month.
        EXPECT_EQ(Text("monthTitle"), title(today.addMonths(1)));
    }
    QLocale::setDefault(system);
}

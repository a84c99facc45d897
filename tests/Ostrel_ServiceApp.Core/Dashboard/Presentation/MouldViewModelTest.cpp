/*
 * Checks the view model of a single mould without any services: its state when new, its change
 * signals, and its two pickers. The pickers are driven through Qt properties with bare pointers,
 * as a view would do it, and the shared pointer behind the choice is then compared.
 */
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"

#include "tests/support/QtPrinting.h"

#include "tests/Ostrel_ServiceApp.Core/support/Notifications.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <functional>

using Ostrel_ServiceApp::Core::Tests::Notifications;
using Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart::SparepartListViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel;
using Ostrel_ServiceApp::Core::Shared::Services::ServiceGroupWrapper;
using Lumivast::Common::System::DateTime;

// Separates the plain constructor from Create: the first leaves the date at its minimum, the
// second puts in the current time.
TEST(MouldViewModelTest, ANewMouldIsEmptyUnsavedAndMadeNow)
{
    const MouldViewModel constructed;
    EXPECT_EQ(constructed.ManufacturingDate(), DateTime::MinValue);

    // The times taken before and after enclose the creation, so the date can be checked without
    // knowing the exact moment.
    const QDateTime before = QDateTime::currentDateTime();
    const auto mould = MouldViewModel::Create();
    const QDateTime after = QDateTime::currentDateTime();
    for (const QString& text : {mould->Name(), mould->OstrelId(), mould->Material(), mould->MaterialChargeNr(), mould->Order(),
                                mould->OstrelDrawingNr()}) {
        EXPECT_EQ(text, QStringLiteral(""));
        // An empty but non-null text is required; QString treats null and empty as equal in
        // comparisons, so the check above would not notice the difference.
        EXPECT_FALSE(text.isNull());
    }
    EXPECT_TRUE(mould->Id().isNull());
    EXPECT_FALSE(mould->IsSet());
    EXPECT_EQ(mould->AvailabelServiceGroups(), nullptr);
    EXPECT_EQ(mould->SelectedServiceGroup(), nullptr);
    EXPECT_EQ(mould->SparepartLists(), nullptr);
    EXPECT_EQ(mould->SelectedSparepartList(), nullptr);
    EXPECT_EQ(mould->SparepartListId(), std::nullopt);
    const QDateTime made = mould->ManufacturingDate().ToQDateTime();
    EXPECT_EQ(made.timeSpec(), Qt::LocalTime);
    // One millisecond of slack at each end keeps a rounding difference in the conversion from
    // failing the test.
    EXPECT_GE(made, before.addMSecs(-1));
    EXPECT_LE(made, after.addMSecs(1));
}

// The cases run in order on one shared mould, so each starts with the values the earlier ones left
// behind.
TEST(MouldViewModelTest, MembersNotifyOnlyOnARealChange)
{
    MouldViewModel mould;
    const auto group = std::make_shared<ServiceGroupWrapper>();
    const auto date = DateTime(2020, 1, 2);

    // One row: the signal to count, the change to make, and how many notices it should cause.
    struct Case
    {
        const char* Name;
        void (MouldViewModel::*Signal)();
        std::function<void()> Change;
        int Expected;
    };
    // The drawing number goes from "" to "D" and back, which is two real changes. Dates compare by
    // value, so an equal date is silent; groups compare by object, so another empty group still
    // notifies. The id changes without any notice.
    const std::vector<Case> cases = {
        {"name twice", &MouldViewModel::NameChanged, [&] { mould.SetName("A"); mould.SetName("A"); }, 1},
        {"number", &MouldViewModel::OstrelIdChanged, [&] { mould.SetOstrelId("K-1"); }, 1},
        {"drawing back to empty", &MouldViewModel::OstrelDrawingNrChanged, [&] { mould.SetOstrelDrawingNr("D"); mould.SetOstrelDrawingNr(""); }, 2},
        {"an equal date", &MouldViewModel::ManufacturingDateChanged, [&] { mould.SetManufacturingDate(date); mould.SetManufacturingDate(DateTime(2020, 1, 2)); }, 1},
        {"stored", &MouldViewModel::IsSetChanged, [&] { mould.SetIsSet(true); mould.SetIsSet(true); }, 1},
        {"the same group", &MouldViewModel::SelectedServiceGroupChanged, [&] { mould.SetSelectedServiceGroup(group); mould.SetSelectedServiceGroup(group); }, 1},
        {"an equal but other group", &MouldViewModel::SelectedServiceGroupChanged, [&] { mould.SetSelectedServiceGroup(std::make_shared<ServiceGroupWrapper>()); }, 1},
        {"the id", &MouldViewModel::IdChanged, [&] { mould.SetId(QUuid::createUuid()); }, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Notifications(mould, c.Signal, c.Change), c.Expected) << c.Name;
}

// A picker hands over a bare pointer, which is looked up among the offered entries to get the
// shared one. What is not found there selects nothing.
TEST(MouldViewModelTest, APickerChoosesOnlyWhatIsOffered)
{
    const auto mould = MouldViewModel::Create();
    const auto groups = std::make_shared<MouldViewModel::ServiceGroupList>();
    const auto offered = ServiceGroupWrapper::EmptyWrapper();
    groups->Add(offered);
    mould->SetAvailabelServiceGroups(groups);
    const auto lists = std::make_shared<MouldViewModel::SparepartListList>();
    const auto list = std::make_shared<SparepartListViewModel>();
    lists->Add(list);
    mould->SetSparepartLists(lists);

    EXPECT_TRUE(mould->setProperty("SelectedServiceGroup", QVariant::fromValue(offered.get())));
    EXPECT_EQ(mould->SelectedServiceGroup(), offered);
    EXPECT_EQ(mould->property("SelectedServiceGroup").value<ServiceGroupWrapper*>()->property("DisplayName").toString(), QStringLiteral(""));
    // Lives on the stack and is not in the list. The earlier choice is cleared here and not kept,
    // unlike the selection in the mould list.
    ServiceGroupWrapper stranger;
    mould->setProperty("SelectedServiceGroup", QVariant::fromValue(&stranger));
    EXPECT_EQ(mould->SelectedServiceGroup(), nullptr);

    mould->setProperty("SelectedSparepartList", QVariant::fromValue(list.get()));
    EXPECT_EQ(mould->SelectedSparepartList(), list);
    mould->setProperty("SelectedSparepartList", QVariant::fromValue<SparepartListViewModel*>(nullptr));
    EXPECT_EQ(mould->SelectedSparepartList(), nullptr);
    EXPECT_EQ(mould->property("AvailabelServiceGroups").value<QObject*>(), groups.get());
}

/*
 * Tests how the checklist view model follows the chosen mould, moves through entries and saves
 * their results, and how a type maps to its pane. Open registers checklists for a new mould in the
 * fake provider and publishes the selection event; the view model then loads them, selects an
 * entry and publishes it in turn, which the fixture records. Saves run asynchronously, so tests
 * wait for a command or for the saves to become idle before they read what the provider recorded.
 * The provider can also hold or fail saves, which makes overlapping and broken saves repeatable.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistProgressViewModel.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistPaneRule.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/HardnessDropdownViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementValueViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementsViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SelectChecklistEntryEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SelectMouldEvent.h"

#include "tests/Ostrel_ServiceApp.Core/support/FakeChecklistProvider.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/Ostrel_ServiceApp.Core/support/RecordingToastService.h"
#include "tests/Ostrel_ServiceApp.Core/support/SpinUntil.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

using Lumivast::Framework::Events::EventAggregator;
using Lumivast::Testing::WaitFor;
using Ostrel_ServiceApp::Core::Checklist::Presentation::ChecklistEntryViewModel;
using Ostrel_ServiceApp::Core::Checklist::Presentation::ChecklistPaneRule;
using Ostrel_ServiceApp::Core::Checklist::Presentation::ChecklistProgressViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel;
using Ostrel_ServiceApp::Core::Shared::Enums::ChecklistStatus;
using Ostrel_ServiceApp::Core::Shared::Enums::ChecklistType;
using Ostrel_ServiceApp::Core::Shared::Events::SelectChecklistEntryEvent;
using Ostrel_ServiceApp::Core::Shared::Events::SelectMouldEvent;
using namespace Ostrel_ServiceApp::Testing;

namespace {

// The order of the members is part of the set-up: the aggregator, provider and toasts must exist
// before the view model takes them. The list of published entries stands before the subscription
// that writes to it, so it is also destroyed after it.
class ChecklistProgressViewModelTest : public ::testing::Test
{
protected:
    std::shared_ptr<EventAggregator> ea = std::make_shared<EventAggregator>();
    std::shared_ptr<FakeChecklistProvider> provider = std::make_shared<FakeChecklistProvider>();
    std::shared_ptr<RecordingToastService> toasts = std::make_shared<RecordingToastService>();
    ChecklistProgressViewModel vm{std::make_shared<FakeNavigator>(), nullptr, nullptr, ea, provider, toasts};
    QList<std::shared_ptr<ChecklistEntryViewModel>> published;
    Lumivast::Framework::Events::EventSubscription subscription = ea->Subscribe<SelectChecklistEntryEvent>(
        [this](const std::shared_ptr<ChecklistEntryViewModel>& entry) { published.append(entry); });

    // Three entries, so that there is a first, a middle and a last one to step through.
    FakeChecklistProvider::ChecklistPtr first = FakeChecklistProvider::MakeChecklist(
        QStringLiteral("Wartung"), {ChecklistType::Normal, ChecklistType::Pressure, ChecklistType::PDF});
    FakeChecklistProvider::ChecklistPtr second =
        FakeChecklistProvider::MakeChecklist(QStringLiteral("Reinigung"), {ChecklistType::Normal, ChecklistType::Layer});

    // Loads the checklists as a selection on the dashboard would. The provider is filled before
    // the event is published, because the load that the event starts looks the mould up there.
    std::shared_ptr<MouldViewModel> Open(const FakeChecklistProvider::ChecklistList& checklists)
    {
        auto mould = MouldViewModel::Create();
        provider->checklistsByMould.insert(mould.get(), checklists);
        ea->Publish<SelectMouldEvent>(mould);
        // The load is asynchronous: this waits until the provider holds the new mould, and the
        // event round after it delivers what is still queued for the view model.
        SpinUntil([&] { return provider->Mould() == mould; });
        QCoreApplication::processEvents();
        return mould;
    }
    [[nodiscard]] std::shared_ptr<ChecklistEntryViewModel> Entry(const FakeChecklistProvider::ChecklistPtr& checklist, int i) const
    {
        return (*checklist->Entries())[i];
    }
    // Counts the flags on the entries themselves, since a stale flag would not show in
    // SelectedChecklistEntry.
    [[nodiscard]] int SelectedCount(const FakeChecklistProvider::ChecklistPtr& checklist) const
    {
        int count = 0;
        for (const auto& entry : *checklist->Entries())
            count += entry->IsSelected() ? 1 : 0;
        return count;
    }
    // Runs the command to its end without asking CanExecute first, so a test can also run it when
    // there is nothing to finish.
    void Finish() { WaitFor(vm.FinishChecklistEntryCommand()->ExecuteAsync()); }
    void Skip() { WaitFor(vm.SkipChecklistEntryCommand()->ExecuteAsync()); }
};

} // namespace

TEST_F(ChecklistProgressViewModelTest, AMouldWithTwoChecklistsSelectsTheFirstEntryOnceAndThePickerSwitches)
{
    EXPECT_FALSE(vm.SkipChecklistEntryCommand()->CanExecute()); // nothing observed yet
    Open({first, second});

    ASSERT_EQ(vm.Checklist().Count(), 2);
    EXPECT_EQ(vm.SelectedChecklist(), first);
    EXPECT_EQ(vm.SelectedChecklistEntry(), Entry(first, 0));
    EXPECT_TRUE(Entry(first, 0)->IsSelected());
    // Two checklists arrive but one entry is published: the second list must not cause a selection
    // of its own.
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(published[0], Entry(first, 0));
    EXPECT_TRUE(vm.SkipChecklistEntryCommand()->CanExecute());

    // The picker writes a listed checklist by its object.
    Entry(second, 1)->SetIsSelected(true);
    // Goes through the property system with a raw pointer, the way a QML picker writes it; the
    // view model has to find the matching shared object in its list.
    vm.setProperty("SelectedChecklist", QVariant::fromValue(second.get()));
    EXPECT_EQ(vm.SelectedChecklist(), second);
    EXPECT_EQ(vm.SelectedChecklistEntry(), Entry(second, 0));
    EXPECT_EQ(SelectedCount(second), 1);
    EXPECT_TRUE(Entry(second, 0)->IsSelected());

    // A tap publishes again, also on the selected entry.
    vm.SelectChecklistEntryCommand(Entry(second, 0).get());
    // One from opening, one from the picker and one from this tap, although the tapped entry was
    // already selected.
    EXPECT_EQ(published.size(), 3);
    vm.SelectChecklistEntryCommand(Entry(second, 1).get());
    EXPECT_EQ(vm.SelectedChecklistEntry(), Entry(second, 1));
    EXPECT_EQ(SelectedCount(second), 1);
}

TEST_F(ChecklistProgressViewModelTest, FinishAndSkipSaveFillTheIdMoveOnAndStopAtTheLastEntry)
{
    Open({first});
    Finish();
    ASSERT_EQ(provider->saves.size(), 1);
    // The first save goes out with a null id, which marks a new result. The id is filled in on the
    // result afterwards, so the next save can refer to it.
    EXPECT_TRUE(provider->saves[0].id.isNull());
    EXPECT_EQ(provider->saves[0].status, ChecklistStatus::Finished);
    EXPECT_FALSE(Entry(first, 0)->Result()->Id().isNull());
    EXPECT_EQ(vm.SelectedChecklistEntry(), Entry(first, 1));
    EXPECT_EQ(published.last(), Entry(first, 1));
    EXPECT_EQ(SelectedCount(first), 1);

    // Skipping stores a status and moves on just as finishing does: from entry 1 to entry 2.
    Skip();
    EXPECT_EQ(Entry(first, 1)->Result()->Status(), ChecklistStatus::Skipped);
    EXPECT_EQ(vm.SelectedChecklistEntry(), Entry(first, 2));

    Finish();
    EXPECT_EQ(Entry(first, 2)->Result()->Status(), ChecklistStatus::Finished);
    // Entry 2 is the last of three, so the result is saved but the selection stays where it is.
    EXPECT_EQ(vm.SelectedChecklistEntry(), Entry(first, 2)); // no wrap
    EXPECT_FALSE(vm.SkipChecklistEntryCommand()->CanExecute());

    // Back on the skipped entry: skip stays off, finish stays on; a second save keeps the id.
    const QUuid id = Entry(first, 1)->Result()->Id();
    vm.SelectChecklistEntryCommand(Entry(first, 1).get());
    EXPECT_FALSE(vm.SkipChecklistEntryCommand()->CanExecute());
    EXPECT_TRUE(vm.FinishChecklistEntryCommand()->CanExecute());
    Finish();
    EXPECT_EQ(provider->saves.last().id, id);
    EXPECT_EQ(Entry(first, 1)->Result()->Id(), id);
}

TEST_F(ChecklistProgressViewModelTest, AFailedFinishRestoresTheStatusKeepsTheSelectionAndReports)
{
    Open({first});
    provider->failSaves = true;
    int failed = 0;
    // Counts the command's failed signal, which is how a failure reaches the page.
    QObject::connect(vm.FinishChecklistEntryCommand(), &Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand::failed,
                     [&] { ++failed; });
    Finish();
    EXPECT_EQ(failed, 1);
    // The status was to become Finished and is put back to None, and the id stays null. The entry
    // is thus as it was before, and the user can try again or skip.
    EXPECT_EQ(Entry(first, 0)->Result()->Status(), ChecklistStatus::None);
    EXPECT_TRUE(Entry(first, 0)->Result()->Id().isNull());
    EXPECT_EQ(vm.SelectedChecklistEntry(), Entry(first, 0));
    EXPECT_TRUE(vm.SkipChecklistEntryCommand()->CanExecute());
}

// Every failed save shows the toast once: a failed round of a result's saves (however many
// requests it folded), and each failed save of a pane's own view model of the mould shown.
TEST_F(ChecklistProgressViewModelTest, EveryFailedSaveShowsTheToastOnce)
{
    using namespace Ostrel_ServiceApp::Core::Checklist::Presentation;
    // The panes' view models are built by hand and attached before Open, so that the view model
    // meets them while taking over the loaded checklists.
    const auto pressure = std::make_shared<Pressure::PressureViewModel>();
    pressure->SetChecklistResultId(QUuid::createUuid());
    pressure->EnableAutoSave(provider);
    Entry(first, 1)->Result()->SetPressure(pressure);
    // One value of a series that two hardness entries share, and a hardness choice.
    const auto value = std::make_shared<Measurement::MeasurementValueViewModel>();
    value->SetChecklistResultId(QUuid::createUuid());
    value->SetIndex(1);
    value->SetChecklistProvider(provider);
    const auto series = std::make_shared<MeasurementsViewModel>();
    series->Values()->Add(value);
    const auto hardness = std::make_shared<MeasurementViewModel>(provider);
    hardness->SetChecklistResultId(QUuid::createUuid());
    // Both entries get the same series through different measurement objects, so the one value can
    // be reached along two paths. A listener attached once per path would show two toasts for one
    // failed save.
    for (const auto& entry : {Entry(first, 0), Entry(second, 0)}) {
        const auto measurement = entry == Entry(first, 0) ? hardness : std::make_shared<MeasurementViewModel>(provider);
        measurement->Measurements()->Add(series);
        entry->Result()->SetMeasurement(measurement);
    }
    Open({first, second});
    // Opened again: the same objects are handed over once more.
    Open({first, second});
    // Two separate switches: the first fails the saves of results, the second those made by the
    // panes' own view models.
    provider->failSaves = true;
    provider->failKindSaves = true;

    // Finish, and three switch saves of which two fold into the running one.
    Finish();
    // Compares the whole list, so a second toast for the same failure would be noticed.
    ASSERT_EQ(toasts->Toasts, QStringList{QStringLiteral("Fehler|disk full")});
    // Holding keeps the first of the three saves in flight, so the other two requests meet a
    // running save and fold into it; one held save is therefore expected.
    provider->holdSaves = true;
    vm.SaveSwitchResult();
    vm.SaveSwitchResult();
    vm.SaveSwitchResult();
    ASSERT_EQ(provider->heldSaves.size(), 1);
    // Holding ends before the held save is released; otherwise a follow-up save of the same round
    // would be held as well and the wait for idle would not end.
    provider->holdSaves = false;
    provider->heldSaves[0].SetResult();
    WaitFor(vm.WhenSavesIdle());
    // One toast from Finish and one for the whole round, not one for each of the three requests.
    EXPECT_EQ(toasts->Toasts.size(), 2);
    toasts->Toasts.clear();

    // The panes' own saves: one toast each.
    pressure->SetValue(3.5F);
    WaitFor(pressure->WhenSaved());
    EXPECT_EQ(toasts->Toasts.size(), 1);
    // The caller receives the failure as well as the toast being shown, and there is one toast
    // despite the shared series and the repeated opening.
    EXPECT_NE(Lumivast::Testing::WaitForFailure(value->CreateMeasurement()), nullptr);
    EXPECT_EQ(toasts->Toasts.size(), 2);
    auto option = std::make_shared<Measurement::HardnessDropdownViewModel>();
    option->SetId(QUuid::createUuid());
    hardness->SetSelectedDropdown(option);
    // Choosing an option starts a save without handing back anything to wait for, so the test
    // polls for its toast.
    ASSERT_TRUE(SpinUntil([&] { return toasts->Toasts.size() == 3; }));
    // One attempt each for the pressure, the value and the hardness choice; the failures are not
    // retried.
    EXPECT_EQ(provider->kindSaves, 3);
    for (const QString& toast : toasts->Toasts)
        EXPECT_EQ(toast, QStringLiteral("Fehler|disk full"));

    // A failed load is shown too.
    toasts->Toasts.clear();
    provider->failLoad = true;
    // Published directly, because Open would wait for the provider to hold the new mould.
    ea->Publish<SelectMouldEvent>(MouldViewModel::Create());
    ASSERT_TRUE(SpinUntil([&] { return toasts->Toasts.size() == 1; }));
    EXPECT_EQ(toasts->Toasts[0], QStringLiteral("Fehler|database is locked"));
}

TEST_F(ChecklistProgressViewModelTest, TwoQuickSavesGiveOneInsertAndOneUpdateWithTheLatestValues)
{
    Open({first});
    const auto result = Entry(first, 0)->Result();
    // Freezes the first save, so that the value can change while it is in flight.
    provider->holdSaves = true;
    result->SetSwitchResult(true);
    vm.SaveSwitchResult();
    result->SetSwitchResult(false);
    vm.SaveSwitchResult();
    vm.SaveSwitchResult();
    // Three requests, but one save: starting a second before the first has supplied an id would
    // insert the result twice.
    ASSERT_EQ(provider->heldSaves.size(), 1); // one save in flight
    provider->holdSaves = false;
    provider->heldSaves[0].SetResult();
    WaitFor(vm.WhenSavesIdle());

    // The two later requests fold into one follow-up save, so three requests give 2 saves.
    ASSERT_EQ(provider->saves.size(), 2);
    EXPECT_TRUE(provider->saves[0].id.isNull());
    // The first save carries the value from when it was started (true), the second the latest one
    // (false), now with the id from the first.
    EXPECT_TRUE(provider->saves[0].switchResult);
    EXPECT_EQ(provider->saves[1].id, result->Id());
    EXPECT_FALSE(result->Id().isNull());
    EXPECT_FALSE(provider->saves[1].switchResult);
}

TEST_F(ChecklistProgressViewModelTest, ATypedRemarkIsSavedOnFocusLossAndWhenTheEntryOrMouldChanges)
{
    Open({first, second});
    const auto result = Entry(first, 0)->Result();

    // Losing the focus without a change must not create a result, so no save is recorded at all.
    vm.SaveRemark(); // nothing typed: nothing saved
    WaitFor(vm.WhenSavesIdle());
    EXPECT_TRUE(provider->saves.isEmpty());

    result->SetText(QStringLiteral("Riss an der Kante"));
    vm.SaveRemark();
    WaitFor(vm.WhenSavesIdle());
    ASSERT_EQ(provider->saves.size(), 1);
    EXPECT_EQ(provider->saves[0].text, QStringLiteral("Riss an der Kante"));
    // The text equals what was last stored, so the count stays at 1.
    vm.SaveRemark(); // already stored
    WaitFor(vm.WhenSavesIdle());
    EXPECT_EQ(provider->saves.size(), 1);

    result->SetText(QStringLiteral("Riss an der Kante, 2 mm"));
    // Leaving an entry saves the remark typed there without a call to SaveRemark; the text
    // recorded is that of the entry left, not of the one selected.
    vm.SelectChecklistEntryCommand(Entry(first, 1).get());
    WaitFor(vm.WhenSavesIdle());
    ASSERT_EQ(provider->saves.size(), 2);
    EXPECT_EQ(provider->saves[1].text, QStringLiteral("Riss an der Kante, 2 mm"));

    Entry(first, 1)->Result()->SetText(QStringLiteral("Dichtung neu"));
    // The same holds when the mould changes: the remark of the old mould's entry is saved although
    // its checklist is replaced.
    Open({second});
    WaitFor(vm.WhenSavesIdle());
    ASSERT_EQ(provider->saves.size(), 3);
    EXPECT_EQ(provider->saves[2].text, QStringLiteral("Dichtung neu"));
}

TEST_F(ChecklistProgressViewModelTest, AMouldWithoutChecklistsClearsTheListAndAFailedLoadKeepsIt)
{
    Open({first});
    const auto entry = vm.SelectedChecklistEntry();
    Open({});
    EXPECT_EQ(vm.Checklist().Count(), 0);
    EXPECT_EQ(vm.SelectedChecklist(), nullptr);
    // An empty result clears the list and the chosen checklist, but the selected entry remains the
    // earlier one.
    EXPECT_EQ(vm.SelectedChecklistEntry(), entry);

    Open({second});
    provider->failLoad = true;
    int failed = 0;
    // This signal also reports a failed load, not just a failed save.
    QObject::connect(&vm, &ChecklistProgressViewModel::saveFailed, [&] { ++failed; });
    ea->Publish<SelectMouldEvent>(MouldViewModel::Create());
    ASSERT_TRUE(SpinUntil([&] { return failed == 1; }));
    // A failed load leaves the previous checklist in place, unlike a successful load that returns
    // none.
    EXPECT_EQ(vm.SelectedChecklist(), second);
    EXPECT_EQ(vm.Checklist().Count(), 1);
}

TEST_F(ChecklistProgressViewModelTest, AChecklistWithoutEntriesSelectsAndPublishesNone)
{
    const auto empty = FakeChecklistProvider::MakeChecklist(QStringLiteral("Leer"), {});
    Open({empty});
    EXPECT_EQ(vm.SelectedChecklist(), empty);
    EXPECT_EQ(vm.SelectedChecklistEntry(), nullptr);
    // The missing entry is published as null, so listeners learn that nothing is selected instead
    // of keeping an older entry.
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(published[0], nullptr);
    // Both commands are run without a selected entry and must end without a save or a crash.
    Finish(); // nothing to finish
    Skip();
    EXPECT_TRUE(provider->saves.isEmpty());
}

TEST(ChecklistPaneRuleTest, EveryTypeHasItsPaneAndPdfNone)
{
    // Hardness and board thickness share the measurement pane, and PDF yields an empty name
    // because it has none.
    const std::pair<ChecklistType, QString> cases[] = {
        {ChecklistType::Normal, QStringLiteral("Normal")},       {ChecklistType::Erosion, QStringLiteral("Erosion")},
        {ChecklistType::Hardness, QStringLiteral("Measurement")}, {ChecklistType::BoardThickness, QStringLiteral("Measurement")},
        {ChecklistType::Layer, QStringLiteral("Layer")},         {ChecklistType::Spareparts, QStringLiteral("Spareparts")},
        {ChecklistType::Pressure, QStringLiteral("Pressure")},   {ChecklistType::PDF, QStringLiteral("")},
    };
    // The number of the type is added to the message, since a failure inside the loop would not
    // otherwise name the row.
    for (const auto& [type, pane] : cases)
        EXPECT_EQ(ChecklistPaneRule::PaneFor(type), pane) << int(type);
}

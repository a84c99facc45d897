/*
 * Checks the mould list's view model against fakes: loading, searching, selecting, creating, and
 * reloading after a save or a synchronisation. The tests set up the fakes, drive the view model
 * and read the outcome from its rows, its selection, the announced moulds and the recorded toasts
 * or crashes. Moulds pass from the fake use cases through a cache keyed by number and then through
 * the search filter into the visible rows. Saves and synchronisations arrive over the shared event
 * aggregator and start a reload the test cannot await, so those tests spin until the result shows.
 * The selection lives apart from the rows, hence the comparisons of object identity.
 */
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldSelectionViewModel.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartListViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SaveMouldEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SelectMouldEvent.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/SynchronizationFinishedEvent.h"

#include "tests/Ostrel_ServiceApp.Core/support/MouldSelectionFakes.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeSynchronization.h"
#include "tests/Ostrel_ServiceApp.Core/support/SpinUntil.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinting.h"

#include <QThread>

#include <gtest/gtest.h>

using Lumivast::Common::System::DateTime;
using Lumivast::Common::System::InvalidOperationException;
using Lumivast::EntityModel::Synchronization::Hosted::SynchronizationFinishedEvent;
using Lumivast::Framework::Events::EventAggregator;
using Lumivast::Testing::WaitFor;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldSelectionViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel;
using Ostrel_ServiceApp::Core::Shared::Events::SaveMouldEvent;
using Ostrel_ServiceApp::Core::Shared::Events::SelectMouldEvent;
using namespace Ostrel_ServiceApp::Testing;

namespace {

using MouldPtr = std::shared_ptr<MouldViewModel>;

// Wires one view model to one set of fakes and one event aggregator, fresh for each test. The
// fakes' parts are held under their own names so that a test can change them after the view model
// has been built on them.
class MouldSelectionViewModelTest : public ::testing::Test
{
protected:
    std::shared_ptr<EventAggregator> ea = std::make_shared<EventAggregator>();
    MouldSelectionFakes fakes;
    std::shared_ptr<FakeMouldUseCases> useCases = fakes.useCases;
    std::shared_ptr<FakeTranslationService> translations = fakes.translations;
    std::shared_ptr<FakeServiceGroupsService> groups = fakes.groups;
    std::shared_ptr<FakeSparepartService> spareparts = fakes.spareparts;
    std::shared_ptr<RecordingToastService> toasts = fakes.toasts;
    std::shared_ptr<RecordingCrashReporter> crashes = fakes.crashes;
    // Built on the same aggregator the tests publish to; with another one, neither the published
    // saves nor the announced selections would cross over.
    std::shared_ptr<MouldSelectionViewModel> vm = fakes.Make(ea);
    // Collects the announced moulds in order. It stands before the subscription because the
    // handler writes into it: members are destroyed in reverse order, so the vector outlives the
    // handler's subscription.
    std::vector<MouldPtr> announced;
    Lumivast::Framework::Events::EventSubscription announcements =
        ea->Subscribe<SelectMouldEvent>([this](const MouldPtr& mould) { announced.push_back(mould); });

    // Sets what the next load will deliver and waits for that load to end, so the rows can be
    // checked straight afterwards. The given moulds stay in the fake, and later reloads bring the
    // same objects again unless a test replaces them.
    void Load(std::vector<MouldPtr> moulds)
    {
        useCases->Moulds = std::move(moulds);
        WaitFor(vm->LoadTranslationsAndGetGetMoulds());
    }
    // Gives the numbers of the visible rows in their order, which means after the search filter,
    // not the whole cache.
    QStringList Listed() const
    {
        QStringList numbers;
        for (const MouldPtr& mould : vm->FilteredMoulds())
            numbers << mould->OstrelId();
        return numbers;
    }
};

} // namespace

// Exercises the filter alone, without a view model. The expected values pin down that the term is
// used as a plain substring: blanks inside it count, and only a term made of nothing but blanks is
// treated as no filter.
TEST(MouldSearchFilterTest, TheTermIsLowerCasedNotTrimmedAndSearchedInSevenFields)
{
    // The values are chosen so that blanks can tell the cases apart. " abc" is found because the
    // material reads "CuAg abc", while " cu" fails because nothing precedes "CuAg" there.
    const MouldPtr mould = MakeMould(QStringLiteral("K-100"), QStringLiteral("Breite Kokille"), QStringLiteral("CuAg abc"),
                                     QStringLiteral("CH-77"), QStringLiteral("4711/2"), QStringLiteral("ZN 5"),
                                     DateTime(2021, 3, 5, 14, 30, 0));
    const struct
    {
        const char* term;
        bool matches;
    } cases[] = {
        {"", true},           // blank terms show everything
        {"   ", true},
        {"k-100", true},      // mould number, any letter case
        {"breite", true},     // name
        {"ABC", true},        // the term is lower-cased
        {" abc", true},       // a leading blank must stand before the rest
        {" cu", false},
        {"kokille ", false},  // nor is a trailing blank dropped
        {"ch-77", true},      // material charge
        {"4711/", true},      // order
        {"zn 5", true},       // drawing number
        {"05.03", true},      // the date as dd.MM.yyyy, whatever the locale
        {"05.03.2021", true},
        {"5.3.", false},
        {"14:30", false},     // the time is not searched
        {"xyz", false},
    };
    for (const auto& c : cases) {
        const auto filter = MouldSelectionViewModel::CreateSearchFilter(QString::fromUtf8(c.term));
        EXPECT_EQ(filter(*mould), c.matches) << "term \"" << c.term << '"';
    }

    // A mould without a name is found by any other field; an empty field never matches.
    const MouldPtr unnamed = MakeMould(QStringLiteral("K-2"), QStringLiteral(""));
    // The name is empty here, so the hit can only come from the number, again without regard to
    // letter case.
    EXPECT_TRUE(MouldSelectionViewModel::CreateSearchFilter(QStringLiteral("k-2"))(*unnamed));
    EXPECT_FALSE(MouldSelectionViewModel::CreateSearchFilter(QStringLiteral("kokille"))(*unnamed));
}

// Covers the two ends of a load: a successful one swaps the whole cache, an unsuccessful one must
// leave the rows alone and show no toast.
TEST_F(MouldSelectionViewModelTest, ALoadReplacesTheKeyedCacheAndAFailedOneKeepsTheList)
{
    // Three moulds share two numbers, so two rows are expected. The third one overwrites the value
    // under K-1 but keeps the first one's position, which is why row 0 is checked for the later
    // name.
    Load({MakeMould(QStringLiteral("K-1"), QStringLiteral("erste")), MakeMould(QStringLiteral("K-2"), QStringLiteral("zweite")),
          MakeMould(QStringLiteral("K-1"), QStringLiteral("spätere"))});
    // The later mould of one number takes the place of the first.
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("K-1"), QStringLiteral("K-2")}));
    EXPECT_EQ(vm->FilteredMoulds()[0]->Name(), QStringLiteral("spätere"));
    // One load of the moulds brings one load of the translations; the count is followed through
    // the test to show that this also holds for the failing load.
    EXPECT_EQ(translations->Loads, 1);

    // Numbers are exact text: letter case makes another key.
    Load({MakeMould(QStringLiteral("K-3"), QStringLiteral("a")), MakeMould(QStringLiteral("k-3"), QStringLiteral("b"))});
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("K-3"), QStringLiteral("k-3")}));

    // Emptying the optional makes the fake deliver no list at all. That is a different case from
    // an empty vector, which is a successful load without moulds.
    useCases->Moulds.reset();
    WaitFor(vm->LoadTranslationsAndGetGetMoulds());
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("K-3"), QStringLiteral("k-3")}));
    // Two successful loads and the failed one make three: the translations are loaded even when
    // the moulds then fail to arrive.
    EXPECT_EQ(translations->Loads, 3);
    EXPECT_TRUE(toasts->Toasts.isEmpty());
}

// Shows that the term belongs to the view model and not to one set of rows: it survives a reload
// and is applied to the new moulds.
TEST_F(MouldSelectionViewModelTest, TheTermFiltersEveryReloadAndAnEqualTermDoesNotFilterAgain)
{
    Load({MakeMould(QStringLiteral("K-1"), QStringLiteral("Breit")), MakeMould(QStringLiteral("K-2"), QStringLiteral("Schmal"))});
    // Counts how often the rows are rebuilt. The connection is made after the first load, so that
    // load's own reset is not counted.
    int resets = 0;
    QObject::connect(&vm->FilteredMoulds(), &QAbstractItemModel::modelReset, [&] { ++resets; });

    vm->SetSearchTerm(QStringLiteral("SCHM"));
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("K-2")});
    EXPECT_EQ(resets, 1);
    // Setting the same term again must stop before filtering; a second reset would needlessly
    // rebuild the view's rows.
    vm->SetSearchTerm(QStringLiteral("SCHM"));
    EXPECT_EQ(resets, 1);

    Load({MakeMould(QStringLiteral("K-3"), QStringLiteral("schmaler")), MakeMould(QStringLiteral("K-4"), QStringLiteral("breit"))});
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("K-3")});
    // The term is kept as typed. Lower case is used for comparing only, so the search field does
    // not change under the user's hands.
    EXPECT_EQ(vm->SearchTerm(), QStringLiteral("SCHM"));

    vm->SetSearchTerm(QStringLiteral(""));
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("K-3"), QStringLiteral("K-4")}));
}

// Pins the setter's contract: the announcement has already happened when the setter returns, an
// unchanged mould is ignored, and clearing the selection changes the property without an
// announcement.
TEST_F(MouldSelectionViewModelTest, SelectingAnotherMouldAnnouncesItOnceInsideTheSetter)
{
    Load({MakeMould(QStringLiteral("K-1"), QStringLiteral("a")), MakeMould(QStringLiteral("K-2"), QStringLiteral("b"))});
    const MouldPtr first = vm->FilteredMoulds()[0];
    int changes = 0;
    QObject::connect(vm.get(), &MouldSelectionViewModel::SelectedMouldChanged, [&] { ++changes; });

    vm->SetSelectedMould(first);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], first);
    // The same object again is no change, so neither the announcement nor the change signal may
    // come a second time.
    vm->SetSelectedMould(first);
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_EQ(changes, 1);

    // The list's choice arrives as a bare object: one of the list's is taken, another is not.
    vm->setProperty("SelectedMould", QVariant::fromValue(vm->FilteredMoulds()[1].get()));
    EXPECT_EQ(vm->SelectedMould(), vm->FilteredMoulds()[1]);
    const MouldPtr stranger = MakeMould(QStringLiteral("K-9"), QStringLiteral("x"));
    // A pointer that belongs to none of the rows is ignored, and the former selection stays. The
    // view model keeps shared pointers, so it has to find the owner of a bare pointer among its
    // rows before it can select it.
    vm->setProperty("SelectedMould", QVariant::fromValue(stranger.get()));
    EXPECT_EQ(vm->SelectedMould(), vm->FilteredMoulds()[1]);

    // No mould is never announced.
    vm->SetSelectedMould(nullptr);
    // Two announcements but three changes: the first mould, the second mould, and the clearing,
    // which only the change signal reports.
    EXPECT_EQ(announced.size(), 2u);
    EXPECT_EQ(changes, 3);

    // A reload keeps the selection.
    vm->SetSelectedMould(first);
    Load({MakeMould(QStringLiteral("K-1"), QStringLiteral("a"))});
    EXPECT_EQ(vm->SelectedMould(), first);
    // The third announcement comes from choosing the first mould again above; the reload itself
    // adds none.
    EXPECT_EQ(announced.size(), 3u);
}

// A save is followed by a reload that brings a new object for the saved mould. The selection has
// to move to that object, found by its number among all loaded moulds and not just among the
// visible rows.
TEST_F(MouldSelectionViewModelTest, AfterASaveTheReloadedMouldIsSelectedFromTheWholeCacheEvenWhenTheTermHidesIt)
{
    Load({MakeMould(QStringLiteral("K-1"), QStringLiteral("alt"))});
    vm->SetSearchTerm(QStringLiteral("alt"));
    // Stands for a mould the user has just entered: it is selected without being in the list, and
    // it has no id yet.
    const MouldPtr created = MouldViewModel::Create();
    created->SetOstrelId(QStringLiteral("K-5"));
    created->SetName(QStringLiteral("neu"));
    vm->SetSelectedMould(created);
    // Brings the mould into the state it has when a save is published, namely already marked as
    // stored.
    created->SetIsSet(true);

    MouldPtr reloaded = MakeMould(QStringLiteral("K-5"), QStringLiteral("neu"));
    reloaded->SetId(QUuid::createUuid());
    useCases->Moulds = std::vector<MouldPtr>{MakeMould(QStringLiteral("K-1"), QStringLiteral("alt")), reloaded};
    ea->Publish<SaveMouldEvent>(created);
    // Waits for the exact object and not merely for the number, because the mould selected before
    // the reload carries K-5 as well.
    ASSERT_TRUE(SpinUntil([&] { return vm->SelectedMould() == reloaded; }));
    // The term "alt" still hides K-5, yet K-5 is the selection: rows and selection are checked
    // independently here.
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("K-1")});
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[1], reloaded);
    EXPECT_TRUE(announced[1]->IsSet());
    // The id exists only on the reloaded mould. Subscribers get it through this second
    // announcement, since the object announced first never received one.
    EXPECT_FALSE(announced[1]->Id().isNull());

    // A saved mould that the reload does not bring leaves nothing selected.
    useCases->Moulds = std::vector<MouldPtr>{};
    ea->Publish<SaveMouldEvent>(reloaded);
    ASSERT_TRUE(SpinUntil([&] { return vm->SelectedMould() == nullptr; }));
    // Still two: the selection was cleared, and clearing is not announced.
    EXPECT_EQ(announced.size(), 2u);
}

// The finished event comes from a thread other than the view model's own. The reload must still
// reach the rows, and unlike after a save the selected object must not be exchanged.
TEST_F(MouldSelectionViewModelTest, AfterASynchronisationFromTheEnginesThreadTheListReloadsAndTheSelectionStays)
{
    Load({MakeMould(QStringLiteral("K-1"), QStringLiteral("alt"))});
    const MouldPtr selected = vm->FilteredMoulds()[0];
    vm->SetSelectedMould(selected);
    useCases->Moulds = std::vector<MouldPtr>{MakeMould(QStringLiteral("K-1"), QStringLiteral("alt")),
                                             MakeMould(QStringLiteral("K-2"), QStringLiteral("vom Server"))};
    {
        // Publishes from a thread with its own event loop, in place of the synchronisation engine.
        // The block ends that thread before the waiting below starts.
        Lumivast::Testing::EventLoopThread engine;
        bool published = false;
        engine.Post([&] {
            ea->Publish<SynchronizationFinishedEvent>(MakeRun({}));
            published = true;
        });
        while (!published)
            QThread::msleep(1);
    }
    ASSERT_TRUE(SpinUntil([&] { return vm->FilteredMoulds().Count() == 2; }));
    EXPECT_EQ(vm->SelectedMould(), selected);
    // K-1 was loaded again as a new object, while the selection still holds the old one. Comparing
    // numbers would not show this difference.
    EXPECT_NE(vm->FilteredMoulds()[0], selected);
    EXPECT_EQ(announced.size(), 1u);
}

// After a synchronisation the selected object is no longer one of the rows. This test covers the
// second property that bridges the gap by giving the row which stands for the selected mould.
TEST_F(MouldSelectionViewModelTest, AfterASynchronisationTheListStillShowsTheSelectedMouldInItsNewObject)
{
    Load({MakeMould(QStringLiteral("K-1"), QStringLiteral("a")), MakeMould(QStringLiteral("K-2"), QStringLiteral("b"))});
    const MouldPtr selected = vm->FilteredMoulds()[1];
    vm->SetSelectedMould(selected);
    EXPECT_EQ(vm->SelectedListMould(), selected);
    int changes = 0;
    QObject::connect(vm.get(), &MouldSelectionViewModel::SelectedListMouldChanged, [&] { ++changes; });

    useCases->Moulds = std::vector<MouldPtr>{MakeMould(QStringLiteral("K-1"), QStringLiteral("a")),
                                             MakeMould(QStringLiteral("K-2"), QStringLiteral("b"))};
    ea->Publish<SynchronizationFinishedEvent>(MakeRun({}));
    // The number of rows stays at two, so the count cannot tell when the reload is done; a changed
    // object in row 1 can.
    ASSERT_TRUE(SpinUntil([&] { return vm->FilteredMoulds()[1] != selected; }));
    // The selection keeps its object; the list's row of the same mould shows it.
    EXPECT_EQ(vm->SelectedMould(), selected);
    EXPECT_EQ(vm->SelectedListMould(), vm->FilteredMoulds()[1]);
    // The row's object changed although the selection did not, so the list needs exactly one
    // notice to mark the new row.
    EXPECT_EQ(changes, 1);

    // Choosing that row announces nothing; another row is selected as always.
    vm->setProperty("SelectedMould", QVariant::fromValue(vm->FilteredMoulds()[1].get()));
    EXPECT_EQ(vm->SelectedMould(), selected);
    // The row stands for the mould that is already selected, so choosing it keeps the old object
    // and the single announcement.
    EXPECT_EQ(announced.size(), 1u);
    vm->setProperty("SelectedMould", QVariant::fromValue(vm->FilteredMoulds()[0].get()));
    EXPECT_EQ(vm->SelectedListMould(), vm->FilteredMoulds()[0]);
    EXPECT_EQ(announced.size(), 2u);

    // A term that hides the selected mould hides its row; a new, unsaved mould has none, even
    // with the number of a listed one.
    vm->SetSearchTerm(QStringLiteral("b"));
    EXPECT_EQ(vm->SelectedListMould(), nullptr);
    vm->SetSearchTerm(QStringLiteral(""));
    const MouldPtr created = MouldViewModel::Create();
    created->SetOstrelId(QStringLiteral("K-1"));
    vm->SetSelectedMould(created);
    EXPECT_EQ(vm->SelectedListMould(), nullptr);
}

// No caller awaits a reload started by an event, so its failure has to surface through the log and
// a toast. The two triggers log different texts.
TEST_F(MouldSelectionViewModelTest, AFailedReloadAfterASaveOrASynchronisationIsLoggedAndShown)
{
    Load({MakeMould(QStringLiteral("K-1"), QStringLiteral("alt"))});
    const MouldPtr selected = vm->FilteredMoulds()[0];
    vm->SetSelectedMould(selected);
    // Set only after the first load has succeeded, so there are rows and a selection that a failed
    // reload could lose.
    translations->LoadFailure = std::make_exception_ptr(InvalidOperationException(QStringLiteral("keine Übersetzungen")));
    Lumivast::Testing::LogCapture log;

    ea->Publish<SaveMouldEvent>(selected);
    ASSERT_TRUE(SpinUntil([&] { return toasts->Toasts.size() == 1; }));
    EXPECT_TRUE(log.Contains(QStringLiteral("The moulds could not be reloaded after a save")));
    ea->Publish<SynchronizationFinishedEvent>(MakeRun({}));
    ASSERT_TRUE(SpinUntil([&] { return toasts->Toasts.size() == 2; }));
    EXPECT_TRUE(log.Contains(QStringLiteral("The moulds could not be reloaded after a synchronisation")));
    // The fake toast service records title and message joined by a bar; the message is the
    // exception's own text.
    EXPECT_EQ(toasts->Toasts[0], QStringLiteral("Fehler|keine Übersetzungen"));
    EXPECT_EQ(vm->SelectedMould(), selected);
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("K-1")});
}

// Subscribers may open the new mould before its pickers have content. The test fixes that order
// and also the default choices once creation has finished.
TEST_F(MouldSelectionViewModelTest, ANewMouldIsAnnouncedBeforeItsChoicesAreFilledAndStaysOutOfTheList)
{
    Load({MakeMould(QStringLiteral("K-1"), QStringLiteral("alt"))});
    groups->Names = {QStringLiteral("Wartung A"), QStringLiteral("Wartung B")};
    spareparts->ListNames = {QStringLiteral("Liste 1")};
    bool emptyWhenAnnounced = false;
    // Looks at the mould at the moment of the announcement, since afterwards the lists are filled
    // and the order could no longer be seen.
    const auto subscription = ea->Subscribe<SelectMouldEvent>([&](const MouldPtr& mould) {
        emptyWhenAnnounced = !mould->AvailabelServiceGroups() && !mould->SparepartLists() && !mould->IsSet();
    });

    WaitFor(vm->CreateMould());
    ASSERT_EQ(announced.size(), 1u);
    const MouldPtr mould = vm->SelectedMould();
    EXPECT_EQ(announced[0], mould);
    EXPECT_TRUE(emptyWhenAnnounced);
    ASSERT_TRUE(mould->AvailabelServiceGroups());
    EXPECT_EQ(mould->AvailabelServiceGroups()->Count(), 2);
    EXPECT_EQ(mould->SelectedServiceGroup(), (*mould->AvailabelServiceGroups())[0]);
    ASSERT_TRUE(mould->SparepartLists());
    // One stored list gives two entries, because an empty choice is put in front. It has neither
    // name nor id and is preselected, so a mould can do without a spare part list.
    ASSERT_EQ(mould->SparepartLists()->Count(), 2);
    const auto& emptyChoice = (*mould->SparepartLists())[0];
    EXPECT_TRUE(emptyChoice->Name().isNull());
    EXPECT_FALSE(emptyChoice->SparepartListId());
    EXPECT_EQ((*mould->SparepartLists())[1]->Name(), QStringLiteral("Liste 1"));
    EXPECT_EQ(mould->SelectedSparepartList(), emptyChoice);
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("K-1")});
    EXPECT_TRUE(crashes->Exceptions().isEmpty());
}

// With nothing on offer the two pickers behave differently: the service groups stay without a list
// but get an empty group as choice, while the spare part lists still contain their one empty
// entry.
TEST_F(MouldSelectionViewModelTest, WithoutServiceGroupsOrListsTheEmptyChoicesAreChosenAndAFailureIsReported)
{
    WaitFor(vm->CreateMould());
    const MouldPtr bare = vm->SelectedMould();
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->AvailabelServiceGroups());
    ASSERT_TRUE(bare->SelectedServiceGroup());
    EXPECT_EQ(bare->SelectedServiceGroup()->DisplayName, QStringLiteral(""));
    ASSERT_TRUE(bare->SparepartLists());
    EXPECT_EQ(bare->SparepartLists()->Count(), 1);
    EXPECT_EQ(bare->SelectedSparepartList(), (*bare->SparepartLists())[0]);

    // From here on reading the groups throws. The new mould is selected all the same, the error
    // goes to the crash reporter, and the spare part lists remain unset.
    groups->Failure = std::make_exception_ptr(InvalidOperationException(QStringLiteral("no database")));
    WaitFor(vm->CreateMould());
    EXPECT_EQ(crashes->Exceptions().size(), 1);
    EXPECT_NE(vm->SelectedMould(), bare);
    EXPECT_FALSE(vm->SelectedMould()->SparepartLists());
}

// Three requests overlap: the first is running, the second waits, the third is the newest. Just
// the first and the third may load, and only the third may change the rows.
TEST_F(MouldSelectionViewModelTest, OverlappingLoadsRunOneAtATimeAndOnlyTheNewestChangesTheList)
{
    // Makes the fake keep each load open until the test releases it by its index, so the overlap
    // does not depend on timing.
    useCases->HoldLoads = true;
    QCoro::Task<> first = vm->LoadTranslationsAndGetGetMoulds();
    ASSERT_TRUE(SpinUntil([&] { return useCases->HeldCalls() == 1; }));
    QCoro::Task<> second = vm->LoadTranslationsAndGetGetMoulds();
    QCoro::Task<> third = vm->LoadTranslationsAndGetGetMoulds();

    // Released after two newer requests exist, so this result is already out of date and must not
    // appear in the rows.
    useCases->Release(0, std::vector<MouldPtr>{MakeMould(QStringLiteral("ALT"), QStringLiteral("überholt"))});
    WaitFor(std::move(first));
    WaitFor(std::move(second));
    EXPECT_TRUE(Listed().isEmpty());
    // The second request gave way to the third without loading.
    ASSERT_TRUE(SpinUntil([&] { return useCases->HeldCalls() == 2; }));
    useCases->Release(1, std::vector<MouldPtr>{MakeMould(QStringLiteral("NEU"), QStringLiteral("aktuell"))});
    WaitFor(std::move(third));
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("NEU")});
    // Three requests, two loads: the one in the middle was dropped before it reached the use
    // cases.
    EXPECT_EQ(useCases->Loads, 2);
}

// The reload after a save normally selects the saved mould. A choice the user makes in the
// meantime is newer and must not be overwritten when that reload ends.
TEST_F(MouldSelectionViewModelTest, ASelectionMadeWhileTheReloadAfterASaveRunsWins)
{
    Load({MakeMould(QStringLiteral("K-1"), QStringLiteral("a"))});
    const MouldPtr other = vm->FilteredMoulds()[0];
    useCases->HoldLoads = true;
    ea->Publish<SaveMouldEvent>(MakeMould(QStringLiteral("K-5"), QStringLiteral("neu")));
    // Makes sure the reload is under way before the selection is made; otherwise the order under
    // test would not be certain.
    ASSERT_TRUE(SpinUntil([&] { return useCases->HeldCalls() == 1; }));
    vm->SetSelectedMould(other);
    useCases->Release(0, std::vector<MouldPtr>{other, MakeMould(QStringLiteral("K-5"), QStringLiteral("neu"))});
    ASSERT_TRUE(SpinUntil([&] { return vm->FilteredMoulds().Count() == 2; }));
    // The condition is never true, so this merely lets events run for a short while. It gives a
    // wrongly late selection of K-5 the chance to show before the checks.
    SpinUntil([] { return false; }, 20);
    EXPECT_EQ(vm->SelectedMould(), other);
    EXPECT_EQ(announced.size(), 1u);
}

// Guards against search texts that are computed once and kept: the moulds are edited without a
// reload, and the next term must already see the new values.
TEST_F(MouldSelectionViewModelTest, TheListSearchesTheMouldsCurrentTextsNotTheOnesItSawBefore)
{
    Load({MakeMould(QStringLiteral("K-1"), QStringLiteral("Alt")), MakeMould(QStringLiteral("K-2"), QStringLiteral("Anders"))});
    vm->SetSearchTerm(QStringLiteral("al"));
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("K-1")});

    const MouldPtr first = vm->FilteredMoulds()[0];
    // Changes the listed object itself. From now on "al" fits neither "Neu" nor "Anders", which
    // the last check relies on.
    first->SetName(QStringLiteral("Neu"));
    first->SetManufacturingDate(DateTime(2024, 7, 9));
    vm->SetSearchTerm(QStringLiteral("ne"));
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("K-1")});
    vm->SetSearchTerm(QStringLiteral("09.07.2024"));
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("K-1")});
    vm->SetSearchTerm(QStringLiteral("al"));
    EXPECT_TRUE(Listed().isEmpty());
}

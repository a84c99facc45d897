/*
 * Runs ChecklistProvider against a seeded database and a fake photo service, and checks both the
 * view-model tree it shows and the rows it leaves behind. A test typically maps a seeded mould row
 * to a view model, opens it, picks entries out of the tree by id, then edits or saves and reads
 * the table again. The fixture's members share one seed, so a row changed in the database reaches
 * the tree at the next opening. Saves that view models start by themselves are waited for through
 * WhenSaved where there is such a task, and otherwise through a short run of the event loop.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistProvider.h"

#include "tests/Ostrel_ServiceApp.Core/Shared/Services/FakeChecklistImageService.h"
#include "tests/Ostrel_ServiceApp.Core/support/SeededChecklists.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Erosion/ErosionLabelViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ImageViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Layer/LayerDropdownViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Layer/LayerViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/HardnessDropdownViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementValueViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementsViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Pressure/PressureViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/MapperService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResult.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/StatementRecorder.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Checklist::Presentation;
using namespace Ostrel_ServiceApp::Core::Shared::Services;
using namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models;
namespace Records = Ostrel_ServiceApp::Core::Shared::Services::Sync::Models;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel;
using Ostrel_ServiceApp::Core::Shared::Enums::ChecklistStatus;
using Ostrel_ServiceApp::Core::Shared::Enums::ChecklistType;
using Ostrel_ServiceApp::Core::Shared::Enums::PressureType;
using Ostrel_ServiceApp::Core::Tests::FakeChecklistImageService;
using Lumivast::Testing::WaitFor;
using namespace Qt::StringLiterals;

namespace {

// Each test gets a fresh fixture from GoogleTest, so seeded rows and the fake's switches that one
// test changes do not carry over to the next.
class ChecklistProviderTest : public ::testing::Test
{
protected:
    // Maps the row as it is in memory, so a field changed on the seed object shows up in the next
    // opening without a database write. Tests that compare moulds by pointer keep the returned
    // object, because ids cannot tell two mappings of one row apart.
    std::shared_ptr<MouldViewModel> MouldOf(const std::shared_ptr<Mould>& row) const
    {
        return Mapper->Map<MouldViewModel>(*row);
    }

    // Blocks until the opening has ended and lets its exception through, which is what the test of
    // a failed opening relies on.
    void Open(const std::shared_ptr<Mould>& row) { WaitFor(Provider->InitChecklistProviderForMould(MouldOf(row))); }

    // Searches the tree shown at the moment of the call, so after another opening it has to be
    // called again to get the new objects. A missing id is recorded as a non-fatal failure and
    // gives null; callers that dereference the result at once must pass an id of the opened mould.
    std::shared_ptr<ChecklistEntryViewModel> EntryFor(const QUuid& id) const
    {
        for (const auto& checklist : Provider->Checklist())
            for (const auto& entry : *checklist->Entries())
                if (entry->Id() == id)
                    return entry;
        ADD_FAILURE() << "no entry " << id.toString().toStdString();
        return nullptr;
    }

    //! The rows of the table as stored, whatever their state.
    template <typename T>
    std::vector<std::shared_ptr<T>> Rows() const
    {
        // The table name comes from the record type's mapping, so a count needs nothing but the
        // type. The raw select has no where clause and therefore returns rows in any sync state.
        const QString table = Seed.Db.Database()->template GetMapping<T>()->TableName();
        return WaitFor(Seed.Db.Database()->template QueryAsync<T>(u"select * from \""_s + table + u"\""_s));
    }

    //! Lets detached saves (a view model saving its own change) reach the database.
    static void Settle()
    {
        // Twenty rounds with a 2 ms sleep take at least 40 ms. The sleep gives work on other
        // threads time to finish, and the event processing delivers its continuation to this
        // thread. No condition is checked here, so it also serves to show that an unwanted save
        // did not happen.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
    }

    // Must stay the first member: members are initialised in declaration order, and the mapper and
    // the provider below are built from the seed. Destruction runs the other way, so the fixture
    // lets go of the provider before the seed.
    Ostrel_ServiceApp::Core::Tests::SeededChecklists Seed;
    // Shared with the provider, so switches a test sets here after construction take effect on the
    // provider's next call.
    std::shared_ptr<FakeChecklistImageService> Images = std::make_shared<FakeChecklistImageService>();
    std::shared_ptr<Mapping::MapperService> Mapper = std::make_shared<Mapping::MapperService>(Seed.Translations);
    // Built from the members above and therefore declared last.
    std::shared_ptr<ChecklistProvider> Provider = std::make_shared<ChecklistProvider>(
        Seed.Checklists, Mapper, Images, Seed.Spareparts, Seed.ErosionLabels, Seed.Measurements, Seed.Layers, Seed.Pressures);
};

//! The checklist service of the seed, whose reads of a mould's results wait until `readers` of
//! them have begun: every opening then works from a list read before any of them created a result.
class ResultsReadTogether final : public IChecklistService
{
public:
    // The number of readers must match the number of openings that will read results. With fewer
    // openings the gate stays shut and their tasks do not end.
    ResultsReadTogether(std::shared_ptr<IChecklistService> inner, int readers)
        : _inner(std::move(inner))
        , _readers(readers)
    {
    }

    QCoro::Task<std::vector<std::shared_ptr<Records::ChecklistEntry>>> GetChecklistEntriesForChecklistId(QUuid id) override
    {
        return _inner->GetChecklistEntriesForChecklistId(id);
    }
    QCoro::Task<std::vector<std::shared_ptr<Records::Checklist>>> GetChecklistForServiceGroupId(QUuid id) override
    {
        return _inner->GetChecklistForServiceGroupId(id);
    }
    // The only call that is held back; the others go straight to the seeded service. The inner
    // read is finished before the arrival is counted, so the list a caller gets is older than
    // anything done after the gate opens.
    QCoro::Task<std::vector<std::shared_ptr<ChecklistResult>>> GetChecklistResultsForMouldId(QUuid mouldId) override
    {
        QCoro::Task<std::vector<std::shared_ptr<ChecklistResult>>> reading = _inner->GetChecklistResultsForMouldId(mouldId);
        auto results = co_await std::move(reading);
        // With two readers, the first arrival makes the count 1 and waits, and the second makes it
        // 2 and releases both. Testing for equality completes the source a single time even if
        // more reads follow.
        if (++_arrived == _readers)
            _together.SetResult();
        QCoro::Task<> waiting = _together.Task();
        co_await std::move(waiting);
        co_return results;
    }
    QCoro::Task<std::shared_ptr<ServiceGroup>> GetServiceGroupForMouldId(QUuid mouldId) override
    {
        return _inner->GetServiceGroupForMouldId(mouldId);
    }
    QCoro::Task<QUuid> CreateOrUpdateChecklistResult(std::shared_ptr<ChecklistResult> result) override
    {
        return _inner->CreateOrUpdateChecklistResult(std::move(result));
    }
    // Passed on unchanged, so whether a result already exists is decided by the seeded service and
    // not by this wrapper.
    QCoro::Task<std::shared_ptr<ChecklistResult>> CreateChecklistResultIfAbsent(std::shared_ptr<ChecklistResult> result) override
    {
        return _inner->CreateChecklistResultIfAbsent(std::move(result));
    }
    QCoro::Task<QUuid> GetHardnessDropdownResultIdForChecklistResultId(QUuid id) override
    {
        return _inner->GetHardnessDropdownResultIdForChecklistResultId(id);
    }
    QCoro::Task<QString> GetHardnessDropdownLabelForChecklistId(QUuid id) override
    {
        return _inner->GetHardnessDropdownLabelForChecklistId(id);
    }
    QCoro::Task<> UpdateHardnessDropdownId(QUuid resultId, QUuid dropdownId) override
    {
        return _inner->UpdateHardnessDropdownId(resultId, dropdownId);
    }

private:
    std::shared_ptr<IChecklistService> _inner;
    int _readers;
    int _arrived = 0;
    // The gate itself. Each waiting read takes its own task from this one source, and a single
    // SetResult releases them together.
    Lumivast::Common::Threading::TaskCompletionSource<> _together;
};

// Takes a list whose items are pointers to something with a Name, and keeps the list's order, so
// comparing the outcome checks sorting as well as content.
QStringList Names(const auto& list)
{
    QStringList names;
    for (const auto& item : list)
        names << item->Name();
    return names;
}

} // namespace

// Opens one mould twice. The first opening has to fill in the missing results, and the second has
// to find them and write nothing.
TEST_F(ChecklistProviderTest, OpeningBuildsTheSortedTreeAndCreatesEachMissingResultOnce)
{
    // Queries the table anew at each call, so the counts before and after an opening can be
    // compared.
    const auto results = [&] { return Rows<ChecklistResult>(); };
    const std::size_t storedBefore = results().size();
    // Keeps the address rather than a copy, to show later that a second opening refills the same
    // list object and a holder of the reference stays valid.
    const ChecklistProvider::ChecklistList* list = &Provider->Checklist();
    Open(Seed.MouldRow);

    EXPECT_EQ(Provider->Mould()->Id(), Seed.MouldRow->Id);
    EXPECT_EQ(Provider->ServiceGroupId(), std::optional<QUuid>(Seed.Group->Id));
    // Asserted rather than expected, because the lines below index into both checklists.
    ASSERT_EQ(Names(Provider->Checklist()), (QStringList{u"Vorprüfung"_s, u"Endprüfung"_s}));
    // Sorted by order; the two entries of order 2 keep the order the service returned them in.
    const auto& first = *Provider->Checklist()[0];
    EXPECT_EQ(Names(*first.Entries()),
              (QStringList{u"Handbuch"_s, u"Erosion"_s, u"Ersatzteile"_s, u"Härte vorher"_s, u"Sichtprüfung"_s, u"Schicht"_s}));
    EXPECT_EQ(Names(*Provider->Checklist()[1]->Entries()),
              (QStringList{u"Härte nachher"_s, u"Plattendicke"_s, u"Druckprobe"_s, u"Druckprobe Luft"_s,
                           u"Schicht ohne Definition"_s, u"Mit Bild"_s}));
    for (const auto& checklist : Provider->Checklist())
        for (const auto& entry : *checklist->Entries()) {
            // Compares pointers: an entry refers back to the very checklist object that contains
            // it, not to one with equal content.
            EXPECT_EQ(entry->Checklist(), checklist) << entry->Name().toStdString();
            ASSERT_TRUE(entry->Result()) << entry->Name().toStdString();
            EXPECT_EQ(entry->Result()->ChecklistEntryId(), entry->Id());
            EXPECT_EQ(entry->Result()->MouldId(), Seed.MouldRow->Id);
        }

    // A stored result is mapped, the first of two for one entry.
    const auto visual = EntryFor(Seed.Visual->Id)->Result();
    EXPECT_EQ(visual->Id(), Seed.VisualResult->Id);
    EXPECT_EQ(visual->Status(), ChecklistStatus::Finished);
    EXPECT_EQ(visual->Text(), u"Riss am Rand"_s);

    // Three entries had none: each got a new result, saved at once.
    ASSERT_EQ(results().size(), storedBefore + 3);
    for (const QUuid& entryId : {Seed.Manual->Id, Seed.HardnessSecond->Id, Seed.WithImage->Id}) {
        const auto created = EntryFor(entryId)->Result();
        EXPECT_FALSE(created->Id().isNull());
        EXPECT_EQ(created->Status(), ChecklistStatus::None);
        // Looks the row up by the id the view model carries, which proves that the id came from
        // the stored row.
        const auto row = Seed.Db.Stored<ChecklistResult>(created->Id());
        ASSERT_TRUE(row);
        EXPECT_EQ(row->ChecklistEntryId, entryId);
        EXPECT_EQ(row->MouldId, Seed.MouldRow->Id);
        EXPECT_EQ(row->Status, u"none"_s);
        EXPECT_EQ(row->Text, u""_s);
        EXPECT_EQ(row->LanguageCode, u"de-DE"_s);
        EXPECT_EQ(row->SyncStatus, u"insert"_s);
        EXPECT_FALSE(row->HardnessDropdownResultId);
    }

    // Opening again writes no result and builds new objects, in the same list object.
    const auto firstChecklist = Provider->Checklist()[0];
    // The id is taken by value before reopening, because the next opening replaces the view model
    // it is read from.
    const QUuid manualResult = EntryFor(Seed.Manual->Id)->Result()->Id();
    // Started after the first opening, so it records the statements of the second one and not the
    // inserts of the first.
    Lumivast::Testing::StatementRecorder recorder(Seed.Db.Database()->GetConnection()->Lock()->Handle());
    Open(Seed.MouldRow);
    // The mould's results are read once, for both checklists.
    const QString resultTable = u"\""_s + Seed.Db.Database()->GetMapping<ChecklistResult>()->TableName() + u"\""_s;
    // Taken before the row count below, which runs a select on the same table itself.
    const auto statements = recorder.Statements();
    EXPECT_EQ(std::count_if(statements.begin(), statements.end(),
                            [&](const QString& sql) {
                                // The column name separates a read by mould from other selects on
                                // this table; the one in Rows, for example, names no column and
                                // would not match.
                                return sql.startsWith(u"select"_s, Qt::CaseInsensitive) && sql.contains(resultTable) &&
                                       sql.contains(u"MouldId"_s);
                            }),
              1);
    EXPECT_EQ(results().size(), storedBefore + 3);
    EXPECT_EQ(&Provider->Checklist(), list);
    // The old checklist is still held by the test, so its memory cannot be reused and a different
    // address really means a new object. The id below shows that it stands for the same record.
    EXPECT_NE(Provider->Checklist()[0], firstChecklist);
    EXPECT_EQ(Provider->Checklist()[0]->Id(), firstChecklist->Id());
    EXPECT_EQ(EntryFor(Seed.Manual->Id)->Result()->Id(), manualResult);
}

// Makes two openings race on purpose: both see three entries without a result, and still only
// three rows may come into being.
TEST_F(ChecklistProviderTest, TwoProvidersOpeningOneMouldAtOnceShareOneResultPerEntry)
{
    // The screens' provider and the report's, over one database; both have read the mould's
    // results before either creates the missing ones.
    const auto together = std::make_shared<ResultsReadTogether>(Seed.Checklists, 2);
    // Each call gives a separate provider, but both use the same gated service, whose counter has
    // to see the reads of both.
    const auto open = [&] {
        return std::make_shared<ChecklistProvider>(together, Mapper, Images, Seed.Spareparts, Seed.ErosionLabels,
                                                   Seed.Measurements, Seed.Layers, Seed.Pressures);
    };
    const auto screens = open();
    const auto report = open();
    const std::size_t storedBefore = Rows<ChecklistResult>().size();
    QCoro::Task<> first = screens->InitChecklistProviderForMould(MouldOf(Seed.MouldRow));
    // Has to be started before the first task is waited for. The gate opens at the second read, so
    // waiting for the first opening alone would not end.
    QCoro::Task<> second = report->InitChecklistProviderForMould(MouldOf(Seed.MouldRow));
    WaitFor(std::move(first));
    WaitFor(std::move(second));

    // Three entries had no result: each has one now, and both providers show that one.
    const auto rows = Rows<ChecklistResult>();
    // Three more rows and not six: the opening that comes second to an entry takes over the result
    // the other one created.
    EXPECT_EQ(rows.size(), storedBefore + 3);
    for (const QUuid& entryId : {Seed.Manual->Id, Seed.HardnessSecond->Id, Seed.WithImage->Id}) {
        // The total alone could hide two rows for one entry and none for another, so the rows are
        // also counted per entry and mould.
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                [&](const auto& row) { return row->ChecklistEntryId == entryId && row->MouldId == Seed.MouldRow->Id; }),
                  1);
        // Does what EntryFor does, but for a given provider and without recording a failure; the
        // assertion after both lookups reports a missing entry.
        const auto entryOf = [&](const ChecklistProvider& provider) {
            for (const auto& checklist : provider.Checklist())
                for (const auto& entry : *checklist->Entries())
                    if (entry->Id() == entryId)
                        return entry;
            // Spelled out as a typed empty pointer because the return statements of a lambda must
            // deduce the same type, which a plain nullptr would not.
            return std::shared_ptr<ChecklistEntryViewModel>();
        };
        const auto onScreen = entryOf(*screens);
        const auto inReport = entryOf(*report);
        ASSERT_TRUE(onScreen && onScreen->Result() && inReport && inReport->Result());
        EXPECT_FALSE(onScreen->Result()->Id().isNull());
        // Equal ids mean that both trees show the one stored row, so a later save from either side
        // goes to the same record.
        EXPECT_EQ(onScreen->Result()->Id(), inReport->Result()->Id());
        EXPECT_EQ(onScreen->Result()->Status(), ChecklistStatus::None);
    }
}

// Opens a mould with a group first, so that there are checklists to clear and a group id whose
// fate can be seen when an unsaved mould and then no mould follow.
TEST_F(ChecklistProviderTest, AMouldWithoutIdOrGroupShowsNoChecklistsAndOnlyAStoredMouldIsAsked)
{
    Open(Seed.MouldRow);
    ASSERT_EQ(Provider->Checklist().size(), 2);

    // Forgets the listings made by the opening above, so the check at the end of this part counts
    // what the next two openings ask for.
    Images->ListedFor.clear();
    // Starts here for the same reason: the statements of the regular opening must not be among
    // those checked.
    Lumivast::Testing::StatementRecorder recorder(Seed.Db.Database()->GetConnection()->Lock()->Handle());
    const auto unsaved = MouldViewModel::Create();
    WaitFor(Provider->InitChecklistProviderForMould(unsaved));
    // The object passed in becomes the shown mould itself, even though it has no id and nothing is
    // loaded for it.
    EXPECT_EQ(Provider->Mould(), unsaved);
    EXPECT_TRUE(Provider->Checklist().isEmpty());
    // The group id is that of the mould opened before. It changes when a stored mould is looked
    // up, and here no lookup took place.
    EXPECT_EQ(Provider->ServiceGroupId(), std::optional<QUuid>(Seed.Group->Id));
    WaitFor(Provider->InitChecklistProviderForMould(nullptr));
    EXPECT_FALSE(Provider->Mould());
    EXPECT_TRUE(Provider->Checklist().isEmpty());
    EXPECT_EQ(Provider->ServiceGroupId(), std::optional<QUuid>(Seed.Group->Id));
    // Neither of the two openings sent a statement to the database, and the next line says the
    // same of the photo service.
    EXPECT_TRUE(recorder.Statements().empty());
    EXPECT_TRUE(Images->ListedFor.isEmpty());

    // A stored mould without group: the all-zero GUID, a value.
    Open(Seed.MouldWithoutGroup);
    // The expected value is a filled optional around a null id, so an empty optional would fail
    // here: the lookup ran and found no group.
    EXPECT_EQ(Provider->ServiceGroupId(), std::optional<QUuid>(QUuid()));
    EXPECT_TRUE(Provider->Checklist().isEmpty());
}

// Starts openings without waiting in between and checks that the last one started decides what is
// shown, whichever of them finishes first.
TEST_F(ChecklistProviderTest, AQuickSecondOpeningSupersedesTheFirst)
{
    Open(Seed.MouldRow);
    // The auto makes a copy of the list, so the later comparison is against the checklists shown
    // at this point and not against the live list.
    const auto shown = Provider->Checklist();
    const auto shownMould = Provider->Mould();

    // Two selections in quick succession: the first opening gives way to the second.
    const auto supersededMould = MouldOf(Seed.MouldRow);
    QCoro::Task<> superseded = Provider->InitChecklistProviderForMould(supersededMould);
    // Started while the first opening is still pending, which is what makes that one outdated.
    QCoro::Task<> newest = Provider->InitChecklistProviderForMould(MouldOf(Seed.MouldWithoutGroup));
    // The outdated opening still has to end, and without an exception, or a caller waiting for it
    // would hang or fail.
    WaitFor(std::move(superseded));
    // The newest opening may already have finished on a slow machine; the superseded one never shows.
    EXPECT_NE(Provider->Mould(), supersededMould);
    // While the earlier mould is still shown, its checklists must be untouched too: an outdated
    // opening may not clear or partly fill the list on its way out.
    if (Provider->Mould() == shownMould) {
        EXPECT_EQ(Provider->Checklist(), shown);
    }
    WaitFor(std::move(newest));
    EXPECT_EQ(Provider->Mould()->Id(), Seed.MouldWithoutGroup->Id);
    EXPECT_EQ(Provider->ServiceGroupId(), std::optional<QUuid>(QUuid()));
    EXPECT_TRUE(Provider->Checklist().isEmpty());

    // The other way round: the last selection's checklists are shown, not the earlier one's.
    QCoro::Task<> empty = Provider->InitChecklistProviderForMould(MouldOf(Seed.MouldWithoutGroup));
    QCoro::Task<> full = Provider->InitChecklistProviderForMould(MouldOf(Seed.MouldRow));
    // Chooses the same mould a second time while its first opening is pending, so two overlapping
    // openings aim at identical content.
    QCoro::Task<> again = Provider->InitChecklistProviderForMould(MouldOf(Seed.MouldRow));
    WaitFor(std::move(empty));
    WaitFor(std::move(full));
    WaitFor(std::move(again));
    EXPECT_EQ(Provider->Mould()->Id(), Seed.MouldRow->Id);
    ASSERT_EQ(Provider->Checklist().size(), 2);
    // The first checklist has six entries. Twelve would mean that both openings of this mould had
    // added theirs.
    EXPECT_EQ(Provider->Checklist()[0]->Entries()->Count(), 6);
}

// Items are built from the definitions, three labels and two parts, and stored results are then
// attached to them, so an item without a stored result is shown as well.
TEST_F(ChecklistProviderTest, ErosionLabelsAndSparePartsTakeTheFirstStoredResultOfTheirItem)
{
    Open(Seed.MouldRow);
    const auto erosion = EntryFor(Seed.Erosion->Id)->Result();
    // Stops the test here if the count is off, since the loop below indexes three labels.
    ASSERT_EQ(erosion->ErosionLabels()->Count(), 3);
    const QList<QUuid> labelIds{Seed.LabelOne->Id, Seed.LabelTwo->Id, Seed.LabelThree->Id};
    for (int i = 0; i < 3; ++i) {
        const auto& label = (*erosion->ErosionLabels())[i];
        EXPECT_EQ(label->ErosionLabelId(), labelIds[i]);
        EXPECT_EQ(label->ChecklistResultId(), Seed.ErosionResult->Id);
        // Of the two stored results of the second label the first one counts.
        EXPECT_EQ(label->ErosionResultId(), i == 1 ? Seed.LabelTwoDone->Id : QUuid());
        // Only the label at index 1 has stored results; those at 0 and 2 show a null result id and
        // count as not done.
        EXPECT_EQ(label->IsDone(), i == 1);
    }
    EXPECT_EQ((*erosion->ErosionLabels())[1]->Label(), u"Mitte"_s);

    // A reference into the shown tree. It must not be used after the reopening further down
    // replaces that tree, which is why the last check asks for the parts again.
    const auto& parts = EntryFor(Seed.Parts->Id)->Result()->FilteredSpareparts();
    ASSERT_EQ(parts.Count(), 2);
    EXPECT_EQ(parts[0]->SparepartId(), Seed.PartOne->Id);
    EXPECT_EQ(parts[0]->SparepartResultId(), Seed.PartOneAmounts->Id);
    EXPECT_EQ(parts[0]->AmountFS(), std::optional<std::int32_t>(2));
    // The two amounts are independent: 2 is stored for one, and the other stays empty instead of
    // turning into 0.
    EXPECT_EQ(parts[0]->AmountLS(), std::nullopt);
    // The second part has no stored amounts yet, and the null id marks it as not saved so far.
    EXPECT_EQ(parts[1]->SparepartResultId(), QUuid());
    for (const auto& part : parts)
        EXPECT_EQ(part->ChecklistResultId(), Seed.PartsResult->Id);

    // Entries of other types carry no items, and a mould without spare-part list shows none.
    const auto visual = EntryFor(Seed.Visual->Id)->Result();
    EXPECT_EQ(visual->ErosionLabels()->Count(), 0);
    EXPECT_EQ(visual->FilteredSpareparts().Count(), 0);
    EXPECT_FALSE(visual->Layer());
    EXPECT_FALSE(visual->Pressure());
    EXPECT_FALSE(visual->Measurement());
    // Changes the seed object in memory without saving it. That is enough, because the mould view
    // model is mapped from this object when it is opened.
    Seed.MouldRow->SparepartListId.reset();
    Open(Seed.MouldRow);
    EXPECT_EQ(EntryFor(Seed.Parts->Id)->Result()->FilteredSpareparts().Count(), 0);
}

// Follows a layer through opening, saving and reopening, with the stored row as the go-between.
// The left and right choices are stored by id, while the top one is worked out again from them at
// each opening.
TEST_F(ChecklistProviderTest, LayerChoicesAreRestoredAndTheTopChoiceIsDerived)
{
    Open(Seed.MouldRow);
    const auto layer = EntryFor(Seed.LayerWithBoth->Id)->Result()->Layer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->LayerEntryId(), Seed.LayerDefinition->Id);
    EXPECT_EQ(layer->ChecklistResultId(), Seed.LayerWithBothResult->Id);
    EXPECT_EQ(layer->LayerResultId(), Seed.LayerStored->Id);
    EXPECT_EQ(layer->ValueLeft0(), std::optional<double>(1.5));
    // A value missing from the row stays empty and is not shown as 0.
    EXPECT_EQ(layer->ValueLeft1(), std::nullopt);
    EXPECT_EQ(layer->ValueRight2(), std::optional<double>(0.25));
    // Sides 0, 1 and 2 land left, right and top; side 3 nowhere.
    const auto ids = [](const auto& dropdown) {
        QList<QUuid> ids;
        for (const auto& value : dropdown)
            ids << value->Id();
        return ids;
    };
    EXPECT_EQ(ids(*layer->DropdownLeft()), QList<QUuid>{Seed.LeftValue->Id});
    EXPECT_EQ(ids(*layer->DropdownRight()), QList<QUuid>{Seed.RightValue->Id});
    EXPECT_EQ(ids(*layer->DropdownTop()), (QList<QUuid>{Seed.TopPlain->Id, Seed.TopWithRight->Id}));
    EXPECT_EQ(layer->SelectedDropdownLeft()->Id(), Seed.LeftValue->Id);
    EXPECT_EQ(layer->SelectedDropdownRight()->Id(), Seed.RightValue->Id);
    // With left and right both chosen, the top choice is the value meant for a present right side.
    // Without a right choice, as tested further down, it is the plain one.
    EXPECT_EQ(layer->SelectedDropdownTop()->Id(), Seed.TopWithRight->Id);
    // An entry whose layer has no definition gets no layer view model at all, so users of the
    // result have to expect null here.
    EXPECT_FALSE(EntryFor(Seed.LayerUndefined->Id)->Result()->Layer());

    // Saved with a left choice only: the right one is stored as none, and reopening derives the
    // top choice without right side. The top choice itself is never stored.
    layer->SetSelectedDropdownRight(nullptr);
    // Set along with the cleared choice, so the saved row has to show a removed value and a new
    // one together.
    layer->SetValueLeft1(2.0);
    // The returned id is that of the existing row: a layer that was loaded from a row is updated
    // and not inserted again.
    EXPECT_EQ(WaitFor(Provider->CreateOrUpdateLayerResult(*layer)), Seed.LayerStored->Id);
    // This row object is used again below, where the test edits it and writes it back directly.
    const auto stored = Seed.Db.Stored<LayerResult>(Seed.LayerStored->Id);
    EXPECT_EQ(stored->DropdownLeftId, std::optional<QUuid>(Seed.LeftValue->Id));
    EXPECT_EQ(stored->DropdownRightId, std::nullopt);
    EXPECT_EQ(stored->ValueLeft1, std::optional<double>(2.0));
    Open(Seed.MouldRow);
    const auto reopened = EntryFor(Seed.LayerWithBoth->Id)->Result()->Layer();
    EXPECT_EQ(reopened->SelectedDropdownLeft()->Id(), Seed.LeftValue->Id);
    EXPECT_FALSE(reopened->SelectedDropdownRight());
    EXPECT_EQ(reopened->SelectedDropdownTop()->Id(), Seed.TopPlain->Id);

    // A stored left id of all zeros is no choice, and neither is an id no value has.
    stored->DropdownLeftId = QUuid();
    // A newly created id matches none of the offered values, so looking it up finds nothing, and
    // the opening has to cope with that.
    stored->DropdownRightId = QUuid::createUuid();
    // Written past the provider, to put ids into the row that picking from the dropdowns would not
    // give.
    WaitFor(Seed.Db.Database()->UpdateAsync(stored));
    Open(Seed.MouldRow);
    const auto unchosen = EntryFor(Seed.LayerWithBoth->Id)->Result()->Layer();
    EXPECT_FALSE(unchosen->SelectedDropdownLeft());
    EXPECT_FALSE(unchosen->SelectedDropdownRight());
    // Neither side is chosen now, and the top choice is the same as with a left choice alone.
    EXPECT_EQ(unchosen->SelectedDropdownTop()->Id(), Seed.TopPlain->Id);
}

// Compares an entry that has a stored pressure test with one that has none. The second is shown
// with defaults and gets its row on the first change, not on opening.
TEST_F(ChecklistProviderTest, APressureTestIsMappedOrStartsFreshAndUnsaved)
{
    const std::size_t storedBefore = Rows<Records::Pressure>().size();
    Open(Seed.MouldRow);
    const auto water = EntryFor(Seed.PressureWater->Id)->Result()->Pressure();
    ASSERT_TRUE(water);
    EXPECT_EQ(water->Id(), Seed.WaterTest->Id);
    EXPECT_EQ(water->Type(), PressureType::Water);
    // An exact comparison is fine here, because 6.5 can be represented exactly as a float.
    EXPECT_EQ(water->Value(), std::optional<float>(6.5F));
    EXPECT_EQ(water->Time(), std::optional<std::int32_t>(10));
    EXPECT_TRUE(water->PressureLeak());

    const auto fresh = EntryFor(Seed.PressureNone->Id)->Result()->Pressure();
    ASSERT_TRUE(fresh);
    // The null id marks the test as not stored yet, while the result id below is already set, so
    // the first save knows which result the row belongs to.
    EXPECT_TRUE(fresh->Id().isNull());
    EXPECT_EQ(fresh->ChecklistResultId(), Seed.PressureNoneResult->Id);
    EXPECT_EQ(fresh->Type(), PressureType::Air);
    EXPECT_EQ(fresh->Value(), std::nullopt);
    EXPECT_FALSE(fresh->PressureDrop());
    EXPECT_FALSE(fresh->PressureLeak());
    // Showing a fresh test writes nothing: the number of rows is the same as before the opening.
    EXPECT_EQ(Rows<Records::Pressure>().size(), storedBefore);

    // Once built, a change saves by itself: the first inserts the row and keeps its id, later
    // changes update it; the provider's own save answers the same id.
    fresh->SetTemperature(20);
    // The setter starts the save and returns at once. The id can be read only after this wait,
    // since it arrives with the inserted row.
    WaitFor(fresh->WhenSaved());
    const QUuid id = fresh->Id();
    EXPECT_FALSE(id.isNull());
    // Air becomes water, a second change to a test that now has an id, so this save has to update.
    fresh->SetType(PressureType::Water);
    WaitFor(fresh->WhenSaved());
    EXPECT_EQ(fresh->Id(), id);
    EXPECT_EQ(WaitFor(Provider->CreateOrUpdatePressureResult(*fresh)), id);
    const auto row = Seed.Db.Stored<Records::Pressure>(id);
    EXPECT_EQ(row->Type, u"water"_s);
    EXPECT_EQ(row->Temperature, std::optional<std::int32_t>(20));
    EXPECT_EQ(row->ChecklistResultId, Seed.PressureNoneResult->Id);
    // Three saves, namely the temperature, the medium and the provider's own, have left a single
    // new row.
    EXPECT_EQ(Rows<Records::Pressure>().size(), storedBefore + 1);
}

// A stored medium that is neither air nor water does not fail the opening: the test shows air
// with its stored values, and the rest of the mould is there. Changes of the other fields keep
// the stored medium; choosing a medium replaces it.
TEST_F(ChecklistProviderTest, AnUnknownStoredMediumShowsAsAirAndStaysUntilAMediumIsChosen)
{
    const auto row = Seed.Db.Stored<Records::Pressure>(Seed.WaterTest->Id);
    ASSERT_TRUE(row);
    row->Type = u"oil"_s;
    // Has to be written before the opening, because the provider reads the pressure test from the
    // database and not from this object.
    WaitFor(Seed.Db.Database()->UpdateAsync(row));
    Open(Seed.MouldRow);
    const auto pressure = EntryFor(Seed.PressureWater->Id)->Result()->Pressure();
    ASSERT_TRUE(pressure);
    EXPECT_EQ(pressure->Id(), Seed.WaterTest->Id);
    EXPECT_EQ(pressure->Type(), PressureType::Air);
    EXPECT_EQ(pressure->Value(), std::optional<float>(6.5F));
    // The entry without a stored test was still filled, so the unreadable medium of the other one
    // did not stop the building of the tree.
    EXPECT_TRUE(EntryFor(Seed.PressureNone->Id)->Result()->Pressure());

    pressure->SetValue(7.0F);
    WaitFor(pressure->WhenSaved());
    // The view model shows air at this point, and yet the save leaves the stored text alone.
    // Writing the shown medium back would turn a mere fallback into data.
    EXPECT_EQ(Seed.Db.Stored<Records::Pressure>(Seed.WaterTest->Id)->Type, u"oil"_s);
    EXPECT_EQ(Seed.Db.Stored<Records::Pressure>(Seed.WaterTest->Id)->PressureValue, std::optional<float>(7.0F));
    // Flips from what is shown, so air becomes water and the stored text is replaced for the first
    // time.
    pressure->FlipType();
    WaitFor(pressure->WhenSaved());
    EXPECT_EQ(Seed.Db.Stored<Records::Pressure>(Seed.WaterTest->Id)->Type, u"water"_s);
    pressure->FlipType();
    WaitFor(pressure->WhenSaved());
    EXPECT_EQ(Seed.Db.Stored<Records::Pressure>(Seed.WaterTest->Id)->Type, u"air"_s);
}

// Both hardness entries show the same two series, one per entry, while scale label and chosen
// scale belong to the single entry. The two entries sit in different checklists, so the sharing
// reaches across them.
TEST_F(ChecklistProviderTest, EveryEntryOfAMeasurementTypeSharesTheSameSeries)
{
    Open(Seed.MouldRow);
    const auto first = EntryFor(Seed.HardnessFirst->Id);
    const auto second = EntryFor(Seed.HardnessSecond->Id);
    const auto firstMeasurement = first->Result()->Measurement();
    const auto secondMeasurement = second->Result()->Measurement();
    ASSERT_TRUE(firstMeasurement && secondMeasurement);
    ASSERT_EQ(firstMeasurement->Measurements()->Count(), 2);
    // The items are pointers, so equality means the same series objects and not copies: a value
    // edited through one entry is seen through the other.
    EXPECT_EQ(firstMeasurement->Measurements()->Items(), secondMeasurement->Measurements()->Items());
    const auto& ownSeries = (*firstMeasurement->Measurements())[0];
    const auto& otherSeries = (*firstMeasurement->Measurements())[1];
    EXPECT_EQ(ownSeries->ChecklistResultId(), first->Result()->Id());
    EXPECT_EQ(ownSeries->Checklist(), first->Checklist());
    EXPECT_EQ(otherSeries->ChecklistResultId(), second->Result()->Id());
    // A shared series still refers to the checklist and result of the entry it came from, so a
    // value is saved to the right result whichever entry shows it.
    EXPECT_EQ(otherSeries->Checklist(), second->Checklist());

    // Slots 1 to 4; position 2 stored twice (the later row wins), position 7 has no slot.
    ASSERT_EQ(ownSeries->Values()->Count(), 4);
    // Slot i stands for position i + 1. With i = 1 that is position 2, which carries the stored id
    // and the value 42; the other three slots have a null id and no value.
    for (int i = 0; i < 4; ++i) {
        const auto& slot = (*ownSeries->Values())[i];
        EXPECT_EQ(slot->Index(), std::optional<std::int32_t>(i + 1));
        EXPECT_EQ(slot->ChecklistResultId(), first->Result()->Id());
        EXPECT_EQ(slot->Id(), i == 1 ? Seed.HardnessAtTwo->Id : QUuid());
        EXPECT_EQ(slot->Value(), i == 1 ? u"42"_s : QString());
    }
    // The number of slots belongs to the series: the second entry has three although the first has
    // four.
    EXPECT_EQ(otherSeries->Values()->Count(), 3);

    // The dropdown, its label and the stored choice.
    EXPECT_EQ(firstMeasurement->ChecklistResultId(), first->Result()->Id());
    ASSERT_EQ(firstMeasurement->Dropdown()->Count(), 2);
    EXPECT_EQ((*firstMeasurement->Dropdown())[1]->Label(), u"HRC"_s);
    EXPECT_EQ(firstMeasurement->LabelDropdown(), u"Härteskala"_s);
    ASSERT_TRUE(firstMeasurement->SelectedDropdown());
    EXPECT_EQ(firstMeasurement->SelectedDropdown()->Id(), Seed.HardHard->Id);
    // Sharing the series does not share the choice: the result of the second entry has none
    // stored.
    EXPECT_FALSE(secondMeasurement->SelectedDropdown());
    EXPECT_EQ(secondMeasurement->LabelDropdown(), u""_s);

    // A board-thickness entry alone of its type: one series, its own.
    const auto board = EntryFor(Seed.Board->Id)->Result()->Measurement();
    ASSERT_EQ(board->Measurements()->Count(), 1);
    const auto& boardSeries = (*board->Measurements())[0];
    EXPECT_EQ(boardSeries->ChecklistResultId(), Seed.BoardResult->Id);
    ASSERT_EQ(boardSeries->Values()->Count(), 2);
    // Values are kept as text, so the decimal comma is shown just as it was stored.
    EXPECT_EQ((*boardSeries->Values())[0]->Value(), u"12,5"_s);
    // Board thickness offers no scale to choose from, so the dropdown is present but has no items.
    EXPECT_EQ(board->Dropdown()->Count(), 0);

    // Editing slot 2 updates its row; slot 3 gets a new row, which the pane keeps.
    const std::size_t before = Rows<Records::Measurement>().size();
    const auto& slotTwo = (*ownSeries->Values())[1];
    slotTwo->SetValue(u"43"_s);
    // The slot already carries the id of its row, so the save answers with that id and no row is
    // added.
    EXPECT_EQ(WaitFor(Provider->CreateOrUpdateMeasurement(*slotTwo)), Seed.HardnessAtTwo->Id);
    EXPECT_EQ(Seed.Db.Stored<Records::Measurement>(Seed.HardnessAtTwo->Id)->Value, u"43"_s);
    const auto& slotThree = (*ownSeries->Values())[2];
    slotThree->SetValue(u"44"_s);
    const QUuid inserted = WaitFor(Provider->CreateOrUpdateMeasurement(*slotThree));
    // Two slots were saved but only one row is new, the one for the slot that had no id.
    EXPECT_EQ(Rows<Records::Measurement>().size(), before + 1);
    // The position is the slot's own number: index 2 in the list is position 3 in the table.
    EXPECT_EQ(Seed.Db.Stored<Records::Measurement>(inserted)->Position, 3);
}

// Guards against a save loop: restoring the stored scale sets the same property that a user's
// choice sets, and only the latter may reach the database.
TEST_F(ChecklistProviderTest, TheStoredHardnessChoiceIsNotWrittenBackAndAChoiceIsSavedOnTheResult)
{
    // Read before the opening, to have the untouched sync status to compare with.
    const auto seeded = Seed.Db.Stored<ChecklistResult>(Seed.HardnessFirstResult->Id);
    Open(Seed.MouldRow);
    // A wrongly started save would run detached with no task to wait for, so it gets time to show
    // up before the row is read.
    Settle();
    const auto row = Seed.Db.Stored<ChecklistResult>(Seed.HardnessFirstResult->Id);
    EXPECT_EQ(row->HardnessDropdownResultId, std::optional<QUuid>(Seed.HardHard->Id));
    // Opening the mould stores nothing: the row is not marked for upload again.
    EXPECT_EQ(row->SyncStatus, seeded->SyncStatus);
    // Also rules out that the seeded row carried this mark from the start, in which case the
    // comparison above would prove nothing.
    EXPECT_NE(row->SyncStatus, u"update"_s);

    const auto measurement = EntryFor(Seed.HardnessFirst->Id)->Result()->Measurement();
    // Setting the choice starts the save by itself; the first value of the dropdown is the soft
    // one expected below.
    measurement->SetSelectedDropdown((*measurement->Dropdown())[0]);
    Settle();
    EXPECT_EQ(Seed.Db.Stored<ChecklistResult>(Seed.HardnessFirstResult->Id)->HardnessDropdownResultId,
              std::optional<QUuid>(Seed.HardSoft->Id));
    // Without a choice nothing is called.
    measurement->SetSelectedDropdown(nullptr);
    // Clearing the choice does not erase the stored one: the call ends normally and the row keeps
    // the soft value.
    WaitFor(Provider->UpdateHardnessDropdownId(*measurement));
    EXPECT_EQ(Seed.Db.Stored<ChecklistResult>(Seed.HardnessFirstResult->Id)->HardnessDropdownResultId,
              std::optional<QUuid>(Seed.HardSoft->Id));

    // Saving the result keeps the choice and leaves the view model's id alone.
    const auto result = EntryFor(Seed.HardnessFirst->Id)->Result();
    result->SetText(u"gemessen"_s);
    result->SetStatus(ChecklistStatus::Skipped);
    result->SetSwitchResult(true);
    EXPECT_EQ(WaitFor(Provider->CreateOrUpdateChecklistResult(*result)), result->Id());
    const auto saved = Seed.Db.Stored<ChecklistResult>(result->Id());
    EXPECT_EQ(saved->Text, u"gemessen"_s);
    EXPECT_EQ(saved->Status, u"skipped"_s);
    EXPECT_TRUE(saved->SwitchResult);
    // The measurement has no choice selected at this moment, yet the stored one survives, so
    // saving a result does not overwrite the scale.
    EXPECT_EQ(saved->HardnessDropdownResultId, std::optional<QUuid>(Seed.HardSoft->Id));
    // Built from an entry id and a mould id only, so it has no id of its own and the save has to
    // insert.
    const auto unsaved = ChecklistResultViewModel::Create(Seed.Visual->Id, Seed.MouldRow->Id);
    const QUuid created = WaitFor(Provider->CreateOrUpdateChecklistResult(*unsaved));
    EXPECT_FALSE(created.isNull());
    // The new id is handed back and not written into the view model; keeping it is up to the
    // caller.
    EXPECT_TRUE(unsaved->Id().isNull());
}

// Covers two ways of keeping the id after the first insert: an erosion label takes it over when it
// saves itself, while for a spare part the caller sets the id that the provider returned.
TEST_F(ChecklistProviderTest, ItemSavesInsertFirstAndUpdateWithTheKeptId)
{
    Open(Seed.MouldRow);
    // The first label has no stored result, so its first change has to insert a row.
    const auto label = (*EntryFor(Seed.Erosion->Id)->Result()->ErosionLabels())[0];
    label->SetIsDone(true);
    // Waits for the insert, because the label learns its result id only from the finished save.
    WaitFor(label->WhenSaved());
    const QUuid erosionId = label->ErosionResultId();
    EXPECT_FALSE(erosionId.isNull());
    label->SetIsDone(false);
    WaitFor(label->WhenSaved());
    // The same id after the second change means that the row was updated.
    EXPECT_EQ(label->ErosionResultId(), erosionId);
    EXPECT_EQ(WaitFor(Provider->CreateOrUpdateErosionResult(*label)), erosionId);
    const auto erosionRow = Seed.Db.Stored<ErosionResult>(erosionId);
    EXPECT_FALSE(erosionRow->IsDone);
    EXPECT_EQ(erosionRow->ErosionLabelId, Seed.LabelOne->Id);
    EXPECT_EQ(erosionRow->ChecklistResultId, Seed.ErosionResult->Id);

    // The second part is the one without stored amounts.
    const auto part = EntryFor(Seed.Parts->Id)->Result()->FilteredSpareparts()[1];
    part->SetAmountLS(5);
    const QUuid partId = WaitFor(Provider->CreateOrUpdateSparepartResult(*part));
    // Tells the part which row it now belongs to, so that the next save updates that row and does
    // not start another.
    part->SetSparepartResultId(partId);
    part->SetAmountFS(1);
    EXPECT_EQ(WaitFor(Provider->CreateOrUpdateSparepartResult(*part)), partId);
    const auto partRow = Seed.Db.Stored<SparepartResult>(partId);
    EXPECT_EQ(partRow->SparepartId, Seed.PartTwo->Id);
    EXPECT_EQ(partRow->AmountFS, std::optional<std::int32_t>(1));
    // The amount from the first save is still there after the second, which was made for the other
    // amount.
    EXPECT_EQ(partRow->AmountLS, std::optional<std::int32_t>(5));
    // One row is the seeded one of the first part, the other came from the saves above. A second
    // insert would make it three.
    EXPECT_EQ(Rows<SparepartResult>().size(), 2u);
}

// Follows photos from the service into the tree and back, and checks that adding and removing pass
// the request on without touching what is shown.
TEST_F(ChecklistProviderTest, EntryImagesAndResultPhotosComeFromThePhotoService)
{
    Seed.WithImage->BlobId.reset();
    const QUuid reference = Images->AddBlob("reference");
    Seed.WithImage->BlobId = reference;
    // Saved before the opening, because the provider reads its entries, blob ids included, from
    // the database.
    WaitFor(Seed.Db.Database()->UpdateAsync(Seed.WithImage));
    // The visual check's result has three photos; a photo whose file is gone is left out.
    for (const char* bytes : {"one", "two", "three"})
        Images->AddBlob(bytes, Seed.VisualResult->Id);
    const QUuid lost = Images->AddBlob("lost", Seed.VisualResult->Id);
    // The photo stays listed for the result while its file is gone, so the provider meets a listed
    // photo that it cannot load.
    Images->Files.remove(lost);
    Open(Seed.MouldRow);

    const auto withImage = EntryFor(Seed.WithImage->Id);
    ASSERT_TRUE(withImage->Image());
    EXPECT_EQ(withImage->Image()->Blob()->Id, reference);
    // Only the one entry with a blob id asked for an image.
    EXPECT_EQ(Images->SingleLookups, 1);
    EXPECT_FALSE(EntryFor(Seed.Visual->Id)->Image());

    const auto visual = EntryFor(Seed.Visual->Id)->Result();
    const auto blobIds = [&] {
        QList<QUuid> ids;
        for (const auto& image : *visual->Images())
            ids << image->Blob()->Id;
        return ids;
    };
    // The service lists four photos in the order they were added: one, two, three and the lost
    // one. The first three are what the tree may show.
    const QList<QUuid> three = Images->Photos.value(Seed.VisualResult->Id).mid(0, 3);
    EXPECT_EQ(blobIds(), three);
    // Reloading right after the opening must replace the photos: three stay three and do not
    // become six.
    WaitFor(Provider->InitImagesForChecklistResult(visual));
    EXPECT_EQ(blobIds(), three);

    // Adding and removing leave the photos as they are until the next reload.
    WaitFor(Provider->AddImageToChecklistResult(u"/tmp/new.jpg"_s, *visual));
    // The request carries the path and the id of the result, which is what ties the new photo to
    // it.
    EXPECT_EQ(Images->Added.value(0), qMakePair(u"/tmp/new.jpg"_s, Seed.VisualResult->Id));
    EXPECT_EQ(blobIds(), three);
    // Takes the image straight from the shown list; it remains there afterwards, as the count two
    // lines below confirms.
    WaitFor(Provider->RemoveImageFromChecklistResult(*(*visual->Images())[0], *visual));
    EXPECT_EQ(Images->Removed, QList<QUuid>{three[0]});
    EXPECT_EQ(visual->Images()->Count(), 3);
    Image::ImageViewModel withoutBlob;
    WaitFor(Provider->RemoveImageFromChecklistResult(withoutBlob, *visual));
    // An image without a blob has nothing to remove, so the service was not asked and the count
    // stays at the one removal before.
    EXPECT_EQ(Images->Removed.size(), 1);

    // A failed reload leaves the photos; no result at all fails before asking.
    Images->FailListings = true;
    EXPECT_THROW(WaitFor(Provider->InitImagesForChecklistResult(visual)), std::runtime_error);
    EXPECT_EQ(visual->Images()->Count(), 3);
    // Remembered so that the last line can show that a missing result is refused before the
    // service is asked for a listing.
    const qsizetype asked = Images->ListedFor.size();
    // Written as a try block because the parameter name in the exception is checked as well.
    // Reaching the line after the wait means that nothing was thrown.
    try {
        WaitFor(Provider->InitImagesForChecklistResult(nullptr));
        ADD_FAILURE() << "no failure";
    } catch (const Lumivast::Common::System::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), u"checklistResult"_s);
    }
    EXPECT_EQ(Images->ListedFor.size(), asked);
}

// Holds back the answers of the photo service and releases them one by one, so the order of
// overlapping reloads is fixed by the test and not by timing.
TEST_F(ChecklistProviderTest, OverlappingPhotoReloadsOfOneResultRunInTurn)
{
    Open(Seed.MouldRow);
    const auto visual = EntryFor(Seed.Visual->Id)->Result();
    const auto other = EntryFor(Seed.Erosion->Id)->Result();
    Images->AddBlob("one", Seed.VisualResult->Id);
    // Switched on only after the opening, which lists photos too and would otherwise be held.
    Images->HoldListings = true;

    QCoro::Task<> earlier = Provider->InitImagesForChecklistResult(visual);
    QCoro::Task<> later = Provider->InitImagesForChecklistResult(visual);
    // Another result's reload does not wait for them.
    QCoro::Task<> elsewhere = Provider->InitImagesForChecklistResult(other);
    // Gives the three reloads time to reach the service, so that a call missing afterwards is
    // missing because it waits its turn.
    Settle();
    // Three reloads were started and two have asked. Number 0 is the earlier one, number 1 that of
    // the other result, and the later one is still waiting behind the earlier.
    ASSERT_EQ(Images->Held.size(), 2u);
    // Looks at the last two requests only, because the opening has already left its own in the
    // list.
    EXPECT_EQ(Images->ListedFor.mid(Images->ListedFor.size() - 2), (QList<QUuid>{Seed.VisualResult->Id, Seed.ErosionResult->Id}));
    // Answers the other result first, which shows that it can finish while the earlier reload is
    // still held.
    Images->Release(1);
    WaitFor(std::move(elsewhere));

    // A photo arrives while the first reload is under way; the second reload starts only after
    // the first has shown its list, so the newest list is the one that stays.
    Images->AddBlob("two", Seed.VisualResult->Id);
    Images->Release(0);
    WaitFor(std::move(earlier));
    Settle();
    // Answered requests keep their place in the list, so the later reload comes in as number 2.
    ASSERT_EQ(Images->Held.size(), 3u);
    Images->Release(2);
    WaitFor(std::move(later));
    // Both photos are shown, the one from before the reloads and the one added in between.
    EXPECT_EQ(visual->Images()->Count(), 2);
}

// View models are QObjects used by the user interface, so they must belong to the GUI thread even
// when the data behind them arrives on another one.
TEST_F(ChecklistProviderTest, TheTreeIsBuiltAndChangedOnTheGuiThreadOnly)
{
    QThread* gui = QCoreApplication::instance()->thread();
    ASSERT_EQ(QThread::currentThread(), gui);
    // Without a photo the tree would hold no image view model, and that type would go unchecked.
    Images->AddBlob("one", Seed.VisualResult->Id);
    Open(Seed.MouldRow);

    // Plain pointers owned by the tree. They stay valid here because the mould is not opened again
    // before they are checked.
    std::vector<QObject*> objects;
    for (const auto& checklist : Provider->Checklist()) {
        objects.push_back(checklist.get());
        objects.push_back(checklist->Entries().get());
        for (const auto& entry : *checklist->Entries()) {
            objects.push_back(entry.get());
            const auto result = entry->Result();
            objects.push_back(result.get());
            for (const auto& image : *result->Images())
                objects.push_back(image.get());
            for (const auto& label : *result->ErosionLabels())
                objects.push_back(label.get());
            for (const auto& part : result->FilteredSpareparts())
                objects.push_back(part.get());
            // Layer, pressure and measurement are null for entries of other types, so they are
            // added only where present.
            if (result->Layer())
                objects.push_back(result->Layer().get());
            if (result->Pressure())
                objects.push_back(result->Pressure().get());
            if (const auto measurement = result->Measurement()) {
                objects.push_back(measurement.get());
                for (const auto& series : *measurement->Measurements()) {
                    objects.push_back(series.get());
                    for (const auto& slot : *series->Values())
                        objects.push_back(slot.get());
                }
            }
        }
    }
    // Makes sure that the walk really collected a full tree; with few or no objects the loop below
    // would pass without proving much.
    EXPECT_GT(objects.size(), 60u);
    // A QObject belongs to the thread that created it unless it is moved, so its thread tells
    // where it was built.
    for (QObject* object : objects)
        EXPECT_EQ(object->thread(), gui) << object->metaObject()->className();

    // A reload changes the photos on the GUI thread, though the database answers elsewhere.
    const auto visual = EntryFor(Seed.Visual->Id)->Result();
    std::vector<QThread*> changedOn;
    // The direct connection runs the lambda on the thread that emits the signal. A queued one
    // would run it on the receiver's thread and so report the GUI thread whatever happened.
    QObject::connect(visual->Images().get(), &QAbstractItemModel::modelReset, visual->Images().get(),
                     [&] { changedOn.push_back(QThread::currentThread()); }, Qt::DirectConnection);
    Images->ListOnWorker = true;
    WaitFor(Provider->InitImagesForChecklistResult(visual));
    ASSERT_TRUE(Images->ListedOnThread);
    // Confirms that the listing really ran on another thread; otherwise the next check would hold
    // by itself.
    EXPECT_NE(Images->ListedOnThread, gui);
    // Exactly one entry: the reload resets the model a single time, and does so on the GUI thread.
    EXPECT_EQ(changedOn, std::vector<QThread*>{gui});
}

// Stops an opening in the middle and reads from what remains in which order the tree is built:
// mould and group, the checklists, the entries of one checklist, then result after result.
TEST_F(ChecklistProviderTest, AFailurePartWayLeavesWhatWasBuiltSoFar)
{
    // Starts from a mould without checklists, so what is found after the failure must come from
    // the opening that failed.
    Open(Seed.MouldWithoutGroup);
    // The photos of the first entry with a result cannot be listed: the opening stops there.
    Images->FailListings = true;
    EXPECT_THROW(Open(Seed.MouldRow), std::runtime_error);
    // Mould and group are already the new ones, so they are set before the photos are listed and
    // are not rolled back.
    EXPECT_EQ(Provider->Mould()->Id(), Seed.MouldRow->Id);
    EXPECT_EQ(Provider->ServiceGroupId(), std::optional<QUuid>(Seed.Group->Id));
    ASSERT_EQ(Provider->Checklist().size(), 2);
    const auto& first = *Provider->Checklist()[0]->Entries();
    // All six entries are present although only the first has a result: entries are attached
    // before their results are filled in.
    ASSERT_EQ(first.Count(), 6);
    // The first entry got its (new, saved) result but none of its type data; the later
    // checklist got no entries.
    ASSERT_TRUE(first[0]->Result());
    // The id shows that the new result was saved before its photos were asked for, so the failure
    // does not undo it.
    EXPECT_FALSE(first[0]->Result()->Id().isNull());
    EXPECT_FALSE(first[1]->Result());
    // The second checklist is in the list but still empty, so its entries come only after the
    // first checklist is done.
    EXPECT_EQ(Provider->Checklist()[1]->Entries()->Count(), 0);

    // Saves that fail hand the failure back and leave the view model as it was.
    Seed.Db.Users->Current.reset();
    const auto result = first[0]->Result();
    const QUuid id = result->Id();
    // With the current user taken away the save cannot succeed. The type of the exception is left
    // open; what matters is that it reaches the caller.
    EXPECT_ANY_THROW(WaitFor(Provider->CreateOrUpdateChecklistResult(*result)));
    EXPECT_EQ(result->Id(), id);
}

// The grid's row numbers follow the sorting, while the slots keep their order, so an edit has to
// be led back from the shown row to its slot.
TEST_F(ChecklistProviderTest, AMeasurementEditWritesTheEditedRowAfterASortAndQuickSavesMakeOneRecord)
{
    Open(Seed.MouldRow);
    const auto measurement = EntryFor(Seed.HardnessFirst->Id)->Result()->Measurement();
    measurement->BuildComparison();
    // The grid belongs to the measurement, which the test keeps alive through its shared pointer.
    auto& grid = measurement->ComparisonGridModel();
    // Descending order puts positions 4, 3, 2 and 1 into rows 0 to 3.
    grid.sort(0, Qt::DescendingOrder);
    ASSERT_EQ(grid.rowCount(), 4);
    // Row 2 shows position 2. Unsorted it would be position 3, so an edit that ignored the sorting
    // would hit the wrong slot.
    ASSERT_EQ(grid.index(2, 0).data().toString(), u"2"_s);

    // Shown row 2 is position 2 after the sort; the other series' column is read-only.
    EXPECT_FALSE(grid.CommitEdit(2, 2, u"99"_s));
    // Column 0 holds the position, column 1 the entry's own series and column 2 the other one, so
    // this edit goes to the stored row of position 2.
    EXPECT_TRUE(grid.CommitEdit(2, 1, u"48"_s));
    Settle();
    EXPECT_EQ(Seed.Db.Stored<Records::Measurement>(Seed.HardnessAtTwo->Id)->Value, u"48"_s);
    EXPECT_EQ(grid.index(2, 1).data().toString(), u"48"_s);

    // Two edits of a new position in quick succession: one record, the later value.
    const std::size_t before = Rows<Records::Measurement>().size();
    EXPECT_TRUE(grid.CommitEdit(1, 1, u"50"_s));
    // Comes before the insert of the first edit has been waited for, so the slot may have no id
    // yet. The save has to take that into account, or position 3 would get two rows.
    EXPECT_TRUE(grid.CommitEdit(1, 1, u"51"_s));
    Settle();
    // Index 2 in the slots is position 3 whatever the grid's sorting, and that is the position
    // which row 1 showed.
    const auto slotThree = (*(*measurement->Measurements())[0]->Values())[2];
    ASSERT_FALSE(slotThree->Id().isNull());
    EXPECT_EQ(Rows<Records::Measurement>().size(), before + 1);
    const auto stored = Seed.Db.Stored<Records::Measurement>(slotThree->Id());
    EXPECT_EQ(stored->Position, 3);
    EXPECT_EQ(stored->Value, u"51"_s);
}

// Types amounts into the grid the way a user would and checks which inputs are refused and what
// the accepted ones leave in the table.
TEST_F(ChecklistProviderTest, AnAmountTypedIntoTheGridIsStoredOnceAndKeepsTheOtherAmount)
{
    Open(Seed.MouldRow);
    const auto result = EntryFor(Seed.Parts->Id)->Result();
    auto& grid = result->SparepartsGrid();
    using Grid = Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart::SparepartGridModel;
    ASSERT_EQ(grid.rowCount(), 2);
    ASSERT_EQ(grid.columnCount(), int(Grid::ColumnCount));
    // Row 1 of the grid and index 1 of the list are the same part, one without stored amounts, so
    // the first accepted edit has to insert.
    const auto part = result->FilteredSpareparts()[1];
    ASSERT_EQ(part->SparepartId(), Seed.PartTwo->Id);
    const std::size_t before = Rows<SparepartResult>().size();

    // No input, a word and a decimal number are turned down: an amount has to be a whole number.
    for (const QString& refused : {u""_s, u"zwei"_s, u"2,5"_s})
        EXPECT_FALSE(grid.CommitEdit(1, Grid::AmountColumn, refused)) << refused.toStdString();
    // A valid number does not help in a column that is not meant for editing.
    EXPECT_FALSE(grid.CommitEdit(1, Grid::DescriptionColumn, u"3"_s));
    // Refused edits must not save either, and a detached save would need this time to become
    // visible.
    Settle();
    EXPECT_EQ(Rows<SparepartResult>().size(), before);

    EXPECT_TRUE(grid.CommitEdit(1, Grid::AmountColumn, u"2"_s));
    // Follows the first edit without a wait, so the insert for 2 may still be under way when 4 is
    // entered.
    EXPECT_TRUE(grid.CommitEdit(1, Grid::AmountColumn, u"4"_s));
    Settle();
    EXPECT_EQ(Rows<SparepartResult>().size(), before + 1);
    ASSERT_FALSE(part->SparepartResultId().isNull());
    const auto stored = Seed.Db.Stored<SparepartResult>(part->SparepartResultId());
    // The amount column writes the FS amount, and the later of the two edits is the one that
    // stays.
    EXPECT_EQ(stored->AmountFS, std::optional<std::int32_t>(4));
    EXPECT_EQ(stored->SparepartId, Seed.PartTwo->Id);
    EXPECT_EQ(stored->ChecklistResultId, result->Id());
    // The grid shows the value that was stored, without the mould being opened again.
    EXPECT_EQ(grid.index(1, Grid::AmountColumn).data().toString(), u"4"_s);
}

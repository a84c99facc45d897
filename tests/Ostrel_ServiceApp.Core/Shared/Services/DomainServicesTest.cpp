/*
 * Drives the domain services against the database of a signed-in user and checks both what they
 * return and which columns a save leaves in the stored row. Rows arrive through Db.Seed with a
 * chosen sync status, or through the services' own create-or-update calls, and Db.Stored reads
 * them back for comparison. The saves are tested by handing in a record that also differs in
 * columns the service must leave alone, so writing the whole record would fail the test. Names and
 * labels come from a translation service that has to be loaded before a label can be resolved.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ErosionLabelService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/LayerService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/MeasurementService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/MouldService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/PressureService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ServiceGroupService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/SparepartService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/TranslationService.h"

#include "tests/Ostrel_ServiceApp.Core/support/SignedInUserDatabase.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/NoSignedInUserException.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

using namespace Ostrel_ServiceApp::Core::Shared::Services;
using namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models;
using Lumivast::EntityModel::Synchronization::Exceptions::NoSignedInUserException;
using Lumivast::Testing::WaitFor;

namespace {

// Db has to stay declared before Translations_, because members are initialised in declaration
// order and the translation service is built from Db.Users. GoogleTest constructs a new fixture
// object for each test, so a test that loads translations or signs the user out does not change
// the objects of the next one.
class DomainServicesTest : public ::testing::Test
{
protected:
    // The record is value-initialised and nothing is stored yet. Its Id can be relied on after
    // Db.Seed or a create-or-update call has taken the object.
    template <typename T>
    std::shared_ptr<T> Make()
    {
        return std::make_shared<T>();
    }

    Ostrel_ServiceApp::Core::Tests::SignedInUserDatabase Db;
    std::shared_ptr<TranslationService> Translations_ = std::make_shared<TranslationService>(Db.Users);
};

// The order of the rows is kept, so a comparison with {"ok", "update"} also checks that the rows
// come back in the order they were seeded.
QStringList Statuses(const auto& rows)
{
    QStringList statuses;
    for (const auto& row : rows)
        statuses << row->SyncStatus;
    return statuses;
}

} // namespace

// Covers the three outcomes of a save: a record without an id is inserted, a record with the id of
// a visible row is merged into that row, and a record with any other id is ignored.
TEST_F(DomainServicesTest, CreateOrUpdateInsertsANewResultAndCopiesOnlyTheNamedFieldsOntoAStoredOne)
{
    ChecklistService service(Db.Users, Translations_);
    auto result = Make<ChecklistResult>();
    result->ChecklistEntryId = QUuid::createUuid();
    result->MouldId = QUuid::createUuid();
    const QUuid id = WaitFor(service.CreateOrUpdateChecklistResult(result));
    EXPECT_FALSE(id.isNull());
    // The service writes the new id into the record that was passed in as well as returning it.
    // Later saves with the same object depend on this, since the id is what leads them to the
    // stored row.
    EXPECT_EQ(result->Id, id);
    EXPECT_EQ(result->Id.version(), QUuid::Random);
    EXPECT_EQ(Db.Stored<ChecklistResult>(id)->SyncStatus, QStringLiteral("insert"));

    // A stored row from the server: only SwitchResult, Text, LanguageCode and Status change.
    auto stored = Make<ChecklistResult>();
    stored->ChecklistEntryId = QUuid::createUuid();
    stored->MouldId = QUuid::createUuid();
    stored->HardnessDropdownResultId = QUuid::createUuid();
    Db.Seed(stored);
    // Editing a copy keeps the seeded record unchanged, so the expectations below can compare the
    // stored columns with their former values.
    auto edit = std::make_shared<ChecklistResult>(*stored);
    // With the status blanked in the edit, the "update" expected at the end cannot have been
    // carried in by the record; the service has to set it.
    edit->SyncStatus = QString();
    edit->SwitchResult = true;
    edit->Text = QStringLiteral("Riss");
    edit->LanguageCode = QStringLiteral("de-DE");
    edit->Status = QStringLiteral("finished");
    // From here on the edit changes columns that a save must not take over. The links to the mould
    // and the entry stay as stored, and resetting the hardness choice does not clear it, because
    // that column is written through UpdateHardnessDropdownId.
    edit->MouldId = QUuid::createUuid();
    edit->ChecklistEntryId = QUuid::createUuid();
    edit->HardnessDropdownResultId.reset();
    EXPECT_EQ(WaitFor(service.CreateOrUpdateChecklistResult(edit)), stored->Id);
    const auto after = Db.Stored<ChecklistResult>(stored->Id);
    EXPECT_TRUE(after->SwitchResult);
    EXPECT_EQ(after->Text, QStringLiteral("Riss"));
    EXPECT_EQ(after->LanguageCode, QStringLiteral("de-DE"));
    EXPECT_EQ(after->Status, QStringLiteral("finished"));
    EXPECT_EQ(after->MouldId, stored->MouldId);
    EXPECT_EQ(after->ChecklistEntryId, stored->ChecklistEntryId);
    EXPECT_EQ(after->HardnessDropdownResultId, stored->HardnessDropdownResultId);
    EXPECT_EQ(after->SyncStatus, QStringLiteral("update"));

    // An id that no visible row has writes nothing, also for a row waiting for its deletion.
    auto deleted = Db.Seed(Make<ChecklistResult>(), QStringLiteral("delete"));
    auto ghost = Make<ChecklistResult>();
    ghost->Id = deleted->Id;
    ghost->Text = QStringLiteral("nie");
    // The id comes back although nothing is written, so a returned id does not tell the caller
    // that a row was saved.
    EXPECT_EQ(WaitFor(service.CreateOrUpdateChecklistResult(ghost)), deleted->Id);
    EXPECT_EQ(Db.Stored<ChecklistResult>(deleted->Id)->Text, QStringLiteral(""));
    auto unknown = Make<ChecklistResult>();
    unknown->Id = QUuid::createUuid();
    EXPECT_EQ(WaitFor(service.CreateOrUpdateChecklistResult(unknown)), unknown->Id);
    // A missing row reads back as an empty pointer: the save did not fall back to an insert for an
    // id it could not find.
    EXPECT_FALSE(Db.Stored<ChecklistResult>(unknown->Id));
}

TEST_F(DomainServicesTest, ChecklistQueriesHideDeletedRowsAndTheServiceGroupOfAMouldMayBeNone)
{
    ChecklistService service(Db.Users, Translations_);
    auto group = Db.Seed(Make<ServiceGroup>());
    auto withGroup = Make<Mould>();
    withGroup->ServiceGroupId = group->Id;
    Db.Seed(withGroup);
    auto withoutGroup = Db.Seed(Make<Mould>());
    auto withMissingGroup = Make<Mould>();
    // This group id points to no stored row. The lookup treats such a dangling reference like a
    // mould without a group and returns an empty pointer.
    withMissingGroup->ServiceGroupId = QUuid::createUuid();
    Db.Seed(withMissingGroup);
    EXPECT_EQ(WaitFor(service.GetServiceGroupForMouldId(withGroup->Id))->Id, group->Id);
    EXPECT_FALSE(WaitFor(service.GetServiceGroupForMouldId(withoutGroup->Id)));
    EXPECT_FALSE(WaitFor(service.GetServiceGroupForMouldId(withMissingGroup->Id)));
    // A mould id that no visible mould has: no group (not a failure).
    EXPECT_FALSE(WaitFor(service.GetServiceGroupForMouldId(QUuid::createUuid())));

    const QUuid listId = QUuid::createUuid();
    // Seeds three rows in each of the three tables, one per status. Two are expected from each
    // query: a row with a pending "update" is still shown, while one marked "delete" is hidden
    // although it is still stored.
    for (const char* status : {"ok", "update", "delete"}) {
        auto checklist = Make<Checklist>();
        checklist->ServiceGroupId = group->Id;
        Db.Seed(checklist, QString::fromLatin1(status));
        auto entry = Make<ChecklistEntry>();
        entry->ListId = listId;
        Db.Seed(entry, QString::fromLatin1(status));
        auto result = Make<ChecklistResult>();
        result->MouldId = withGroup->Id;
        Db.Seed(result, QString::fromLatin1(status));
    }
    // A visible checklist that was not given the group's id. If the query ignored the group, it
    // would return three rows here instead of two.
    Db.Seed(Make<Checklist>());
    EXPECT_EQ(Statuses(WaitFor(service.GetChecklistForServiceGroupId(group->Id))), (QStringList{"ok", "update"}));
    EXPECT_EQ(Statuses(WaitFor(service.GetChecklistEntriesForChecklistId(listId))), (QStringList{"ok", "update"}));
    EXPECT_EQ(Statuses(WaitFor(service.GetChecklistResultsForMouldId(withGroup->Id))), (QStringList{"ok", "update"}));
    // A mould without results gives an empty list, not a failure.
    EXPECT_TRUE(WaitFor(service.GetChecklistResultsForMouldId(withoutGroup->Id)).empty());
}

TEST_F(DomainServicesTest, TheHardnessChoiceOfAResult)
{
    ChecklistService service(Db.Users, Translations_);
    auto result = Db.Seed(Make<ChecklistResult>());
    // A result without a choice and an id that no result has both give the null id, so the caller
    // cannot tell the two cases apart from the return value.
    EXPECT_EQ(WaitFor(service.GetHardnessDropdownResultIdForChecklistResultId(result->Id)), QUuid());
    EXPECT_EQ(WaitFor(service.GetHardnessDropdownResultIdForChecklistResultId(QUuid::createUuid())), QUuid());
    WaitFor(service.UpdateHardnessDropdownId(result->Id, QUuid()));
    // The null id is stored as a value: the optional is engaged and holds QUuid(), which differs
    // from an empty optional. The getter returns the null id in either case, so this has to be
    // checked on the stored row.
    EXPECT_EQ(Db.Stored<ChecklistResult>(result->Id)->HardnessDropdownResultId, std::optional<QUuid>(QUuid()));
    const QUuid choice = QUuid::createUuid();
    WaitFor(service.UpdateHardnessDropdownId(result->Id, choice));
    EXPECT_EQ(WaitFor(service.GetHardnessDropdownResultIdForChecklistResultId(result->Id)), choice);
    EXPECT_EQ(Db.Stored<ChecklistResult>(result->Id)->SyncStatus, QStringLiteral("update"));
    // An id without a row is passed over quietly; an exception would come out of WaitFor and fail
    // the test.
    WaitFor(service.UpdateHardnessDropdownId(QUuid::createUuid(), choice));

    // The label of the entry's dropdown, through the translations.
    auto entry = Make<ChecklistEntry>();
    entry->DropdownLabelTranslationId = QUuid::createUuid();
    Db.Seed(entry);
    auto unlabelled = Db.Seed(Make<ChecklistEntry>());
    // The translations have not been loaded at this point. Asking for the label of an entry that
    // has a label id then throws, so a caller must load them first.
    EXPECT_THROW(WaitFor(service.GetHardnessDropdownLabelForChecklistId(entry->Id)),
                 Lumivast::Common::System::NullReferenceException);
    auto text = Make<Translations>();
    text->TranslationFieldId = *entry->DropdownLabelTranslationId;
    text->LanguageCode = QStringLiteral("de-DE");
    text->Translation = QStringLiteral("Härteskala");
    // The text is stored before the load, so that the load can pick it up. Its language code has
    // to match the current user's language, which is German in this set-up.
    Db.Seed(text);
    WaitFor(Translations_->LoadTranslationsForCurrentLanguage());
    EXPECT_EQ(WaitFor(service.GetHardnessDropdownLabelForChecklistId(entry->Id)), QStringLiteral("Härteskala"));
    // Once the translations are loaded, neither an entry without a label id nor an unknown entry
    // id is a failure.
    EXPECT_EQ(WaitFor(service.GetHardnessDropdownLabelForChecklistId(unlabelled->Id)), QStringLiteral(""));
    EXPECT_EQ(WaitFor(service.GetHardnessDropdownLabelForChecklistId(QUuid::createUuid())), QStringLiteral(""));
}

// Five services follow the same pattern: store a row, save an altered copy, read it back. Values
// are overwritten, and an optional that is empty in the edit empties the column, unlike the
// hardness choice of a checklist result. Links to other rows stay as they were.
TEST_F(DomainServicesTest, ResultServicesCopyTheirFieldsAndAnAbsentOptionalClearsTheStoredValue)
{
    // All five kinds of row share this id. No checklist result with it is stored, so the queries
    // match on the column alone and need no parent row.
    const QUuid resultId = QUuid::createUuid();
    LayerService layers(Db.Users);
    auto layer = Make<LayerResult>();
    layer->ChecklistResultId = resultId;
    layer->ValueLeft0 = 1.5;
    layer->DropdownLeftId = QUuid::createUuid();
    layer->DropdownRightId = QUuid::createUuid();
    Db.Seed(layer);
    auto layerEdit = std::make_shared<LayerResult>(*layer);
    // The edit points to another result, but the row is looked up below under the old id. If the
    // save copied this link, that lookup would find nothing.
    layerEdit->ChecklistResultId = QUuid::createUuid();
    layerEdit->ValueLeft0 = 2.5;
    layerEdit->DropdownLeftId.reset();
    WaitFor(layers.CreateOrUpdateLayerResult(layerEdit));
    const auto storedLayer = WaitFor(layers.GetLayerResultForChecklistResultId(resultId));
    ASSERT_TRUE(storedLayer);
    EXPECT_EQ(storedLayer->ValueLeft0, 2.5);
    EXPECT_FALSE(storedLayer->DropdownLeftId);
    // The right choice was left in the edit and survives, so the empty left one was cleared on its
    // own account and not together with its neighbour.
    EXPECT_EQ(storedLayer->DropdownRightId, layer->DropdownRightId);
    EXPECT_FALSE(WaitFor(layers.GetLayerResultForChecklistResultId(QUuid::createUuid())));

    MeasurementService measurements(Db.Users);
    auto measurement = Make<Measurement>();
    measurement->ChecklistResultId = resultId;
    measurement->Position = 2;
    measurement->Value = QStringLiteral("40");
    const QUuid measurementId = WaitFor(measurements.CreateOrUpdateMeasurement(measurement));
    // The copy must be taken after the first save, because only then does the record carry its id.
    // A copy without one would be inserted as a second row.
    auto measurementEdit = std::make_shared<Measurement>(*measurement);
    measurementEdit->SyncStatus = QString();
    measurementEdit->Value = QStringLiteral("42,5");
    // The position is fixed once the row exists: the edit asks for 7 and the stored row keeps 2,
    // while the value does change from "40" to "42,5".
    measurementEdit->Position = 7;
    WaitFor(measurements.CreateOrUpdateMeasurement(measurementEdit));
    const auto storedMeasurement = Db.Stored<Measurement>(measurementId);
    EXPECT_EQ(storedMeasurement->Value, QStringLiteral("42,5"));
    EXPECT_EQ(storedMeasurement->Position, 2);
    // A row that is still waiting for its first upload stays "insert" when edited. Marking it
    // "update" would describe a change to a row that the server does not have yet.
    EXPECT_EQ(storedMeasurement->SyncStatus, QStringLiteral("insert"));
    // One row, not two: the second save landed on the row made by the first.
    EXPECT_EQ(WaitFor(measurements.GetMeasurementEntriesForChecklistResultId(resultId)).size(), 1u);

    ErosionLabelService erosion(Db.Users);
    auto erosionResult = Make<ErosionResult>();
    erosionResult->ChecklistResultId = resultId;
    erosionResult->ErosionLabelId = QUuid::createUuid();
    Db.Seed(erosionResult);
    auto erosionEdit = std::make_shared<ErosionResult>(*erosionResult);
    erosionEdit->IsDone = true;
    // The label belongs to the links that a save leaves alone; of the two changes in this edit,
    // just IsDone reaches the row.
    erosionEdit->ErosionLabelId = QUuid::createUuid();
    WaitFor(erosion.CreateOrUpdateErosionResult(erosionEdit));
    const auto storedErosion = WaitFor(erosion.GetErosionResultsForChecklistResultId(resultId));
    ASSERT_EQ(storedErosion.size(), 1u);
    EXPECT_TRUE(storedErosion.front()->IsDone);
    EXPECT_EQ(storedErosion.front()->ErosionLabelId, erosionResult->ErosionLabelId);

    PressureService pressures(Db.Users);
    auto pressure = Make<Pressure>();
    pressure->ChecklistResultId = resultId;
    pressure->Time = 30;
    Db.Seed(pressure);
    auto pressureEdit = std::make_shared<Pressure>(*pressure);
    pressureEdit->Type = QStringLiteral("air");
    // 6.5 has an exact binary representation, so the comparison below holds even if the value
    // passes through a double on its way to the database and back.
    pressureEdit->PressureValue = 6.5f;
    // Time was stored as 30. The empty optional has to remove it, not leave the old 30 in place.
    pressureEdit->Time.reset();
    pressureEdit->PressureLeak = true;
    WaitFor(pressures.CreateOrUpdatePressure(pressureEdit));
    const auto storedPressure = WaitFor(pressures.GetPressureEntryForChecklistResultId(resultId));
    EXPECT_EQ(storedPressure->Type, QStringLiteral("air"));
    EXPECT_EQ(storedPressure->PressureValue, 6.5f);
    EXPECT_FALSE(storedPressure->Time);
    EXPECT_TRUE(storedPressure->PressureLeak);

    SparepartService spareparts(Db.Users);
    auto sparepartResult = Make<SparepartResult>();
    sparepartResult->ChecklistResultId = resultId;
    sparepartResult->SparepartId = QUuid::createUuid();
    sparepartResult->AmountFS = 2;
    Db.Seed(sparepartResult);
    auto sparepartEdit = std::make_shared<SparepartResult>(*sparepartResult);
    // The two amounts move in opposite directions: the stored 2 becomes absent and the absent one
    // becomes 4. This shows that each is copied on its own, whether or not it holds a value.
    sparepartEdit->AmountFS.reset();
    sparepartEdit->AmountLS = 4;
    sparepartEdit->SparepartId = QUuid::createUuid();
    WaitFor(spareparts.CreateOrUpdateSparepartResult(sparepartEdit));
    const auto storedSpareparts = WaitFor(spareparts.GetSparepartResultEntriesForChecklistResultId(resultId));
    ASSERT_EQ(storedSpareparts.size(), 1u);
    EXPECT_FALSE(storedSpareparts.front()->AmountFS);
    EXPECT_EQ(storedSpareparts.front()->AmountLS, 4);
    EXPECT_EQ(storedSpareparts.front()->SparepartId, sparepartResult->SparepartId);
}

// Each lookup filters by one parent id and leaves out rows waiting for deletion. The spare part
// lists have no parent, so there the status is the sole filter.
TEST_F(DomainServicesTest, ReferenceDataQueriesMatchOneColumn)
{
    const QUuid entryId = QUuid::createUuid();
    auto layerEntry = Make<LayerEntry>();
    layerEntry->ChecklistEntryId = entryId;
    Db.Seed(layerEntry);
    // Each pass stores one row per table under the same parent, so a query that forgot the status
    // would return two rows instead of the single "ok" one.
    for (const char* status : {"ok", "delete"}) {
        auto value = Make<LayerDropdownValue>();
        value->LayerEntryId = layerEntry->Id;
        Db.Seed(value, QString::fromLatin1(status));
        auto hardness = Make<HardnessDropdownValue>();
        hardness->ChecklistEntryId = entryId;
        Db.Seed(hardness, QString::fromLatin1(status));
        auto label = Make<ErosionLabel>();
        label->ChecklistEntryId = entryId;
        Db.Seed(label, QString::fromLatin1(status));
        Db.Seed(Make<SparepartList>(), QString::fromLatin1(status));
    }
    // The services here are temporaries. They live until the end of the full expression, and
    // WaitFor finishes within it, so the operation does not outlive its service.
    EXPECT_EQ(WaitFor(LayerService(Db.Users).GetLayerEntryForChecklistEntryId(entryId))->Id, layerEntry->Id);
    EXPECT_EQ(Statuses(WaitFor(LayerService(Db.Users).GetLayerDropdownValuesForLayerEntryId(layerEntry->Id))), QStringList{"ok"});
    EXPECT_EQ(Statuses(WaitFor(MeasurementService(Db.Users).GetHardnessDropdownValuesForChecklistEntryId(entryId))), QStringList{"ok"});
    EXPECT_EQ(Statuses(WaitFor(ErosionLabelService(Db.Users).GetErosionLabelsForChecklistEntryId(entryId))), QStringList{"ok"});
    const auto lists = WaitFor(SparepartService(Db.Users).GetSparepartLists());
    EXPECT_EQ(Statuses(lists), QStringList{"ok"});
    auto part = Make<Sparepart>();
    // The surviving list is the "ok" one, so the part is attached to a visible list.
    part->SparepartListId = lists.front()->Id;
    Db.Seed(part);
    EXPECT_EQ(WaitFor(SparepartService(Db.Users).GetSparepartEntriesForSparepartListId(lists.front()->Id)).size(), 1u);
}

// Two scopes meet here: the list of moulds is limited to the signed-in user, while the check for a
// taken number looks at the moulds of all customers. Both ignore rows marked "delete".
TEST_F(DomainServicesTest, MouldsOfTheUserNumbersOfEveryoneAndASaveThatKeepsTheServersData)
{
    MouldService service(Db.Users);
    auto other = Make<Mould>();
    other->CustomerId = QUuid::createUuid();
    other->OstrelId = QStringLiteral("KO-4711-Ä");
    Db.Seed(other);
    auto gone = Make<Mould>();
    // This mould belongs to the user, so the status is the one thing that keeps it out of the
    // list. Its number counts as free again.
    gone->CustomerId = Db.UserId;
    gone->OstrelId = QStringLiteral("GONE");
    Db.Seed(gone, QStringLiteral("delete"));
    EXPECT_TRUE(WaitFor(service.GetMouldsForCurrentUser()).empty());
    // The comparison ignores case for ASCII letters only, as SQLite's built-in comparison does:
    // "ko" matches "KO", but "ä" does not match "Ä".
    EXPECT_TRUE(WaitFor(service.DoesMouldExistsForOstrelId(QStringLiteral("ko-4711-Ä"))));
    EXPECT_FALSE(WaitFor(service.DoesMouldExistsForOstrelId(QStringLiteral("ko-4711-ä"))));
    EXPECT_FALSE(WaitFor(service.DoesMouldExistsForOstrelId(QStringLiteral("gone"))));
    // The number is compared as a plain value. Were it pasted into the statement text, the quotes
    // would turn the condition into one that is true for each row, and the answer would be true.
    EXPECT_FALSE(WaitFor(service.DoesMouldExistsForOstrelId(QStringLiteral("x' or '1'='1"))));

    auto created = Make<Mould>();
    created->CustomerId = QUuid::createUuid();
    created->OstrelId = QStringLiteral("NEU-1");
    WaitFor(service.CreateOrUpdateMould(created));
    EXPECT_FALSE(created->Id.isNull());
    // A new mould goes to the signed-in user whatever customer the record named, and the passed
    // record is changed to match. Without this the mould would be missing from the list read next.
    EXPECT_EQ(created->CustomerId, Db.UserId);
    const auto mine = WaitFor(service.GetMouldsForCurrentUser());
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine.front()->SyncStatus, QStringLiteral("insert"));

    // A stored mould saved from the screens: the edited fields change, the server's data stays.
    auto stored = Make<Mould>();
    stored->CustomerId = Db.UserId;
    stored->OstrelId = QStringLiteral("ALT-1");
    stored->DimensionsHeight = 900;
    stored->HasSensor = true;
    stored->Secret = QStringLiteral("s3cr3t");
    stored->Coating = QStringLiteral("Ni");
    stored->Status = QStringLiteral("active");
    Db.Seed(stored);
    // A fresh record instead of a copy: the height, sensor flag, secret and status are not filled
    // in. Writing the whole record would replace the stored height of 900 and the other server
    // values with defaults.
    auto edited = Make<Mould>();
    edited->Id = stored->Id;
    edited->OstrelId = QStringLiteral("ALT-2");
    edited->Name = QStringLiteral("Kokille");
    // The coating is set here and still not taken over; the stored "Ni" stays.
    edited->Coating = QStringLiteral("-");
    edited->ServiceGroupId = QUuid();
    WaitFor(service.CreateOrUpdateMould(edited));
    const auto after = Db.Stored<Mould>(stored->Id);
    EXPECT_EQ(after->OstrelId, QStringLiteral("ALT-2"));
    EXPECT_EQ(after->Name, QStringLiteral("Kokille"));
    // As with the hardness choice, a null id given on purpose is stored as a value and does not
    // become an absent group.
    EXPECT_EQ(after->ServiceGroupId, std::optional<QUuid>(QUuid()));
    EXPECT_EQ(after->CustomerId, Db.UserId);
    EXPECT_EQ(after->DimensionsHeight, 900);
    EXPECT_TRUE(after->HasSensor);
    EXPECT_EQ(after->Secret, QStringLiteral("s3cr3t"));
    EXPECT_EQ(after->Coating, QStringLiteral("Ni"));
    EXPECT_EQ(after->Status, QStringLiteral("active"));
    EXPECT_EQ(after->SyncStatus, QStringLiteral("update"));
}

// The screens keep the records they saved, but every save writes onto the row as stored: a
// record held from before the run that uploaded its row brings back neither the old "insert"
// (the row would be created again) nor the old version.
TEST_F(DomainServicesTest, ASaveWithARecordHeldSinceBeforeItsUploadTakesTheStoredState)
{
    MouldService moulds(Db.Users);
    ChecklistService checklists(Db.Users, Translations_);
    auto mould = Make<Mould>();
    mould->OstrelId = QStringLiteral("HELD-1");
    WaitFor(moulds.CreateOrUpdateMould(mould));
    auto result = Make<ChecklistResult>();
    result->MouldId = mould->Id;
    result->ChecklistEntryId = QUuid::createUuid();
    WaitFor(checklists.CreateOrUpdateChecklistResult(result));
    // The saves write the status back into the held records. This is the starting point the test
    // needs: both objects keep saying "insert" after their rows have moved on.
    ASSERT_EQ(mould->SyncStatus, QStringLiteral("insert"));
    ASSERT_EQ(result->SyncStatus, QStringLiteral("insert"));

    // The run uploads both rows: they are the server's now, at its version.
    for (const auto& [table, id] : {std::pair{QStringLiteral("Mould"), mould->Id}, std::pair{QStringLiteral("ChecklistResult"), result->Id}})
        WaitFor(Db.Database()->ExecuteAsync(QStringLiteral("update \"%1\" set SyncStatus = 'ok', Version = 7 where Id = ?").arg(table),
                                            {Lumivast::Common::Sqlite::Database::SqlValueTraits<QUuid>::ToSql(id)}));

    // The held mould still says "insert" and knows nothing of version 7. The save has to start
    // from the stored "ok", which gives "update", and leave the version at 7.
    mould->Name = QStringLiteral("Kokille");
    WaitFor(moulds.CreateOrUpdateMould(mould));
    result->Text = QStringLiteral("Riss");
    WaitFor(checklists.CreateOrUpdateChecklistResult(result));
    const auto storedMould = Db.Stored<Mould>(mould->Id);
    EXPECT_EQ(std::make_tuple(storedMould->Name, storedMould->SyncStatus, storedMould->Version),
              std::make_tuple(QStringLiteral("Kokille"), QStringLiteral("update"), std::int64_t{7}));
    // The same must hold for the checklist result, whose save goes through a different service.
    const auto storedResult = Db.Stored<ChecklistResult>(result->Id);
    EXPECT_EQ(std::make_tuple(storedResult->Text, storedResult->SyncStatus, storedResult->Version),
              std::make_tuple(QStringLiteral("Riss"), QStringLiteral("update"), std::int64_t{7}));
}

TEST_F(DomainServicesTest, ServiceGroupsAreWrappedWithTheirNamesAnew)
{
    ServiceGroupService service(Db.Users, Translations_);
    // The translations are not loaded yet, and still this call succeeds. With one visible group
    // the same call throws, as checked below.
    EXPECT_TRUE(WaitFor(service.GetAllServiceGroups()).empty()) << "no group, no lookup";
    auto named = Make<ServiceGroup>();
    named->NameTranslationId = QUuid::createUuid();
    Db.Seed(named);
    Db.Seed(Make<ServiceGroup>(), QStringLiteral("delete"));
    EXPECT_THROW(WaitFor(service.GetAllServiceGroups()), Lumivast::Common::System::NullReferenceException);
    auto text = Make<Translations>();
    text->TranslationFieldId = named->NameTranslationId;
    text->LanguageCode = QStringLiteral("de-DE");
    text->Translation = QStringLiteral("Wartung A");
    Db.Seed(text);
    // The result has two groups: this one and the named one. The deleted group is left out, and
    // the index checks below rely on the named group coming first.
    auto unnamed = Db.Seed(Make<ServiceGroup>());
    WaitFor(Translations_->LoadTranslationsForCurrentLanguage());
    const auto first = WaitFor(service.GetAllServiceGroups());
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->DisplayName, QStringLiteral("Wartung A"));
    EXPECT_EQ(first[1]->ServiceGroup->Id, unnamed->Id);
    EXPECT_EQ(first[1]->DisplayName, QStringLiteral(""));
    const auto second = WaitFor(service.GetAllServiceGroups());
    // These compare pointers, not contents. Each call builds new wrappers around newly read
    // groups, so changing an object from one call does not alter the result of another.
    EXPECT_NE(first[0], second[0]);
    EXPECT_NE(first[0]->ServiceGroup, second[0]->ServiceGroup);

    // The placeholder needs no service or user; callers have to expect its group pointer to be
    // empty.
    const auto empty = ServiceGroupWrapper::EmptyWrapper();
    EXPECT_FALSE(empty->ServiceGroup);
    EXPECT_EQ(empty->DisplayName, QStringLiteral(""));
}

// The user is removed first and the services are built afterwards. Each expectation spans both the
// construction and the awaited call, so the exception may come from either.
TEST_F(DomainServicesTest, WithoutASignedInUserEveryOperationFails)
{
    WaitFor(Db.Users->RemoveCurrentActiveUser());
    EXPECT_THROW(WaitFor(MouldService(Db.Users).GetMouldsForCurrentUser()), NoSignedInUserException);
    EXPECT_THROW(WaitFor(MouldService(Db.Users).DoesMouldExistsForOstrelId(QStringLiteral("x"))), NoSignedInUserException);
    // The translation service was created while the user was still signed in, which does not help:
    // reading the results fails all the same.
    EXPECT_THROW(WaitFor(ChecklistService(Db.Users, Translations_).GetChecklistResultsForMouldId(QUuid())),
                 NoSignedInUserException);
    EXPECT_THROW(WaitFor(SparepartService(Db.Users).GetSparepartLists()), NoSignedInUserException);
    EXPECT_THROW(WaitFor(ServiceGroupService(Db.Users, Translations_).GetAllServiceGroups()), NoSignedInUserException);
}

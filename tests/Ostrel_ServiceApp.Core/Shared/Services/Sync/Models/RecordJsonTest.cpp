/*
 * Checks that the JSON converter keeps the server's contract for the synchronised records, in both
 * directions. The first two tests walk the whole fixture table: one reads each object and writes
 * it back, the other removes or nulls one key at a time and compares the outcome with the key's
 * rule. The later tests pick single records to pin down what a table cannot express: which member
 * a key fills, what null turns into, what a new record sends and when writing fails. The tests
 * share no state, and a broken contract shows up as a FormatException.
 */
#include "tests/Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/RecordFixtures.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/IOstrelEntity.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/QtPrinting.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models;
using Lumivast::Common::Serializing::Json::JsonConverter;
using Lumivast::Common::System::FormatException;
using Ostrel_ServiceApp::Core::Tests::AllRecordFixtures;
using Ostrel_ServiceApp::Core::Tests::Guid;

namespace {

// Checked while compiling, so a record that stops meeting the requirement breaks the build instead
// of a test run.
static_assert(IOstrelEntity<Mould> && IOstrelEntity<Pressure> && IOstrelEntity<ErosionLabel>);

QString Describe(const QJsonObject& json)
{
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// The message of the failure of `read`, or a null text when it reads.
QString FailureOf(const std::function<void(const QJsonObject&)>& read, const QJsonObject& json)
{
    // Only FormatException counts as a refusal. Another exception type passes through and fails
    // the test, so it cannot be mistaken for an enforced presence rule. Callers must test the
    // result with isNull, since an error with an empty message would still give a text that is not
    // null.
    try {
        read(json);
        return QString();
    } catch (const FormatException& error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

TEST(RecordJsonTest, EveryRecordHasItsStableNameAndWritesBackTheServersObjectExactly)
{
    const auto fixtures = AllRecordFixtures();
    // The loop checks just what the table holds, so a record dropped from the table would go
    // unnoticed without this count. It has to change together with the table.
    EXPECT_EQ(fixtures.size(), 19u);
    for (const auto& fixture : fixtures) {
        // Adds the record's name to a failure inside this pass, as the same expectation runs for
        // every fixture.
        SCOPED_TRACE(fixture.FullName.toStdString());
        const QJsonObject server = fixture.Object();
        const QJsonObject written = fixture.ReadWrite(server);
        // Same keys with the same values: every key spelt as the server spells it, GUIDs in lower
        // case, and no SyncStatus or SyncError on the wire.
        EXPECT_EQ(written, server) << Describe(written).toStdString();
    }
    // Relies on the order of the table: ServiceGroup has to stay its first entry.
    EXPECT_EQ(fixtures.front().FullName, QStringLiteral("Ostrel_ServiceApp.Core.Shared.Services.Sync.Models.ServiceGroup"));
}

// The rules give four outcomes. R fails when the key is missing and when it is null, N fails only
// when missing, D fails only when null, and O accepts both. For example, deleted_at has rule N, so
// an object without it is refused while an explicit null is read.
TEST(RecordJsonTest, EveryPresenceRuleIsEnforcedOnReading)
{
    for (const auto& fixture : AllRecordFixtures()) {
        const QJsonObject complete = fixture.Object();
        for (const auto& key : fixture.Keys) {
            SCOPED_TRACE((fixture.FullName + QLatin1Char('.') + key.Key + QLatin1Char(' ') + QLatin1Char(key.Rule)).toStdString());
            // Each key starts again from the complete object, so a failure can come only from the
            // one key that was changed.
            QJsonObject missing = complete;
            missing.remove(key.Key);
            const QString missingFailure = FailureOf(fixture.Read, missing);
            const bool mustBePresent = key.Rule == 'R' || key.Rule == 'N';
            EXPECT_EQ(!missingFailure.isNull(), mustBePresent) << missingFailure.toStdString();

            QJsonObject nulled = complete;
            // Inserting under an existing key replaces its value, so the key stays present and
            // only its value is lost.
            nulled.insert(key.Key, QJsonValue::Null);
            const QString nullFailure = FailureOf(fixture.Read, nulled);
            const bool mustHaveValue = key.Rule == 'R' || key.Rule == 'D';
            EXPECT_EQ(!nullFailure.isNull(), mustHaveValue) << nullFailure.toStdString();

            // The failure names the key it is about.
            if (!missingFailure.isNull()) {
                EXPECT_TRUE(missingFailure.contains(key.Key)) << missingFailure.toStdString();
            }
            if (!nullFailure.isNull()) {
                EXPECT_TRUE(nullFailure.contains(key.Key)) << nullFailure.toStdString();
            }
        }
    }
}

TEST(RecordJsonTest, IrregularKeysReachTheirMembers)
{
    const auto fixtures = AllRecordFixtures();
    // The dot in front of the short name makes it match the whole last part of the full name, not
    // just its ending. An unknown name throws, so a misspelt one fails the test instead of
    // checking an empty object.
    const auto objectOf = [&](const char* shortName) {
        for (const auto& fixture : fixtures)
            if (fixture.FullName.endsWith(QLatin1Char('.') + QString::fromUtf8(shortName)))
                return fixture.Object();
        throw std::runtime_error("no such fixture");
    };
    const auto result = JsonConverter::FromJson<ChecklistResult>(objectOf("ChecklistResult"));
    // Guid pads its number to twelve decimal digits, so Guid(4) ends in 000000000004 and Guid(17)
    // in 000000000017. Different numbers therefore show whether an id landed in the wrong member.
    EXPECT_EQ(result.ChecklistEntryId, QUuid(Guid(4).toString()));
    EXPECT_EQ(result.MouldId, QUuid(Guid(2).toString()));
    EXPECT_EQ(JsonConverter::FromJson<ChecklistResultBlob>(objectOf("ChecklistResultBlob")).ChecklistResultId,
              QUuid(Guid(5).toString()));
    EXPECT_EQ(JsonConverter::FromJson<Measurement>(objectOf("Measurement")).ChecklistResultId, QUuid(Guid(5).toString()));
    EXPECT_EQ(JsonConverter::FromJson<Translations>(objectOf("Translations")).TranslationFieldId, QUuid(Guid(9).toString()));
    EXPECT_EQ(JsonConverter::FromJson<HardnessDropdownValue>(objectOf("HardnessDropdownValue")).ChecklistEntryId,
              QUuid(Guid(4).toString()));
    EXPECT_EQ(JsonConverter::FromJson<ErosionLabel>(objectOf("ErosionLabel")).ChecklistEntryId, QUuid(Guid(4).toString()));
    EXPECT_TRUE(JsonConverter::FromJson<ErosionResult>(objectOf("ErosionResult")).IsDone);
    EXPECT_TRUE(JsonConverter::FromJson<LayerDropdownValue>(objectOf("LayerDropdownValue")).HasRightSite);
    EXPECT_EQ(JsonConverter::FromJson<LayerDropdownValue>(objectOf("LayerDropdownValue")).LayerEntryId,
              QUuid(Guid(17).toString()));
    const auto mould = JsonConverter::FromJson<Mould>(objectOf("Mould"));
    EXPECT_EQ(mould.MatChargeNr, QStringLiteral("CH-88"));
    EXPECT_EQ(mould.Version, 7);
    // The fixture's deleted_at is null, which leaves a record read from the server with the status
    // ok. The end of this test covers the other case.
    EXPECT_EQ(mould.SyncStatus, QStringLiteral("ok"));
    const auto pressure = JsonConverter::FromJson<Pressure>(objectOf("Pressure"));
    EXPECT_EQ(pressure.PressureValue, 6.5f);
    EXPECT_EQ(pressure.Type, QStringLiteral("water"));

    // A key that matches no member exactly is matched in other letter case.
    QJsonObject shouting = objectOf("ChecklistResult");
    // take removes the old spelling before insert adds the new one, so the value can reach MouldId
    // only through the match that ignores case.
    shouting.insert(QStringLiteral("PRODUCT_ID"), shouting.take(QStringLiteral("product_id")));
    shouting.insert(QStringLiteral("Version"), shouting.take(QStringLiteral("version")));
    const auto read = JsonConverter::FromJson<ChecklistResult>(shouting);
    EXPECT_EQ(read.MouldId, QUuid(Guid(2).toString()));
    EXPECT_EQ(read.Version, 7);

    // A row deleted on the server arrives marked for deletion.
    QJsonObject deleted = objectOf("Mould");
    deleted.insert(QStringLiteral("deleted_at"), QStringLiteral("2024-06-01T00:00:00Z"));
    EXPECT_EQ(JsonConverter::FromJson<Mould>(deleted).SyncStatus, QStringLiteral("delete"));
}

TEST(RecordJsonTest, NullInANullableValueKeepsTheInitialValueAndNullableTextsStayNull)
{
    // Leaves out created_at and updated_at, which may be missing but not null, and sets the
    // nullable keys to null in one object.
    const QJsonObject json{
        {QStringLiteral("Id"), Guid(2)},
        {QStringLiteral("version"), 3},
        {QStringLiteral("deleted_at"), QJsonValue::Null},
        {QStringLiteral("material"), QJsonValue::Null},
        {QStringLiteral("mat_charge_no"), QStringLiteral("")},
        {QStringLiteral("order"), QJsonValue::Null},
        {QStringLiteral("manufacturing_date"), QJsonValue::Null},
        {QStringLiteral("nominal_casting_width_max"), QJsonValue::Null},
        {QStringLiteral("dimensions_height"), QJsonValue::Null},
        {QStringLiteral("dimensions_width"), QJsonValue::Null},
        {QStringLiteral("dimensions_depth"), QJsonValue::Null},
        {QStringLiteral("coating"), QJsonValue::Null},
        {QStringLiteral("taper"), QJsonValue::Null},
        {QStringLiteral("project_dwg"), QJsonValue::Null},
        {QStringLiteral("customer_dwg"), QJsonValue::Null},
        {QStringLiteral("weight"), QJsonValue::Null},
        {QStringLiteral("remachining_allowance"), QJsonValue::Null},
        {QStringLiteral("has_sensor"), QJsonValue::Null},
        {QStringLiteral("spare_part_list_id"), QJsonValue::Null},
        {QStringLiteral("service_group_id"), QJsonValue::Null},
        {QStringLiteral("secret"), QJsonValue::Null},
        {QStringLiteral("status"), QJsonValue::Null},
    };
    const auto mould = JsonConverter::FromJson<Mould>(json);
    // Numbers, flags and dates have no null state here, so null leaves the member at its initial
    // value. The optional id becomes empty, and a text keeps the difference between null and
    // empty.
    EXPECT_EQ(mould.DimensionsHeight, 0);
    EXPECT_FALSE(mould.HasSensor);
    EXPECT_EQ(mould.ManufacturingDate, Lumivast::Common::System::DateTime());
    EXPECT_FALSE(mould.ServiceGroupId);
    EXPECT_TRUE(mould.Material.isNull());
    EXPECT_FALSE(mould.MatChargeNr.isNull());
    EXPECT_TRUE(mould.MatChargeNr.isEmpty());
    // Missing keys that may be missing keep their initial values: empty texts, not none.
    EXPECT_FALSE(mould.OstrelId.isNull());
    EXPECT_FALSE(mould.Name.isNull());

    const QJsonObject written = JsonConverter::ToJson(mould);
    // Such a null does not survive a round trip: dimensions_height was read as null and goes out
    // as 0. Texts and optional ids do go back as null.
    EXPECT_EQ(written.value(QStringLiteral("dimensions_height")), QJsonValue(0));
    EXPECT_EQ(written.value(QStringLiteral("has_sensor")), QJsonValue(false));
    // A missing key would give an undefined value, for which isNull is false, so this also proves
    // that the key is written.
    EXPECT_TRUE(written.value(QStringLiteral("material")).isNull());
    EXPECT_EQ(written.value(QStringLiteral("mat_charge_no")), QJsonValue(QStringLiteral("")));
    EXPECT_TRUE(written.value(QStringLiteral("service_group_id")).isNull());
}

TEST(RecordJsonTest, NewRecordsStartWithTheirInitialValues)
{
    // A new result sends empty texts, never null.
    const QJsonObject result = JsonConverter::ToJson(ChecklistResult{});
    for (const char* key : {"text", "language_code", "status"})
        EXPECT_EQ(result.value(QString::fromUtf8(key)), QJsonValue(QStringLiteral(""))) << key;
    // An id that was never set is written as the all-zero GUID without braces, not as null.
    EXPECT_EQ(result.value(QStringLiteral("Id")), QJsonValue(QStringLiteral("00000000-0000-0000-0000-000000000000")));
    EXPECT_TRUE(result.value(QStringLiteral("hardness_dropdown_result_id")).isNull());
    EXPECT_FALSE(result.contains(QStringLiteral("SyncStatus")));
    EXPECT_FALSE(result.contains(QStringLiteral("SyncError")));

    // The status of a new mould is none, its other texts empty.
    const Mould mould;
    EXPECT_TRUE(mould.Status.isNull());
    EXPECT_EQ(mould.Secret, QStringLiteral(""));
    EXPECT_FALSE(mould.Secret.isNull());
    EXPECT_TRUE(JsonConverter::ToJson(mould).value(QStringLiteral("status")).isNull());
    const LayerResult layer;
    EXPECT_FALSE(layer.ValueLeft0 || layer.DropdownRightId);
}

TEST(RecordJsonTest, WritingNullWhereTheServerRequiresAValueFails)
{
    Mould mould;
    mould.Name = QString();
    // A new mould, whose name is empty, is written without an error in the test above, so it is
    // the null name that causes this failure.
    EXPECT_THROW((void)JsonConverter::ToJson(mould), FormatException);
    Pressure pressure;
    pressure.Type = QString();
    EXPECT_THROW((void)JsonConverter::ToJson(pressure), FormatException);
}

TEST(RecordJsonTest, TheTextFormNamesTheRecordButNotItsData)
{
    Mould mould;
    mould.Id = QUuid(QStringLiteral("6f1c2a4e-0b7d-4c1e-9a3b-00000000002a"));
    mould.Version = 12;
    mould.SyncStatus = QStringLiteral("insert");
    mould.Secret = QStringLiteral("s3cr3t");
    mould.Name = QStringLiteral("Kokille");
    // Comparing the whole text proves that neither Secret nor Name appears in it, which matters
    // wherever the text form ends up in a log.
    EXPECT_EQ(mould.ToString(), QStringLiteral("Ostrel_ServiceApp.Core.Shared.Services.Sync.Models.Mould"
                                               "(Id=6f1c2a4e-0b7d-4c1e-9a3b-00000000002a, Version=12, SyncStatus=insert)"));
}

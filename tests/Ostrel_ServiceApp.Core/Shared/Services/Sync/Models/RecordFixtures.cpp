/*
 * Builds the sample data for tests that treat the record types alike. Fixture turns a type T into
 * a RecordFixture: a name, a list of JSON keys with sample values, and functions with T bound
 * inside, so that a test can loop over the fixtures without being a template itself.
 * AllRecordFixtures supplies the keys of each type, and the functions take their JSON from the
 * caller and keep no state between calls.
 */
#include "tests/Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/RecordFixtures.h"

#include "tests/support/AsyncTest.h"

namespace Ostrel_ServiceApp::Core::Tests {

namespace {

using Lumivast::Common::Serializing::Json::JsonConverter;
using namespace Shared::Services::Sync::Models;

// Makes the fixture for T from the base keys for the id and the type's own keys. T cannot be
// deduced from the arguments, so each call has to name it.
template <typename T>
RecordFixture Fixture(int id, std::vector<FixtureKey> own)
{
    RecordFixture fixture;
    // The fixed prefix plus the short type name gives the dotted full name, for example
    // "Ostrel_ServiceApp.Core.Shared.Services.Sync.Models.Mould".
    fixture.FullName = QStringLiteral("Ostrel_ServiceApp.Core.Shared.Services.Sync.Models.")
        + Lumivast::Common::System::ShortTypeName(typeid(T));
    // The base keys come first and the type's own keys follow in the order given: SparepartList
    // gets the base keys for 11 and then "name".
    fixture.Keys = BaseKeys(id);
    fixture.Keys.insert(fixture.Keys.end(), own.begin(), own.end());
    // The record is thrown away, so the only thing a caller can learn from Read is whether the
    // conversion throws.
    fixture.Read = [](const QJsonObject& json) { (void)JsonConverter::FromJson<T>(json); };
    // Goes from JSON to the record and back. A key that T does not map is therefore missing from
    // the result, or a wrongly mapped one changed, and a comparison with the input shows it.
    fixture.ReadWrite = [](const QJsonObject& json) { return JsonConverter::ToJson(JsonConverter::FromJson<T>(json)); };
    // Takes the same way as ReadWrite but with a database table in between, so it also shows what
    // the column mapping loses or changes.
    fixture.StoreAndLoad = [](const auto& connection, const QJsonObject& json) {
        // The table has to exist before the insert. WaitFor finishes each step before the next one
        // starts.
        Lumivast::Testing::WaitFor(connection->template CreateTableAsync<T>());
        auto record = std::make_shared<T>(JsonConverter::FromJson<T>(json));
        Lumivast::Testing::WaitFor(connection->InsertAsync(record));
        // Reads the whole table instead of asking for the id, so the connection should hold no
        // other rows of T when this is called.
        const auto rows = Lumivast::Testing::WaitFor(connection->template Table<T>().ToListAsync());
        // Protects rows.front() from an empty result and also catches rows left from an earlier
        // call: with two rows it would be unclear which one to compare.
        if (rows.size() != 1)
            throw std::runtime_error("expected one stored row");
        // Converts the loaded row and not the record that was inserted, which would hide a fault
        // in storing.
        return JsonConverter::ToJson(rows.front());
    };
    return fixture;
}

// Used for the keys. Sample values given as literals go through QJsonValue's own constructor,
// which reads them as UTF-8 too, so "Härte" keeps its umlaut.
QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The list has 19 types; Blob, which the entity definitions also contain, has no fixture here.
// Small Guid numbers repeat the ids passed to other fixtures: list_id of the ChecklistEntry is
// Guid(3) and the Checklist is made with 3. Numbers from 101 up belong to no fixture. A new key in
// a record needs its entry here, or the samples do not exercise it.
std::vector<RecordFixture> AllRecordFixtures()
{
    // Shortens one entry to key, value and rule. The value parameter is a QJsonValue, so texts,
    // numbers and booleans convert at the call. The rule letter is only stored in the FixtureKey
    // and has no effect in this code.
    const auto k = [](const char* key, QJsonValue value, char rule) { return FixtureKey{Text(key), std::move(value), rule}; };
    // The fractional numbers, such as 0.25, -2.75 and 4.125, are exact in binary, so they can be
    // compared without a tolerance after a round trip. The measurement "42,5" is a text with a
    // comma and must stay one.
    return {
        Fixture<ServiceGroup>(1, {k("name_translation_id", Guid(101), 'D')}),
        Fixture<Mould>(2, {k("ostrel_id", "F-4711", 'D'), k("customer_id", Guid(102), 'D'), k("name", "Kokille 4711", 'D'),
                           k("material", "CuCrZr", 'N'), k("mat_charge_no", "CH-88", 'N'), k("order", "A-2024-17", 'N'),
                           k("manufacturing_date", "2023-11-20T08:15:00.0000000Z", 'N'),
                           k("nominal_casting_width_min", 800, 'D'), k("nominal_casting_width_max", 1600, 'N'),
                           k("dimensions_height", 900, 'N'), k("dimensions_width", 1750, 'N'),
                           k("dimensions_depth", 120, 'N'), k("coating", "Ni", 'N'), k("taper", "1.1 %", 'N'),
                           k("project_dwg", "P-1", 'N'), k("customer_dwg", "C-1", 'N'), k("weight", 2450, 'N'),
                           k("remachining_allowance", 3, 'N'), k("has_sensor", true, 'N'),
                           k("spare_part_list_id", Guid(103), 'N'), k("service_group_id", Guid(104), 'N'),
                           k("secret", "s3cr3t", 'N'), k("status", "active", 'N')}),
        Fixture<Checklist>(3, {k("name_translation_id", Guid(105), 'D'), k("service_group_id", Guid(104), 'D')}),
        Fixture<ChecklistEntry>(4, {k("name_translation_id", Guid(106), 'D'), k("type", "hardness", 'D'),
                                    k("text_translation_id", Guid(107), 'D'), k("order", 3, 'D'),
                                    k("list_id", Guid(3), 'D'), k("amount_measurement", 5, 'N'),
                                    k("blob_id", Guid(108), 'N'), k("placeholder_translation_id", Guid(109), 'N'),
                                    k("switch_label_translation_id", Guid(110), 'N'),
                                    k("dropdown_label_translation_id", Guid(111), 'O')}),
        Fixture<ChecklistResult>(5, {k("delivery_control_check_entry_id", Guid(4), 'D'), k("product_id", Guid(2), 'D'),
                                     k("switch_result", true, 'D'), k("text", "Riss an der Kante", 'O'),
                                     k("language_code", "de-DE", 'D'), k("status", "finished", 'N'),
                                     k("hardness_dropdown_result_id", Guid(16), 'O')}),
        Fixture<ChecklistResultBlob>(6, {k("blob_id", Guid(112), 'D'), k("delivery_control_check_result_id", Guid(5), 'D')}),
        Fixture<Translations>(7, {k("translation_field", Guid(9), 'D'), k("language_code", "de-DE", 'D'),
                                  k("translation", "Härte", 'D')}),
        Fixture<TranslationField>(9, {k("field_name", "entry.hardness", 'D')}),
        Fixture<Sparepart>(10, {k("spare_part_list_id", Guid(11), 'D'), k("sequential_number", 1, 'D'),
                                k("material_number", 4711, 'N'), k("description", "Dichtung", 'N'),
                                k("dimension", "20x2", 'N'), k("din", "DIN 3771", 'N'), k("material", "FKM", 'N'),
                                k("drawing", "Z-9", 'N'), k("part_number", 12, 'N'), k("part", 2, 'N'),
                                k("manufacturer", "Acme", 'N')}),
        Fixture<SparepartList>(11, {k("name", "Standard", 'D')}),
        Fixture<SparepartResult>(12, {k("amount_fs", 2, 'O'), k("amount_ls", 1, 'O'),
                                      k("deliver_control_check_result_id", Guid(5), 'D'), k("spare_part_id", Guid(10), 'D')}),
        Fixture<ErosionLabel>(13, {k("entry_id", Guid(4), 'R'), k("label_translation_id", Guid(113), 'R')}),
        Fixture<ErosionResult>(14, {k("deliver_control_check_result_id", Guid(5), 'R'), k("erosion_label_id", Guid(13), 'R'),
                                    k("done", true, 'R')}),
        Fixture<Measurement>(15, {k("deliver_control_check_result_id", Guid(5), 'D'), k("value", "42,5", 'O'),
                                  k("position", 2, 'D')}),
        Fixture<HardnessDropdownValue>(16, {k("label_translation_id", Guid(114), 'D'),
                                            k("deliver_control_checklist_entry_id", Guid(4), 'D'), k("site", 1, 'D')}),
        Fixture<LayerEntry>(17, {k("deliver_control_check_entry_id", Guid(4), 'D'),
                                 k("labels_input_left_0_translation_id", Guid(120), 'D'),
                                 k("labels_input_left_1_translation_id", Guid(121), 'D'),
                                 k("labels_input_left_2_translation_id", Guid(122), 'D'),
                                 k("labels_input_right_0_translation_id", Guid(123), 'D'),
                                 k("labels_input_right_1_translation_id", Guid(124), 'D'),
                                 k("labels_input_right_2_translation_id", Guid(125), 'D'),
                                 k("labels_dropdown_left_translation_id", Guid(126), 'D'),
                                 k("labels_dropdown_right_translation_id", Guid(127), 'D')}),
        Fixture<LayerResult>(18, {k("deliver_control_check_result_id", Guid(5), 'D'), k("field_left_0_value", 0.25, 'O'),
                                  k("field_left_1_value", 1.5, 'O'), k("field_left_2_value", -2.75, 'O'),
                                  k("field_right_0_value", 3.0, 'O'), k("field_right_1_value", 4.125, 'O'),
                                  k("field_right_2_value", 5.5, 'O'), k("dropdown_left_id", Guid(19), 'O'),
                                  k("dropdown_right_id", Guid(20), 'O')}),
        Fixture<LayerDropdownValue>(19, {k("deliver_control_check_layer_id", Guid(17), 'D'),
                                         k("label_translation_id", Guid(128), 'D'), k("has_right_site", true, 'D'),
                                         k("site", 2, 'D')}),
        Fixture<Pressure>(21, {k("deliver_control_check_result_id", Guid(5), 'D'), k("type", "water", 'D'),
                               k("pressure", 6.5, 'O'), k("time", 30, 'O'), k("temperature", 21, 'O'),
                               k("pressure_drop", true, 'D'), k("pressure_leak", false, 'D')}),
    };
}

} // namespace Ostrel_ServiceApp::Core::Tests

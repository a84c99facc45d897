#include "Lumivast.Common/Serializing/Json/JsonConverter.h"

#include "JsonTestRecords.h"

#include "Lumivast.Common/Collection/OrderedMap.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

using namespace JsonTestRecords;
using Lumivast::Common::Collection::OrderedMap;
using Lumivast::Common::Serializing::Json::JsonConverter;
using Lumivast::Common::Serializing::Json::JsonPresence;
using Lumivast::Common::Serializing::Json::JsonWriteOptions;
using Lumivast::Common::System::DateTimeKind;
using Lumivast::Common::System::FormatException;
using Lumivast::Common::System::InvalidOperationException;

// Readable failure output for texts.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

QJsonObject Object(const char* json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.object();
}

// The keys a server object of Mould must hold, with one value each.
QJsonObject MinimalMould()
{
    return Object(R"({"Id": "6f1c2a8e-0b4d-4c61-9a3e-5d2b7c9e1f00", "version": 1, "deleted_at": null})");
}

QJsonObject With(QJsonObject object, const char* extra)
{
    const QJsonObject more = Object(extra);
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

Mould FullMould()
{
    Mould mould;
    mould.Id = QUuid::fromString(QStringLiteral("{6F1C2A8E-0B4D-4C61-9A3E-5D2B7C9E1F00}"));
    mould.Version = 9007199254740993; // 2^53 + 1: not a double
    mould.CreatedAt = DateTime(2024, 5, 1, 10, 0, 0, 0, DateTimeKind::Utc);
    mould.UpdatedAt = DateTime(2024, 5, 2, 8, 30, 15, 250, DateTimeKind::Utc).AddTicks(1);
    mould.DeletedAt = std::nullopt;
    mould.SyncStatus = QStringLiteral("update");
    mould.SyncError = QStringLiteral("never sent");
    mould.Name = QStringLiteral("Kokille \"7\" \u00e4\u20ac");
    mould.Material = QString();
    mould.MatChargeNr = QStringLiteral("MC-1");
    mould.Secret = QStringLiteral("");
    mould.ServiceGroupId = QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-00000000000a"));
    mould.Kind = EntryKind::PressureTest;
    mould.Size = std::numeric_limits<std::int64_t>::min();
    mould.Weight = -42;
    mould.Temperature = 21.5;
    mould.Pressure = 0.1f;
    mould.HasSensor = true;
    mould.Photo = QByteArray("\x00\x01\xfe\xff", 4);
    mould.Tags = {QStringLiteral("a"), QStringLiteral(""), QString()};
    mould.Parts = {Part{QStringLiteral("seal"), 2}, Part{QStringLiteral("bolt"), std::nullopt}};
    mould.MainPart = std::make_shared<Part>(Part{QStringLiteral("plate"), 1});
    mould.Spare = Part{QStringLiteral("spare"), 0};
    mould.Duration = TimeSpan(1, 2, 3, 4, 5);
    mould.Extra = Object(R"({"nested": [1, "two", null]})");
    return mould;
}

void ExpectSameMould(const Mould& actual, const Mould& expected)
{
    EXPECT_EQ(actual.Id, expected.Id);
    EXPECT_EQ(actual.Version, expected.Version);
    EXPECT_EQ(actual.CreatedAt.Ticks(), expected.CreatedAt.Ticks());
    EXPECT_EQ(actual.CreatedAt.Kind(), expected.CreatedAt.Kind());
    EXPECT_EQ(actual.UpdatedAt.Ticks(), expected.UpdatedAt.Ticks());
    EXPECT_EQ(actual.DeletedAt, expected.DeletedAt);
    EXPECT_EQ(actual.Name, expected.Name);
    EXPECT_EQ(actual.Material.isNull(), expected.Material.isNull());
    EXPECT_EQ(actual.Material, expected.Material);
    EXPECT_EQ(actual.MatChargeNr, expected.MatChargeNr);
    EXPECT_EQ(actual.Secret.isNull(), expected.Secret.isNull());
    EXPECT_EQ(actual.ServiceGroupId, expected.ServiceGroupId);
    EXPECT_EQ(actual.Kind, expected.Kind);
    EXPECT_EQ(actual.Size, expected.Size);
    EXPECT_EQ(actual.Weight, expected.Weight);
    EXPECT_EQ(actual.Temperature, expected.Temperature);
    EXPECT_EQ(actual.Pressure, expected.Pressure);
    EXPECT_EQ(actual.HasSensor, expected.HasSensor);
    EXPECT_EQ(actual.Photo, expected.Photo);
    EXPECT_EQ(actual.Tags, expected.Tags);
    ASSERT_EQ(actual.Tags.size(), expected.Tags.size());
    for (qsizetype i = 0; i < actual.Tags.size(); ++i)
        EXPECT_EQ(actual.Tags[i].isNull(), expected.Tags[i].isNull()) << i;
    ASSERT_EQ(actual.Parts.size(), expected.Parts.size());
    for (std::size_t i = 0; i < actual.Parts.size(); ++i) {
        EXPECT_EQ(actual.Parts[i].Name, expected.Parts[i].Name);
        EXPECT_EQ(actual.Parts[i].Amount, expected.Parts[i].Amount);
    }
    ASSERT_EQ(actual.MainPart == nullptr, expected.MainPart == nullptr);
    if (actual.MainPart) {
        EXPECT_EQ(actual.MainPart->Name, expected.MainPart->Name);
        EXPECT_EQ(actual.MainPart->Amount, expected.MainPart->Amount);
    }
    EXPECT_EQ(actual.Spare.Name, expected.Spare.Name);
    EXPECT_EQ(actual.Spare.Amount, expected.Spare.Amount);
    EXPECT_EQ(actual.Duration, expected.Duration);
    EXPECT_EQ(actual.Extra, expected.Extra);
}

TEST(JsonConverter, WritesTheWireFormOfARecord)
{
    const QJsonObject json = JsonConverter::ToJson(FullMould());

    EXPECT_EQ(json.value(QStringLiteral("Id")), QStringLiteral("6f1c2a8e-0b4d-4c61-9a3e-5d2b7c9e1f00"));
    EXPECT_EQ(json.value(QStringLiteral("version")).toInteger(), 9007199254740993);
    EXPECT_EQ(json.value(QStringLiteral("created_at")), QStringLiteral("2024-05-01T10:00:00.0000000Z"));
    EXPECT_EQ(json.value(QStringLiteral("updated_at")), QStringLiteral("2024-05-02T08:30:15.2500001Z"));
    EXPECT_TRUE(json.value(QStringLiteral("deleted_at")).isNull());
    EXPECT_FALSE(json.contains(QStringLiteral("sync_status")));
    EXPECT_FALSE(json.contains(QStringLiteral("sync_error")));
    EXPECT_TRUE(json.value(QStringLiteral("material")).isNull());
    EXPECT_EQ(json.value(QStringLiteral("mat_charge_no")), QStringLiteral("MC-1"));
    EXPECT_EQ(json.value(QStringLiteral("secret")), QStringLiteral(""));
    EXPECT_EQ(json.value(QStringLiteral("service_group_id")), QStringLiteral("00000000-0000-0000-0000-00000000000a"));
    EXPECT_EQ(json.value(QStringLiteral("kind")), QStringLiteral("pressure_test"));
    EXPECT_EQ(json.value(QStringLiteral("size")).toInteger(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(json.value(QStringLiteral("temperature")), 21.5);
    EXPECT_EQ(json.value(QStringLiteral("pressure")), 0.1);
    EXPECT_EQ(json.value(QStringLiteral("sensor")), true);
    EXPECT_EQ(json.value(QStringLiteral("photo")), QStringLiteral("AAH+/w=="));
    EXPECT_EQ(json.value(QStringLiteral("tags")), Object(R"({"t": ["a", "", null]})").value(QStringLiteral("t")));
    EXPECT_EQ(json.value(QStringLiteral("parts")),
              Object(R"({"p": [{"name": "seal", "amount": 2}, {"name": "bolt", "amount": null}]})").value(QStringLiteral("p")));
    EXPECT_EQ(json.value(QStringLiteral("main_part")), Object(R"({"name": "plate", "amount": 1})"));
    EXPECT_EQ(json.value(QStringLiteral("duration")), QStringLiteral("1.02:03:04.0050000"));
    EXPECT_EQ(json.value(QStringLiteral("extra")), Object(R"({"nested": [1, "two", null]})"));
    EXPECT_EQ(json.size(), 23);
}

TEST(JsonConverter, RoundTripsARecordThroughObjectAndText)
{
    const Mould original = FullMould();

    ExpectSameMould(JsonConverter::FromJson<Mould>(JsonConverter::ToJson(original)), original);

    const QByteArray text = JsonConverter::Serialize(original);
    ExpectSameMould(JsonConverter::Deserialize<Mould>(text), original);
    // The text writer and the object writer agree.
    EXPECT_EQ(QJsonDocument::fromJson(text).object(), JsonConverter::ToJson(original));

    const auto shared = JsonConverter::Deserialize<std::shared_ptr<Mould>>(text);
    ASSERT_NE(shared, nullptr);
    ExpectSameMould(*shared, original);
    EXPECT_EQ(shared->SyncStatus, QStringLiteral("ok")); // set by the base's AfterRead
}

TEST(JsonConverter, SerializeWritesCompactTextInDeclarationOrder)
{
    Part part{QStringLiteral("a\"b\\c\n\u0001\u00fc"), 3};
    EXPECT_EQ(JsonConverter::Serialize(part), QByteArray("{\"name\":\"a\\\"b\\\\c\\n\\u0001\xc3\xbc\",\"amount\":3}"));

    const QByteArray text = JsonConverter::Serialize(FullMould());
    EXPECT_TRUE(text.startsWith("{\"Id\":\"6f1c2a8e-0b4d-4c61-9a3e-5d2b7c9e1f00\",\"version\":9007199254740993,"
                                "\"created_at\":\"2024-05-01T10:00:00.0000000Z\",\"updated_at\":"))
        << text.constData();
    EXPECT_LT(text.indexOf("\"deleted_at\""), text.indexOf("\"name\""));
    EXPECT_LT(text.indexOf("\"name\""), text.indexOf("\"extra\""));
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_FALSE(text.contains(": "));

    OrderedMap<QString, QString> facts;
    facts.Add(QStringLiteral("os"), QStringLiteral("Linux"));
    facts.Add(QStringLiteral("device"), QStringLiteral("Tablet"));
    facts.Add(QStringLiteral("memory"), QString());
    EXPECT_EQ(JsonConverter::Serialize(facts), QByteArray(R"({"os":"Linux","device":"Tablet","memory":null})"));
    EXPECT_EQ(JsonConverter::Serialize(facts, JsonWriteOptions{.OmitNullMembers = true}),
              QByteArray(R"({"os":"Linux","device":"Tablet"})"));
}

TEST(JsonConverter, TellsNullFromEmptyFromMissing)
{
    struct Case
    {
        const char* name;
        const char* json;
        bool materialIsNull;
        const char* material;
        std::optional<int> sparAmount;
    };
    // Before reading, Material is "kept" and Spare.Amount is 7.
    const Case cases[] = {
        {"null", R"({"material": null, "spare": {"amount": null}})", true, "", std::nullopt},
        {"empty", R"({"material": "", "spare": {"amount": 0}})", false, "", 0},
        {"missing", R"({"spare": {}})", false, "kept", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mould mould;
        mould.Material = QStringLiteral("kept");
        mould.Spare.Amount = 7;
        mould.Weight = 5;
        JsonConverter::FromJson(With(With(MinimalMould(), R"({"weight": null})"), c.json), mould);
        EXPECT_EQ(mould.Material.isNull(), c.materialIsNull);
        EXPECT_EQ(mould.Material, QString::fromUtf8(c.material));
        EXPECT_EQ(mould.Spare.Amount, c.sparAmount);
        EXPECT_EQ(mould.Weight, 5) << "null into a plain number leaves it";

        // And back: null stays null, "" stays "".
        const QJsonObject written = JsonConverter::ToJson(mould);
        EXPECT_EQ(written.value(QStringLiteral("material")).isNull(), c.materialIsNull);
        if (!c.materialIsNull) {
            EXPECT_EQ(written.value(QStringLiteral("material")), QString::fromUtf8(c.material));
        }
    }
}

TEST(JsonConverter, ReportsWhichKeysWerePresent)
{
    JsonPresence presence;
    const auto mould = JsonConverter::FromJson<Mould>(
        With(MinimalMould(), R"({"material": "steel", "NAME": "upper-case key", "secret": null,
                                 "sync_status": "x", "unknown": 1})"),
        &presence);

    EXPECT_EQ(mould.Name, QStringLiteral("upper-case key"));
    EXPECT_EQ(presence.PresentKeys(), (QSet<QString>{QStringLiteral("Id"), QStringLiteral("version"),
                                                     QStringLiteral("deleted_at"), QStringLiteral("material"),
                                                     QStringLiteral("name"), QStringLiteral("secret")}));
    EXPECT_EQ(presence.NullKeys(), (QSet<QString>{QStringLiteral("deleted_at"), QStringLiteral("secret")}));
    EXPECT_TRUE(presence.IsNull(QStringLiteral("secret")));
    EXPECT_FALSE(presence.IsNull(QStringLiteral("material")));
    EXPECT_FALSE(presence.Contains(QStringLiteral("created_at")));
    EXPECT_TRUE(mould.SyncStatus == QStringLiteral("ok")) << "ignored members are not read";

    // One presence per row of an array.
    QJsonArray rows;
    rows.append(MinimalMould());
    rows.append(With(MinimalMould(), R"({"created_at": "2024-05-01T10:00:00Z"})"));
    std::vector<JsonPresence> presences;
    const auto moulds = JsonConverter::FromJsonArray<std::shared_ptr<Mould>>(rows, &presences);
    ASSERT_EQ(moulds.size(), 2u);
    ASSERT_EQ(presences.size(), 2u);
    EXPECT_FALSE(presences[0].Contains(QStringLiteral("created_at")));
    EXPECT_TRUE(presences[1].Contains(QStringLiteral("created_at")));
    EXPECT_EQ(moulds[1]->CreatedAt, DateTime(2024, 5, 1, 10, 0, 0, 0, DateTimeKind::Utc));
}

TEST(JsonConverter, PrefersTheExactKeyOverOneInOtherCase)
{
    const auto mould = JsonConverter::FromJson<Mould>(
        With(MinimalMould(), R"({"Name": "other case", "name": "exact", "ID": "ignored"})"));
    EXPECT_EQ(mould.Name, QStringLiteral("exact"));
    EXPECT_EQ(mould.Id, QUuid::fromString(QStringLiteral("6f1c2a8e-0b4d-4c61-9a3e-5d2b7c9e1f00")));

    const auto lower = JsonConverter::FromJson<Mould>(
        Object(R"({"id": "6f1c2a8e-0b4d-4c61-9a3e-5d2b7c9e1f00", "Version": 3, "Deleted_At": null})"));
    EXPECT_EQ(lower.Version, 3);
}

TEST(JsonConverter, EnforcesThePresenceRulesOnReading)
{
    struct Case
    {
        const char* name;
        const char* json;
        const char* message; // empty: the read succeeds
    };
    const Case cases[] = {
        {"all present", R"({"Id": "6f1c2a8e-0b4d-4c61-9a3e-5d2b7c9e1f00", "version": 1, "deleted_at": null})", ""},
        {"Always missing", R"({"version": 1, "deleted_at": null})",
         "Invalid JSON at '$.Id': the key is required but missing."},
        {"Always null", R"({"Id": "6f1c2a8e-0b4d-4c61-9a3e-5d2b7c9e1f00", "version": null, "deleted_at": null})",
         "Invalid JSON at '$.version': the key requires a value, found null."},
        {"AllowNull missing", R"({"Id": "6f1c2a8e-0b4d-4c61-9a3e-5d2b7c9e1f00", "version": 1})",
         "Invalid JSON at '$.deleted_at': the key is required but missing."},
        {"DisallowNull null",
         R"({"Id": "6f1c2a8e-0b4d-4c61-9a3e-5d2b7c9e1f00", "version": 1, "deleted_at": null, "name": null})",
         "Invalid JSON at '$.name': the key requires a value, found null."},
        {"nested row",
         R"({"data": [{"Id": "6f1c2a8e-0b4d-4c61-9a3e-5d2b7c9e1f00", "version": 1, "deleted_at": null},
                      {"Id": "6f1c2a8e-0b4d-4c61-9a3e-5d2b7c9e1f00", "deleted_at": null}]})",
         "Invalid JSON at '$.data[1].version': the key is required but missing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject json = Object(c.json);
        const auto read = [&] {
            if (json.contains(QStringLiteral("data")))
                (void)JsonConverter::FromJson<Page<Mould>>(json);
            else
                (void)JsonConverter::FromJson<Mould>(json);
        };
        if (*c.message == '\0') {
            EXPECT_NO_THROW(read());
            continue;
        }
        try {
            read();
            ADD_FAILURE() << "no error";
        } catch (const FormatException& error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(c.message));
        }
    }
}

TEST(JsonConverter, EnforcesThePresenceRulesOnWriting)
{
    Mould mould = FullMould();
    mould.DeletedAt.reset();      // AllowNull
    mould.Secret = QString();     // Default
    mould.MainPart = nullptr;     // Default

    const QJsonObject all = JsonConverter::ToJson(mould);
    EXPECT_TRUE(all.contains(QStringLiteral("secret")));
    EXPECT_TRUE(all.value(QStringLiteral("main_part")).isNull());

    const QJsonObject omitted = JsonConverter::ToJson(mould, JsonWriteOptions{.OmitNullMembers = true});
    EXPECT_FALSE(omitted.contains(QStringLiteral("secret")));
    EXPECT_FALSE(omitted.contains(QStringLiteral("main_part")));
    EXPECT_TRUE(omitted.contains(QStringLiteral("deleted_at"))) << "AllowNull keys are always written";
    EXPECT_TRUE(omitted.value(QStringLiteral("deleted_at")).isNull());
    // Array elements are never left out; null members of records inside arrays are.
    EXPECT_EQ(omitted.value(QStringLiteral("tags")).toArray().size(), 3);
    EXPECT_FALSE(omitted.value(QStringLiteral("parts")).toArray().at(1).toObject().contains(QStringLiteral("amount")));

    mould.Name = QString(); // DisallowNull
    try {
        (void)JsonConverter::Serialize(mould, JsonWriteOptions{.OmitNullMembers = true});
        ADD_FAILURE() << "no error";
    } catch (const FormatException& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Cannot write JSON at '$.name': the key requires a value, but it is null."));
    }
}

TEST(JsonConverter, NamesTheLocationOfABadValue)
{
    struct Case
    {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"size": "abc"})", "Invalid JSON at '$.size': expected an integer, found \"abc\"."},
        {R"({"size": 1.5})", "Invalid JSON at '$.size': expected an integer, found 1.5."},
        {R"({"size": 1e300})",
         "Invalid JSON at '$.size': expected an integer from -9223372036854775808 to 9223372036854775807, found 1e+300."},
        {R"({"weight": 3000000000})",
         "Invalid JSON at '$.weight': expected an integer from -2147483648 to 2147483647, found 3000000000."},
        {R"({"parts": [{"amount": 1}, {"amount": "x"}]})",
         "Invalid JSON at '$.parts[1].amount': expected an integer, found \"x\"."},
        {R"({"Id": "6f1c2a8e-0b4d-4c61-9a3e"})", "Invalid JSON at '$.Id': expected a UUID, found \"6f1c2a8e-0b4d-4c61-9a3e\"."},
        {R"({"created_at": "yesterday"})", "Invalid JSON at '$.created_at': expected a date-time, found \"yesterday\"."},
        {R"({"created_at": 1714557600})", "Invalid JSON at '$.created_at': expected a date-time, found 1714557600."},
        {R"({"kind": "pressure"})",
         "Invalid JSON at '$.kind': expected a name of JsonTestRecords.EntryKind, found \"pressure\"."},
        {R"({"kind": 1.5})", "Invalid JSON at '$.kind': expected an integer, found 1.5."},
        {R"({"sensor": "yes"})", "Invalid JSON at '$.sensor': expected a boolean, found \"yes\"."},
        {R"({"sensor": 2})", "Invalid JSON at '$.sensor': expected a boolean, found 2."},
        {R"({"tags": "a"})", "Invalid JSON at '$.tags': expected an array, found \"a\"."},
        {R"({"tags": ["a", true]})", "Invalid JSON at '$.tags[1]': expected a string, found true."},
        {R"({"parts": [null]})", "Invalid JSON at '$.parts[0]': expected an object, found null."},
        {R"({"main_part": 3})", "Invalid JSON at '$.main_part': expected an object, found 3."},
        {R"({"photo": "not base64!"})", "Invalid JSON at '$.photo': expected base64 text, found \"not base64!\"."},
        {R"({"duration": "1:2:3"})", "Invalid JSON at '$.duration': expected a time span, found \"1:2:3\"."},
        {R"({"duration": "00:60:00"})", "Invalid JSON at '$.duration': expected a time span, found \"00:60:00\"."},
        {R"({"extra": []})", "Invalid JSON at '$.extra': expected an object, found an array."},
        {R"({"name": {}})", "Invalid JSON at '$.name': expected a string, found an object."},
        {R"({"secret": "0123456789012345678901234567890123456789", "name": true})",
         "Invalid JSON at '$.name': expected a string, found true."},
        {R"({"kind": "0123456789012345678901234567890123456789"})",
         "Invalid JSON at '$.kind': expected a name of JsonTestRecords.EntryKind, found "
         "\"01234567890123456789012345678901...\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            (void)JsonConverter::FromJson<Mould>(With(MinimalMould(), c.json));
            ADD_FAILURE() << "no error";
        } catch (const FormatException& error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(c.message));
        }
    }

    // A type's own converter gets the location added to its message.
    try {
        (void)JsonConverter::FromJson<Token>(Object(R"({"expiry": "soon"})"));
        ADD_FAILURE() << "no error";
    } catch (const FormatException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Invalid JSON at '$.expiry': expected seconds"));
    }
    // A top-level value of the wrong kind.
    EXPECT_THROW((void)JsonConverter::Deserialize<Mould>("[1]"), FormatException);
    EXPECT_THROW((void)JsonConverter::FromJsonValue<std::vector<int>>(QJsonValue(1)), FormatException);
}

TEST(JsonConverter, ReadsTheFormsServersSend)
{
    struct Case
    {
        const char* name;
        const char* json;
        void (*check)(const Mould&);
    };
    const Case cases[] = {
        {"enum by number", R"({"kind": 2})", [](const Mould& m) { EXPECT_EQ(m.Kind, EntryKind::BoardThickness); }},
        {"enum by number text", R"({"kind": "1"})", [](const Mould& m) { EXPECT_EQ(m.Kind, EntryKind::PressureTest); }},
        {"enum by name", R"({"kind": "PressureTest"})", [](const Mould& m) { EXPECT_EQ(m.Kind, EntryKind::PressureTest); }},
        {"enum in capitals", R"({"kind": "CRC32_CHECK"})", [](const Mould& m) { EXPECT_EQ(m.Kind, EntryKind::CRC32Check); }},
        {"enum without enumerator", R"({"kind": 17})", [](const Mould& m) { EXPECT_EQ(int(m.Kind), 17); }},
        {"int64 as text", R"({"size": "-9007199254740993"})", [](const Mould& m) { EXPECT_EQ(m.Size, -9007199254740993); }},
        {"int64 extremes", R"({"size": 9223372036854775807, "version": -9223372036854775808})", [](const Mould& m) {
             EXPECT_EQ(m.Size, std::numeric_limits<std::int64_t>::max());
             EXPECT_EQ(m.Version, std::numeric_limits<std::int64_t>::min());
         }},
        {"integral double", R"({"weight": 12.0})", [](const Mould& m) { EXPECT_EQ(m.Weight, 12); }},
        {"flag as integer", R"({"sensor": 1})", [](const Mould& m) { EXPECT_TRUE(m.HasSensor); }},
        {"flag as text", R"({"sensor": "True"})", [](const Mould& m) { EXPECT_TRUE(m.HasSensor); }},
        {"text as number", R"({"name": 12.5, "secret": 7})", [](const Mould& m) {
             EXPECT_EQ(m.Name, QStringLiteral("12.5"));
             EXPECT_EQ(m.Secret, QStringLiteral("7"));
         }},
        {"microseconds with Z", R"({"created_at": "2024-05-01T10:00:00.000001Z"})", [](const Mould& m) {
             EXPECT_EQ(m.CreatedAt, DateTime(2024, 5, 1, 10, 0, 0, 0, DateTimeKind::Utc).AddTicks(10));
             EXPECT_EQ(m.CreatedAt.Kind(), DateTimeKind::Utc);
         }},
        {"space, no zone", R"({"created_at": "2024-05-01 10:00:00"})", [](const Mould& m) {
             EXPECT_EQ(m.CreatedAt, DateTime(2024, 5, 1, 10, 0, 0));
             EXPECT_EQ(m.CreatedAt.Kind(), DateTimeKind::Unspecified);
         }},
        {"offset", R"({"created_at": "2024-05-01T12:00:00+02:00"})", [](const Mould& m) {
             EXPECT_EQ(m.CreatedAt.ToUniversalTime(), DateTime(2024, 5, 1, 10, 0, 0, 0, DateTimeKind::Utc));
         }},
        {"deletion time", R"({"deleted_at": "2024-05-01T10:00:00Z"})", [](const Mould& m) {
             EXPECT_EQ(m.DeletedAt, DateTime(2024, 5, 1, 10, 0, 0, 0, DateTimeKind::Utc));
             EXPECT_EQ(m.SyncStatus, QStringLiteral("delete"));
         }},
        {"UUID forms", R"({"Id": "{6F1C2A8E-0B4D-4C61-9A3E-5D2B7C9E1F00}", "service_group_id": "6f1c2a8e0b4d4c619a3e5d2b7c9e1f00"})",
         [](const Mould& m) {
             EXPECT_EQ(m.Id, QUuid::fromString(QStringLiteral("6f1c2a8e-0b4d-4c61-9a3e-5d2b7c9e1f00")));
             EXPECT_EQ(m.ServiceGroupId, m.Id);
         }},
        {"time span as ticks", R"({"duration": 36000000000})", [](const Mould& m) { EXPECT_EQ(m.Duration, TimeSpan(1, 0, 0)); }},
        {"time span without days", R"({"duration": "-00:00:01.5"})",
         [](const Mould& m) { EXPECT_EQ(m.Duration, TimeSpan::FromMilliseconds(-1500)); }},
        {"number as text", R"({"temperature": "-3.25", "pressure": "NaN"})", [](const Mould& m) {
             EXPECT_EQ(m.Temperature, -3.25);
             EXPECT_TRUE(std::isnan(m.Pressure));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(JsonConverter::FromJson<Mould>(With(MinimalMould(), c.json)));
    }
}

TEST(JsonConverter, KeepsExtremeValuesExact)
{
    struct Numbers
    {
        std::int64_t Signed = 0;
        std::uint64_t Unsigned = 0;
        double Double = 0;
        float Float = 0;
        TimeSpan Span;
        DateTime Date;
    };
    const auto roundTrip = [](const Numbers& n) {
        QJsonObject json;
        json.insert(QStringLiteral("signed"), JsonConverter::ToJsonValue(n.Signed));
        json.insert(QStringLiteral("unsigned"), JsonConverter::ToJsonValue(n.Unsigned));
        json.insert(QStringLiteral("double"), JsonConverter::ToJsonValue(n.Double));
        json.insert(QStringLiteral("float"), JsonConverter::ToJsonValue(n.Float));
        json.insert(QStringLiteral("span"), JsonConverter::ToJsonValue(n.Span));
        json.insert(QStringLiteral("date"), JsonConverter::ToJsonValue(n.Date));
        // Through text, as on the wire.
        const QJsonObject read = JsonConverter::Deserialize<QJsonObject>(JsonConverter::Serialize(json));
        Numbers back;
        back.Signed = JsonConverter::FromJsonValue<std::int64_t>(read.value(QStringLiteral("signed")));
        back.Unsigned = JsonConverter::FromJsonValue<std::uint64_t>(read.value(QStringLiteral("unsigned")));
        back.Double = JsonConverter::FromJsonValue<double>(read.value(QStringLiteral("double")));
        back.Float = JsonConverter::FromJsonValue<float>(read.value(QStringLiteral("float")));
        back.Span = JsonConverter::FromJsonValue<TimeSpan>(read.value(QStringLiteral("span")));
        back.Date = JsonConverter::FromJsonValue<DateTime>(read.value(QStringLiteral("date")));
        return back;
    };
    const Numbers cases[] = {
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::uint64_t>::max(),
         std::numeric_limits<double>::max(), std::numeric_limits<float>::max(), TimeSpan::MaxValue,
         DateTime::MaxValue},
        {std::numeric_limits<std::int64_t>::min(), 0, -std::numeric_limits<double>::denorm_min(),
         std::numeric_limits<float>::lowest(), TimeSpan::MinValue, DateTime::MinValue},
        {9007199254740993, 9007199254740993, 0.1, 0.1f, TimeSpan(1), DateTime(1, DateTimeKind::Utc)},
        {-1, 1, std::numeric_limits<double>::infinity(), -std::numeric_limits<float>::infinity(),
         TimeSpan(-1), DateTime(2024, 2, 29, 23, 59, 59, 999, DateTimeKind::Local)},
    };
    for (const Numbers& n : cases) {
        SCOPED_TRACE(n.Signed);
        const Numbers back = roundTrip(n);
        EXPECT_EQ(back.Signed, n.Signed);
        EXPECT_EQ(back.Unsigned, n.Unsigned);
        EXPECT_EQ(back.Double, n.Double);
        EXPECT_EQ(back.Float, n.Float);
        EXPECT_EQ(back.Span, n.Span);
        EXPECT_EQ(back.Date.Ticks(), n.Date.Ticks());
        EXPECT_EQ(back.Date.Kind(), n.Date.Kind());
    }
    EXPECT_TRUE(std::isnan(JsonConverter::FromJsonValue<double>(JsonConverter::ToJsonValue(std::nan("")))));
    EXPECT_EQ(JsonConverter::ToJsonValue(TimeSpan::MinValue), QStringLiteral("-10675199.02:48:05.4775808"));
    EXPECT_EQ(JsonConverter::ToJsonValue(std::numeric_limits<std::uint64_t>::max()), QStringLiteral("18446744073709551615"));
    EXPECT_THROW((void)JsonConverter::FromJsonValue<std::uint32_t>(QJsonValue(-1)), FormatException);
    EXPECT_THROW((void)JsonConverter::FromJsonValue<std::uint64_t>(QJsonValue(QStringLiteral("-1"))), FormatException);
    EXPECT_THROW((void)JsonConverter::FromJsonValue<float>(QJsonValue(1e300)), FormatException);
    EXPECT_THROW((void)JsonConverter::FromJsonValue<TimeSpan>(QJsonValue(QStringLiteral("10675200.00:00:00"))),
                 FormatException);
}

TEST(JsonConverter, ReadsAndWritesTextAtTheByteLevel)
{
    EXPECT_EQ(JsonConverter::Deserialize<std::int64_t>("9007199254740993"), 9007199254740993);
    EXPECT_EQ(JsonConverter::Deserialize<QString>("\"x\""), QStringLiteral("x"));
    EXPECT_TRUE(JsonConverter::Deserialize<QString>("null").isNull());
    EXPECT_EQ(JsonConverter::Deserialize<std::vector<int>>(" [1, 2] "), (std::vector<int>{1, 2}));
    EXPECT_EQ(JsonConverter::Deserialize<Part>("\xEF\xBB\xBF{\"name\":\"bom\"}").Name, QStringLiteral("bom"));
    EXPECT_EQ(JsonConverter::Serialize(std::optional<int>()), QByteArray("null"));
    EXPECT_EQ(JsonConverter::Serialize(QStringList{QStringLiteral("\u00fc")}), QByteArray("[\"\xc3\xbc\"]"));
    EXPECT_EQ(JsonConverter::Serialize(std::vector<Part>{}), QByteArray("[]"));

    const char* malformed[] = {"", "   ", "{", "{\"a\":}", "1, 2", "[1] [2]", "{\"a\":1}x", "\xff"};
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)JsonConverter::Deserialize<QJsonValue>(QByteArray(text)), FormatException);
    }

    JsonPresence presence;
    Part part;
    part.Amount = 4;
    JsonConverter::Deserialize(QByteArray(R"({"name": "only the name"})"), part, &presence);
    EXPECT_EQ(part.Name, QStringLiteral("only the name"));
    EXPECT_EQ(part.Amount, 4);
    EXPECT_EQ(presence.PresentKeys(), QSet<QString>{QStringLiteral("name")});
}

// Qt's own parser drops a U+FEFF that opens a string and then files such a key outside the
// object's key order; the converter reads the character as it stands.
TEST(JsonConverter, KeepsAByteOrderMarkInsideTheText)
{
    const QString mark(QChar(0xFEFF));
    EXPECT_EQ(JsonConverter::Deserialize<QString>("\"\xEF\xBB\xBFx\""), mark + u'x');
    EXPECT_EQ(JsonConverter::Deserialize<QStringList>("[\"\xEF\xBB\xBF\", \"a\xEF\xBB\xBF\"]"),
              (QStringList{mark, QStringLiteral("a") + mark}));

    // A key that opens with the mark leaves the object's other members readable, and what is read
    // writes back to text that reads back to the same.
    const QByteArray text("{\"\xEF\xBB\xBF" "a\": \"1\", \"b\": \"2\", \"c\": \"3\", \"\xEF\xBB\xBF\\u0000d\": \"4\"}");
    const auto map = JsonConverter::Deserialize<OrderedMap<QString, QString>>(text);
    ASSERT_EQ(map.Size(), 4);
    EXPECT_EQ(map.Value(mark + u'a'), QStringLiteral("1"));
    EXPECT_EQ(map.Value(QStringLiteral("b")), QStringLiteral("2"));
    EXPECT_EQ(map.Value(mark + QChar(0) + u'd'), QStringLiteral("4"));
    const QByteArray written = JsonConverter::Serialize(map);
    EXPECT_EQ(JsonConverter::Serialize(JsonConverter::Deserialize<OrderedMap<QString, QString>>(written)), written);
    Part part = JsonConverter::Deserialize<Part>("{\"\xEF\xBB\xBF" "a\": 1, \"name\": \"pin\", \"amount\": 3}");
    EXPECT_EQ(part.Name, QStringLiteral("pin"));
    EXPECT_EQ(part.Amount, 3);

    // Errors name their offset in the text as it was given.
    const auto messageOf = [](const QByteArray& malformed) {
        try {
            (void)JsonConverter::Deserialize<QJsonValue>(malformed);
        } catch (const FormatException& e) {
            return e.Message();
        }
        return QStringLiteral("<no failure>");
    };
    EXPECT_EQ(messageOf("[\"\xEF\xBB\xBF\", \"\xEF\xBB\xBF\", x]"), messageOf("[\"abc\", \"abc\", x]"));
    EXPECT_EQ(messageOf("[1, \xEF\xBB\xBF]"), messageOf("[1, x]"));
}

TEST(JsonConverter, ReadsAPagedEnvelopeOfSharedRows)
{
    const auto page = JsonConverter::Deserialize<Page<Mould>>(R"({
        "data": [{"Id": "6f1c2a8e-0b4d-4c61-9a3e-5d2b7c9e1f00", "version": 4, "deleted_at": null, "name": "a"},
                 {"Id": "6f1c2a8e-0b4d-4c61-9a3e-5d2b7c9e1f01", "version": 5, "deleted_at": "2024-05-01T10:00:00Z"}],
        "from": null, "current_page": 2, "next_page_url": null, "max_version": 5, "total": 99})");
    ASSERT_EQ(page.Data.size(), 2u);
    EXPECT_EQ(page.Data[0]->Name, QStringLiteral("a"));
    EXPECT_EQ(page.Data[0]->SyncStatus, QStringLiteral("ok"));
    EXPECT_EQ(page.Data[1]->Version, 5);
    EXPECT_EQ(page.Data[1]->SyncStatus, QStringLiteral("delete"));
    EXPECT_EQ(page.From, std::nullopt);
    EXPECT_EQ(page.CurrentPage, 2);
    EXPECT_TRUE(page.NextPageUrl.isNull());
    EXPECT_EQ(page.MaxVersion, 5);

    // A pointer member gets a new object; one shared with others is left alone.
    auto shared = std::make_shared<Part>(Part{QStringLiteral("shared"), 1});
    Mould mould;
    mould.MainPart = shared;
    JsonConverter::FromJson(With(MinimalMould(), R"({"main_part": {"name": "new"}})"), mould);
    EXPECT_EQ(shared->Name, QStringLiteral("shared"));
    EXPECT_EQ(mould.MainPart->Name, QStringLiteral("new"));
    EXPECT_EQ(mould.MainPart->Amount, std::nullopt);
}

TEST(JsonConverter, UsesATypesOwnConverter)
{
    Token token{QStringLiteral("t"), ExpiresIn{3600}};
    EXPECT_EQ(JsonConverter::Serialize(token), QByteArray(R"({"access_token":"t","expiry":3600})"));
    token.Expiry.Seconds = -1; // written as null, so left out when nulls are omitted
    EXPECT_EQ(JsonConverter::Serialize(token, JsonWriteOptions{.OmitNullMembers = true}),
              QByteArray(R"({"access_token":"t"})"));
    // Read is called for null too.
    EXPECT_EQ(JsonConverter::FromJson<Token>(Object(R"({"expiry": null})")).Expiry.Seconds, -1);
    EXPECT_EQ(JsonConverter::FromJson<Token>(Object(R"({"expiry": 60})")).Expiry.Seconds, 60);
}

TEST(JsonConverter, NamesTheKeysOfARecord)
{
    EXPECT_EQ(JsonConverter::KeyOf<Mould>("MatChargeNr"), QStringLiteral("mat_charge_no"));
    EXPECT_EQ(JsonConverter::KeyOf<Mould>(&Mould::CreatedAt), QStringLiteral("created_at"));
    EXPECT_EQ(JsonConverter::KeyOf<Mould>(&Mould::HasSensor), QStringLiteral("sensor"));
    EXPECT_TRUE(JsonConverter::KeyOf<Mould>("SyncStatus").isNull());
    EXPECT_THROW((void)JsonConverter::KeyOf<Mould>("Nothing"), Lumivast::Common::System::ArgumentException);
    EXPECT_EQ(JsonConverter::Keys<Part>(), (QStringList{QStringLiteral("name"), QStringLiteral("amount")}));
    EXPECT_EQ(JsonConverter::Keys<Mould>().size(), 23);
    EXPECT_EQ(JsonConverter::Keys<Mould>().first(), QStringLiteral("Id"));

    EXPECT_THROW((void)JsonConverter::ToJson(Clashing{}), InvalidOperationException);
}

} // namespace

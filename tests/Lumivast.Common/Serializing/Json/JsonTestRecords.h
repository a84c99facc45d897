/*
 * Describes small structs to Boost.Describe, so that a JSON converter can walk their members by
 * name, and adjusts the mapping for some of them. The adjustments come last, as specialisations of
 * JsonTraits and JsonValueConverter in the converter's own namespace. Traits name a member by a
 * string, so a renamed member has to change in the struct, in its describe list and in the traits
 * together.
 */
#pragma once

// Records of the JSON converter's tests: a synchronised base record with presence rules and
// ignored members, a derived record with a member of every value kind, and a paged envelope.

#include "Lumivast.Common/Serializing/Json/JsonTraits.h"
#include "Lumivast.Common/Serializing/Json/JsonValueConverter.h"
#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <boost/describe.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace JsonTestRecords {

using Lumivast::Common::System::DateTime;
using Lumivast::Common::System::TimeSpan;

// The names differ in word shape: a single word, two words, and an acronym with digits running
// into a word in CRC32Check.
enum class EntryKind
{
    Normal,
    PressureTest,
    BoardThickness,
    CRC32Check,
};
BOOST_DESCRIBE_ENUM(EntryKind, Normal, PressureTest, BoardThickness, CRC32Check)

struct SyncedRecord
{
    // Being virtual, it lets a Mould be destroyed through a pointer to its base. It also stops
    // both records from being aggregates, so they are filled member by member.
    virtual ~SyncedRecord() = default;

    QUuid Id;
    std::int64_t Version = 0;
    DateTime CreatedAt;
    DateTime UpdatedAt;
    std::optional<DateTime> DeletedAt;
    // The traits below ignore this member; after a read, AfterRead sets it.
    QString SyncStatus;
    QString SyncError;
};
BOOST_DESCRIBE_STRUCT(SyncedRecord, (), (Id, Version, CreatedAt, UpdatedAt, DeletedAt, SyncStatus, SyncError))

struct Part
{
    QString Name;
    std::optional<int> Amount;
};
BOOST_DESCRIBE_STRUCT(Part, (), (Name, Amount))

struct Mould : SyncedRecord
{
    // An empty text that is not null, as in the next two members, whereas Secret starts as a null
    // QString.
    QString Name = QStringLiteral("");
    QString Material = QStringLiteral("");
    QString MatChargeNr = QStringLiteral("");
    QString Secret;
    std::optional<QUuid> ServiceGroupId;
    EntryKind Kind = EntryKind::Normal;
    std::int64_t Size = 0;
    int Weight = 0;
    std::optional<double> Temperature;
    float Pressure = 0;
    bool HasSensor = false;
    QByteArray Photo;
    QStringList Tags;
    std::vector<Part> Parts;
    // May be null, while Spare right below is held by value and so exists in every Mould.
    std::shared_ptr<Part> MainPart;
    Part Spare;
    TimeSpan Duration;
    QJsonObject Extra;
};
// The second argument names the base, which is how the inherited members are reached; they are not
// listed again.
BOOST_DESCRIBE_STRUCT(Mould, (SyncedRecord),
                      (Name, Material, MatChargeNr, Secret, ServiceGroupId, Kind, Size, Weight,
                       Temperature, Pressure, HasSensor, Photo, Tags, Parts, MainPart, Spare,
                       Duration, Extra))

//! The server's page envelope, a described class template.
template <typename T>
struct Page
{
    std::vector<std::shared_ptr<T>> Data;
    std::optional<int> From;
    int CurrentPage = 0;
    QString NextPageUrl;
    std::optional<std::int64_t> MaxVersion;

    // Stands inside the class because the describe macros used at namespace scope cannot name a
    // template. The last two lists, for protected and private members, are empty.
    BOOST_DESCRIBE_CLASS(Page, (), (Data, From, CurrentPage, NextPageUrl, MaxVersion), (), ())
};

//! A record whose traits give two members the same key: a mistake found on first use.
struct Clashing
{
    int First = 0;
    int Second = 0;
};
BOOST_DESCRIBE_STRUCT(Clashing, (), (First, Second))

//! Seconds from now on the wire, an instant in memory (a custom value form).
struct ExpiresIn
{
    // Any value below zero stands for "no value" and is written as null.
    std::int64_t Seconds = 0;
};

struct Token
{
    QString AccessToken;
    ExpiresIn Expiry;
};
BOOST_DESCRIBE_STRUCT(Token, (), (AccessToken, Expiry))

} // namespace JsonTestRecords

namespace Lumivast::Common::Serializing::Json {

// An explicit specialisation has to be declared before the first use that would instantiate the
// general template, hence its place in the same header as the records.
template <>
struct JsonTraits<JsonTestRecords::SyncedRecord>
{
    // CreatedAt and UpdatedAt have no entry, so nothing here changes their mapping. DeletedAt is
    // the one required member that may be null, since a null there says the row is not deleted.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "Id", .Required = JsonRequired::Always},
        {.Member = "Version", .Required = JsonRequired::Always},
        {.Member = "DeletedAt", .Required = JsonRequired::AllowNull},
        {.Member = "SyncStatus", .Ignore = true},
        {.Member = "SyncError", .Ignore = true},
    };

    //! Every row read gets its state from its deletion time, as the synchronisation needs.
    static void AfterRead(JsonTestRecords::SyncedRecord& record, const QJsonObject& json)
    {
        // Looks at the raw JSON and not at the record: a text under deleted_at gives "delete",
        // while null, a missing key or a value of another type gives "ok".
        record.SyncStatus = json.value(QStringLiteral("deleted_at")).isString()
                                ? QStringLiteral("delete")
                                : QStringLiteral("ok");
    }
};

template <>
struct JsonTraits<JsonTestRecords::Mould>
{
    // Two keys differ from what the snake-case rule would give: mat_charge_nr and has_sensor.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "MatChargeNr", .Key = "mat_charge_no"},
        {.Member = "Name", .Required = JsonRequired::DisallowNull},
        {.Member = "HasSensor", .Key = "sensor"},
    };
};

template <>
struct JsonTraits<JsonTestRecords::Clashing>
{
    // First has no entry and keeps its default key, "first", which is the one Second is given
    // here.
    static constexpr JsonMemberTraits Members[] = {{.Member = "Second", .Key = "first"}};
};

template <>
struct JsonValueConverter<JsonTestRecords::ExpiresIn>
{
    static QJsonValue Write(const JsonTestRecords::ExpiresIn& value)
    {
        // The cast picks the qint64 constructor; where std::int64_t is long, the call would be
        // ambiguous without it. Zero is still a number on the wire: 0 gives 0, -1 gives null.
        return value.Seconds < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(qint64(value.Seconds));
    }
    static void Read(const QJsonValue& json, JsonTestRecords::ExpiresIn& value)
    {
        // Mirrors Write, so null survives a round trip. The exact negative number does not: -5 is
        // written as null and comes back as -1.
        if (json.isNull()) {
            value.Seconds = -1;
            return;
        }
        // True for every JSON number, whole ones included. A quoted "60" is a string and ends in
        // the exception.
        if (!json.isDouble())
            throw System::FormatException(QStringLiteral("expected seconds"));
        value.Seconds = json.toInteger();
    }
};

} // namespace Lumivast::Common::Serializing::Json

#pragma once

// The record the fuzz targets decode: a synchronised record (so every read also runs the row-state
// converter) with a member of every value form the JSON converter reads.

#include "Lumivast.EntityModel.Synchronization/Models/Database/SyncEntity.h"

#include "Lumivast.Common/Collection/OrderedMap.h"
#include "Lumivast.Common/Serializing/Json/JsonTraits.h"
#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <boost/describe.hpp>

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Lumivast::Fuzzing {

BOOST_DEFINE_ENUM_CLASS(FuzzKind, PressureTest, Layer, Erosion)

struct FuzzPart
{
    QString Name;
    std::optional<double> Depth;
    std::vector<std::int16_t> Marks;
};
BOOST_DESCRIBE_STRUCT(FuzzPart, (), (Name, Depth, Marks))

struct FuzzRecord : public EntityModel::Synchronization::Models::Database::SyncEntity
{
    bool Active = false;
    std::int32_t Level = 0;
    std::uint64_t Counter = 0;
    float Ratio = 0;
    double Hardness = 0;
    QString Name;
    QByteArray Picture;
    std::optional<QUuid> Parent;
    std::optional<Common::System::DateTime> CheckedAt;
    Common::System::TimeSpan Duration;
    FuzzKind Kind = FuzzKind::PressureTest;
    std::shared_ptr<FuzzPart> Main;
    std::vector<FuzzPart> Parts;
    QList<std::int64_t> Versions;
    QStringList Tags;
    Common::Collection::OrderedMap<QString, QString> Labels;
    QJsonValue Extra;
};
BOOST_DESCRIBE_STRUCT(FuzzRecord, (EntityModel::Synchronization::Models::Database::SyncEntity),
                      (Active, Level, Counter, Ratio, Hardness, Name, Picture, Parent, CheckedAt, Duration, Kind,
                       Main, Parts, Versions, Tags, Labels, Extra))

} // namespace Lumivast::Fuzzing

//! One key that is not the snake case of its member, one required member and one ignored one, so
//! that every rule of the converter is reached.
template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Lumivast::Fuzzing::FuzzRecord>
{
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "Hardness", .Key = "hardnessHRC"},
        {.Member = "Level", .Required = JsonRequired::Always},
        {.Member = "Counter", .Ignore = true},
    };
};

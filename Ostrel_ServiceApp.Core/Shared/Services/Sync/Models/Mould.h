/*
 * Holds one mould as plain data and tells generic code how to walk it and how to map it to JSON.
 * The struct declares the fields, the Boost.Describe list makes them visible to compile-time
 * reflection, and the JsonTraits table gives each one its JSON key and null rule. A field that is
 * added, renamed or removed has to change in all three places. The id, version and timestamps come
 * from OstrelEntity and are not repeated here.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"
#include "Lumivast.Common/System/DateTime.h"

#include <boost/describe.hpp>

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! A casting mould as the product data of the server. OstrelId is the maker's mould number, CustomerId
//! the owner, ServiceGroupId and SparepartListId link their records; the rest is descriptive data stored
//! as received. Secret is server data kept as it came: it is never logged or shown, and the text form
//! of the record leaves it out.
struct Mould final : public OstrelEntity
{
    QString OstrelId = QStringLiteral("");
    // Default-constructed this is the null uuid, which isNull() reports; there is no separate
    // state for "no customer".
    QUuid CustomerId;
    QString Name = QStringLiteral("");
    QString Material = QStringLiteral("");
    QString MatChargeNr = QStringLiteral("");
    QString Order = QStringLiteral("");
    Lumivast::Common::System::DateTime ManufacturingDate;
    // Plain integers start at 0, so an unset measure cannot be told from a real 0. The struct does
    // not check that Min is at or below Max.
    std::int32_t NominalCastingWidthMin = 0;
    std::int32_t NominalCastingWidthMax = 0;
    std::int32_t DimensionsHeight = 0;
    std::int32_t DimensionsWidth = 0;
    std::int32_t DimensionsDepth = 0;
    QString Coating = QStringLiteral("");
    QString Taper = QStringLiteral("");
    QString ProjectDwg = QStringLiteral("");
    QString CustomerDwg = QStringLiteral("");
    std::int32_t Weight = 0;
    std::int32_t RemachiningAllowance = 0;
    bool HasSensor = false;
    // An empty optional means no linked record. It does not compare equal to an optional holding a
    // null uuid, so test has_value() first.
    std::optional<QUuid> SparepartListId;
    std::optional<QUuid> ServiceGroupId;
    // It stays out of the text form because that form names only Id, Version and SyncStatus, not
    // because of a mark on this field. Code that walks the described members does meet it.
    QString Secret = QStringLiteral("");
    // Starts as a null QString, unlike the other texts, which start empty but not null: isNull()
    // differs, while isEmpty() and == "" give the same answer.
    QString Status;
};
// Must stand in the namespace of the struct. A field left out here still compiles but is invisible
// to reflection.
BOOST_DESCRIBE_STRUCT(Mould, (OstrelEntity),
                      (OstrelId, CustomerId, Name, Material, MatChargeNr, Order, ManufacturingDate,
                       NominalCastingWidthMin, NominalCastingWidthMax, DimensionsHeight, DimensionsWidth, DimensionsDepth,
                       Coating, Taper, ProjectDwg, CustomerDwg, Weight, RemachiningAllowance, HasSensor, SparepartListId,
                       ServiceGroupId, Secret, Status))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::Mould>
{
    // Null is refused for ostrel_id, customer_id, name and nominal_casting_width_min and allowed
    // for the rest. Keys cannot be derived from the field names: MatChargeNr is "mat_charge_no".
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "OstrelId", .Key = "ostrel_id", .Required = JsonRequired::DisallowNull},
        {.Member = "CustomerId", .Key = "customer_id", .Required = JsonRequired::DisallowNull},
        {.Member = "Name", .Key = "name", .Required = JsonRequired::DisallowNull},
        {.Member = "Material", .Key = "material", .Required = JsonRequired::AllowNull},
        {.Member = "MatChargeNr", .Key = "mat_charge_no", .Required = JsonRequired::AllowNull},
        {.Member = "Order", .Key = "order", .Required = JsonRequired::AllowNull},
        {.Member = "ManufacturingDate", .Key = "manufacturing_date", .Required = JsonRequired::AllowNull},
        {.Member = "NominalCastingWidthMin", .Key = "nominal_casting_width_min", .Required = JsonRequired::DisallowNull},
        {.Member = "NominalCastingWidthMax", .Key = "nominal_casting_width_max", .Required = JsonRequired::AllowNull},
        {.Member = "DimensionsHeight", .Key = "dimensions_height", .Required = JsonRequired::AllowNull},
        {.Member = "DimensionsWidth", .Key = "dimensions_width", .Required = JsonRequired::AllowNull},
        {.Member = "DimensionsDepth", .Key = "dimensions_depth", .Required = JsonRequired::AllowNull},
        {.Member = "Coating", .Key = "coating", .Required = JsonRequired::AllowNull},
        {.Member = "Taper", .Key = "taper", .Required = JsonRequired::AllowNull},
        {.Member = "ProjectDwg", .Key = "project_dwg", .Required = JsonRequired::AllowNull},
        {.Member = "CustomerDwg", .Key = "customer_dwg", .Required = JsonRequired::AllowNull},
        {.Member = "Weight", .Key = "weight", .Required = JsonRequired::AllowNull},
        {.Member = "RemachiningAllowance", .Key = "remachining_allowance", .Required = JsonRequired::AllowNull},
        {.Member = "HasSensor", .Key = "has_sensor", .Required = JsonRequired::AllowNull},
        {.Member = "SparepartListId", .Key = "spare_part_list_id", .Required = JsonRequired::AllowNull},
        {.Member = "ServiceGroupId", .Key = "service_group_id", .Required = JsonRequired::AllowNull},
        {.Member = "Secret", .Key = "secret", .Required = JsonRequired::AllowNull},
        {.Member = "Status", .Key = "status", .Required = JsonRequired::AllowNull},
    };
};

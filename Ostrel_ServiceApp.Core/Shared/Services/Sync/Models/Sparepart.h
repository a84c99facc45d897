/*
 * Describes one line of a spare-part list and its JSON form. A line knows its list through
 * SparepartListId, while the list record holds no lines, so the parts of a list are found by
 * searching for that id.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! One line of the spare-part list SparepartListId, at position SequentialNumber.
struct Sparepart final : public OstrelEntity
{
    QUuid SparepartListId;
    // Gives the place within one list, so it identifies a line only together with SparepartListId.
    // The struct does not enforce that it is unique.
    std::int32_t SequentialNumber = 0;
    // An empty optional means no number, which stays distinct from 0.
    std::optional<std::int32_t> MaterialNumber;
    QString Description = QStringLiteral("");
    QString Dimension = QStringLiteral("");
    QString Din = QStringLiteral("");
    QString Material = QStringLiteral("");
    QString Drawing = QStringLiteral("");
    // PartNumber and Part are separate values of the same type, so the compiler will not notice if
    // they are swapped.
    std::optional<std::int32_t> PartNumber;
    std::optional<std::int32_t> Part;
    QString Manufacturer = QStringLiteral("");
};
BOOST_DESCRIBE_STRUCT(Sparepart, (OstrelEntity),
                      (SparepartListId, SequentialNumber, MaterialNumber, Description, Dimension, Din, Material, Drawing,
                       PartNumber, Part, Manufacturer))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::Sparepart>
{
    // Only the list id and the position refuse null; the descriptive fields and the optional
    // numbers accept it. SparepartListId is written "spare_part_list_id", the same key the mould
    // record uses.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "SparepartListId", .Key = "spare_part_list_id", .Required = JsonRequired::DisallowNull},
        {.Member = "SequentialNumber", .Key = "sequential_number", .Required = JsonRequired::DisallowNull},
        {.Member = "MaterialNumber", .Key = "material_number", .Required = JsonRequired::AllowNull},
        {.Member = "Description", .Key = "description", .Required = JsonRequired::AllowNull},
        {.Member = "Dimension", .Key = "dimension", .Required = JsonRequired::AllowNull},
        {.Member = "Din", .Key = "din", .Required = JsonRequired::AllowNull},
        {.Member = "Material", .Key = "material", .Required = JsonRequired::AllowNull},
        {.Member = "Drawing", .Key = "drawing", .Required = JsonRequired::AllowNull},
        {.Member = "PartNumber", .Key = "part_number", .Required = JsonRequired::AllowNull},
        {.Member = "Part", .Key = "part", .Required = JsonRequired::AllowNull},
        {.Member = "Manufacturer", .Key = "manufacturer", .Required = JsonRequired::AllowNull},
    };
};

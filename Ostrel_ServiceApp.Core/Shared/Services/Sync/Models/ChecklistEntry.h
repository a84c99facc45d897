/*
 * Defines the checklist entry record together with its reflection data and JSON mapping. Fields
 * that every entry has are plain values, while those that an entry may lack are std::optional, and
 * the JSON table follows the same split.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! One entry of the checklist ListId at position Order. Type is the entry-type code ("erosion",
//! "spare_parts", "hardness", "layer", "board_thickness", "pressure_test"; any other text is a normal entry);
//! the translation ids name translation fields, BlobId an image of the entry.
struct ChecklistEntry final : public OstrelEntity
{
    QUuid NameTranslationId;
    QString Type = QStringLiteral("");
    QUuid TextTranslationId;
    std::int32_t Order = 0;
    QUuid ListId;
    // An empty optional means that no amount was given, which stays distinct from an amount of 0.
    std::optional<std::int32_t> MeasurementAmount;
    // As optionals, these ids can be absent without using the null UUID as a marker.
    std::optional<QUuid> BlobId;
    std::optional<QUuid> PlaceholderTranslationId;
    std::optional<QUuid> SwitchLabelTranslationId;
    std::optional<QUuid> DropdownLabelTranslationId;
};
// Boost.Describe exposes only what is listed, so a field added to the struct stays invisible to
// reflection until it is named here too.
BOOST_DESCRIBE_STRUCT(ChecklistEntry, (OstrelEntity),
                      (NameTranslationId, Type, TextTranslationId, Order, ListId, MeasurementAmount, BlobId,
                       PlaceholderTranslationId, SwitchLabelTranslationId, DropdownLabelTranslationId))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::ChecklistEntry>
{
    // The five plain fields use DisallowNull. Four of the optionals use AllowNull, but
    // DropdownLabelTranslationId uses Default, a difference to keep when editing. The amount's key
    // reverses the word order: a MeasurementAmount of 3 belongs to "amount_measurement".
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "NameTranslationId", .Key = "name_translation_id", .Required = JsonRequired::DisallowNull},
        {.Member = "Type", .Key = "type", .Required = JsonRequired::DisallowNull},
        {.Member = "TextTranslationId", .Key = "text_translation_id", .Required = JsonRequired::DisallowNull},
        {.Member = "Order", .Key = "order", .Required = JsonRequired::DisallowNull},
        {.Member = "ListId", .Key = "list_id", .Required = JsonRequired::DisallowNull},
        {.Member = "MeasurementAmount", .Key = "amount_measurement", .Required = JsonRequired::AllowNull},
        {.Member = "BlobId", .Key = "blob_id", .Required = JsonRequired::AllowNull},
        {.Member = "PlaceholderTranslationId", .Key = "placeholder_translation_id", .Required = JsonRequired::AllowNull},
        {.Member = "SwitchLabelTranslationId", .Key = "switch_label_translation_id", .Required = JsonRequired::AllowNull},
        {.Member = "DropdownLabelTranslationId", .Key = "dropdown_label_translation_id", .Required = JsonRequired::Default},
    };
};

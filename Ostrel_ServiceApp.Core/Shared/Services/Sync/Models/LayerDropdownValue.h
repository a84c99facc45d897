/*
 * Defines a selectable value that belongs to a layer entry, not directly to a checklist entry,
 * with its reflection data and JSON mapping.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QUuid>

#include <cstdint>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! One choice of a layer list of the layer entry LayerEntryId.
struct LayerDropdownValue final : public OstrelEntity
{
    QUuid LayerEntryId;
    QUuid LabelTranslationId;
    // HasRightSite and Site are independent fields, and nothing in this struct keeps them
    // consistent with each other.
    bool HasRightSite = false;
    std::int32_t Site = 0;
};
BOOST_DESCRIBE_STRUCT(LayerDropdownValue, (OstrelEntity), (LayerEntryId, LabelTranslationId, HasRightSite, Site))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::LayerDropdownValue>
{
    // The key for LayerEntryId ends in "layer_id", without the word "entry", so it cannot be
    // derived from the field name.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "LayerEntryId", .Key = "deliver_control_check_layer_id", .Required = JsonRequired::DisallowNull},
        {.Member = "LabelTranslationId", .Key = "label_translation_id", .Required = JsonRequired::DisallowNull},
        {.Member = "HasRightSite", .Key = "has_right_site", .Required = JsonRequired::DisallowNull},
        {.Member = "Site", .Key = "site", .Required = JsonRequired::DisallowNull},
    };
};

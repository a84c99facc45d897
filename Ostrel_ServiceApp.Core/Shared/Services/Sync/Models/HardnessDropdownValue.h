/*
 * Defines a selectable hardness value as a translated label tied to a checklist entry, with its
 * reflection data and JSON mapping.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QUuid>

#include <cstdint>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! One choice of the hardness list of the entry ChecklistEntryId, with its site and a label.
struct HardnessDropdownValue final : public OstrelEntity
{
    QUuid LabelTranslationId;
    QUuid ChecklistEntryId;
    // An integer, not a flag as HasRightSite is in LayerDropdownValue; a new record starts at 0.
    std::int32_t Site = 0;
};
BOOST_DESCRIBE_STRUCT(HardnessDropdownValue, (OstrelEntity), (LabelTranslationId, ChecklistEntryId, Site))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::HardnessDropdownValue>
{
    // The entry key contains "checklist_entry", while LayerEntry spells its own "check_entry", so
    // the two cannot be copied from one another.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "LabelTranslationId", .Key = "label_translation_id", .Required = JsonRequired::DisallowNull},
        {.Member = "ChecklistEntryId", .Key = "deliver_control_checklist_entry_id", .Required = JsonRequired::DisallowNull},
        {.Member = "Site", .Key = "site", .Required = JsonRequired::DisallowNull},
    };
};

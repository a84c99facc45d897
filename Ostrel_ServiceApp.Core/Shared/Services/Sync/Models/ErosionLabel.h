/*
 * Defines the record that attaches a translated label to a checklist entry, with its reflection
 * data and JSON mapping.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QUuid>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! One erosion label of the entry ChecklistEntryId; its text is a translation field.
struct ErosionLabel final : public OstrelEntity
{
    QUuid ChecklistEntryId;
    QUuid LabelTranslationId;
};
BOOST_DESCRIBE_STRUCT(ErosionLabel, (OstrelEntity), (ChecklistEntryId, LabelTranslationId))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::ErosionLabel>
{
    // Both keys are marked Always, not DisallowNull as in Checklist. The entry key is the short
    // "entry_id", whereas HardnessDropdownValue and LayerEntry use longer keys for a field of the
    // same name.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "ChecklistEntryId", .Key = "entry_id", .Required = JsonRequired::Always},
        {.Member = "LabelTranslationId", .Key = "label_translation_id", .Required = JsonRequired::Always},
    };
};

/*
 * Defines the captions shown for a layer entry as one flat record of translation ids, with its
 * reflection data and JSON mapping. The link to the checklist entry is stored beside them, so the
 * captions can be found from that entry.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QUuid>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! The labels of a layer entry: three left and three right inputs and the left and right lists, all
//! translation fields.
struct LayerEntry final : public OstrelEntity
{
    QUuid ChecklistEntryId;
    // The suffixes 0 to 2 on each side recur in the ValueLeft and ValueRight fields of
    // LayerResult, so the numbering of both records should be kept in step.
    QUuid LabelInputLeft0TranslationId;
    QUuid LabelInputLeft1TranslationId;
    QUuid LabelInputLeft2TranslationId;
    QUuid LabelInputRight0TranslationId;
    QUuid LabelInputRight1TranslationId;
    QUuid LabelInputRight2TranslationId;
    QUuid LabelDropdownLeftTranslationId;
    QUuid LabelDropdownRightTranslationId;
};
// All nine fields have the same type, so the compiler cannot tell two of them apart if they are
// mixed up.
BOOST_DESCRIBE_STRUCT(LayerEntry, (OstrelEntity),
                      (ChecklistEntryId, LabelInputLeft0TranslationId, LabelInputLeft1TranslationId,
                       LabelInputLeft2TranslationId, LabelInputRight0TranslationId, LabelInputRight1TranslationId,
                       LabelInputRight2TranslationId, LabelDropdownLeftTranslationId, LabelDropdownRightTranslationId))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::LayerEntry>
{
    // Each row ties one field to its key, and a swapped left and right key would still compile
    // while exchanging the captions. The keys use the plural "labels" where the fields say Label:
    // LabelInputRight2TranslationId pairs with "labels_input_right_2_translation_id".
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "ChecklistEntryId", .Key = "deliver_control_check_entry_id", .Required = JsonRequired::DisallowNull},
        {.Member = "LabelInputLeft0TranslationId", .Key = "labels_input_left_0_translation_id", .Required = JsonRequired::DisallowNull},
        {.Member = "LabelInputLeft1TranslationId", .Key = "labels_input_left_1_translation_id", .Required = JsonRequired::DisallowNull},
        {.Member = "LabelInputLeft2TranslationId", .Key = "labels_input_left_2_translation_id", .Required = JsonRequired::DisallowNull},
        {.Member = "LabelInputRight0TranslationId", .Key = "labels_input_right_0_translation_id", .Required = JsonRequired::DisallowNull},
        {.Member = "LabelInputRight1TranslationId", .Key = "labels_input_right_1_translation_id", .Required = JsonRequired::DisallowNull},
        {.Member = "LabelInputRight2TranslationId", .Key = "labels_input_right_2_translation_id", .Required = JsonRequired::DisallowNull},
        {.Member = "LabelDropdownLeftTranslationId", .Key = "labels_dropdown_left_translation_id", .Required = JsonRequired::DisallowNull},
        {.Member = "LabelDropdownRightTranslationId", .Key = "labels_dropdown_right_translation_id", .Required = JsonRequired::DisallowNull},
    };
};

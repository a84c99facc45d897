/*
 * Defines the done flag of one erosion label within one checklist result, with its reflection data
 * and JSON mapping.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QUuid>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! Whether the erosion label ErosionLabelId is done in the result ChecklistResultId.
struct ErosionResult final : public OstrelEntity
{
    QUuid ChecklistResultId;
    QUuid ErosionLabelId;
    // The initialiser matters: a plain bool would otherwise be indeterminate in a
    // default-initialised record.
    bool IsDone = false;
};
BOOST_DESCRIBE_STRUCT(ErosionResult, (OstrelEntity), (ChecklistResultId, ErosionLabelId, IsDone))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::ErosionResult>
{
    // The result key begins with "deliver_", not "delivery_" as in ChecklistResultBlob. It must
    // stay as spelt to match the data.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "ChecklistResultId", .Key = "deliver_control_check_result_id", .Required = JsonRequired::Always},
        {.Member = "ErosionLabelId", .Key = "erosion_label_id", .Required = JsonRequired::Always},
        {.Member = "IsDone", .Key = "done", .Required = JsonRequired::Always},
    };
};

/*
 * Defines the values entered for a layer check as one flat record, with its reflection data and
 * JSON mapping. Only the link to the checklist result is a plain field; the other eight are
 * optional, so a partly filled record can be represented.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QUuid>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! The layer values of the result ChecklistResultId: three left and three right numbers, each
//! optional, and the chosen values of the left and right lists.
struct LayerResult final : public OstrelEntity
{
    QUuid ChecklistResultId;
    // An empty optional means no number was entered, which differs from an entered 0.0.
    std::optional<double> ValueLeft0;
    std::optional<double> ValueLeft1;
    std::optional<double> ValueLeft2;
    std::optional<double> ValueRight0;
    std::optional<double> ValueRight1;
    std::optional<double> ValueRight2;
    // Left and right choices are separate, so either can be empty while the other is set.
    std::optional<QUuid> DropdownLeftId;
    std::optional<QUuid> DropdownRightId;
};
BOOST_DESCRIBE_STRUCT(LayerResult, (OstrelEntity),
                      (ChecklistResultId, ValueLeft0, ValueLeft1, ValueLeft2, ValueRight0, ValueRight1, ValueRight2,
                       DropdownLeftId, DropdownRightId))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::LayerResult>
{
    // Number keys are built from side and index: a ValueLeft1 of 2.5 belongs to
    // "field_left_1_value". The eight optionals are marked Default, and only the result link is
    // DisallowNull.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "ChecklistResultId", .Key = "deliver_control_check_result_id", .Required = JsonRequired::DisallowNull},
        {.Member = "ValueLeft0", .Key = "field_left_0_value", .Required = JsonRequired::Default},
        {.Member = "ValueLeft1", .Key = "field_left_1_value", .Required = JsonRequired::Default},
        {.Member = "ValueLeft2", .Key = "field_left_2_value", .Required = JsonRequired::Default},
        {.Member = "ValueRight0", .Key = "field_right_0_value", .Required = JsonRequired::Default},
        {.Member = "ValueRight1", .Key = "field_right_1_value", .Required = JsonRequired::Default},
        {.Member = "ValueRight2", .Key = "field_right_2_value", .Required = JsonRequired::Default},
        {.Member = "DropdownLeftId", .Key = "dropdown_left_id", .Required = JsonRequired::Default},
        {.Member = "DropdownRightId", .Key = "dropdown_right_id", .Required = JsonRequired::Default},
    };
};

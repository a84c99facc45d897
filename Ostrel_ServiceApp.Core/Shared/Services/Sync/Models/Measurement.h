/*
 * Defines a single reading of a checklist result, with its reflection data and JSON mapping;
 * several readings are several records that share one result id.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QString>
#include <QUuid>

#include <cstdint>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! One measured value, kept as text, at Position of the result ChecklistResultId.
struct Measurement final : public OstrelEntity
{
    QUuid ChecklistResultId;
    QString Value = QStringLiteral("");
    // Starts at 0, and nothing in this struct stops two records of one result from having the same
    // position.
    std::int32_t Position = 0;
};
BOOST_DESCRIBE_STRUCT(Measurement, (OstrelEntity), (ChecklistResultId, Value, Position))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::Measurement>
{
    // Value is marked Default, unlike the link and the position, which are DisallowNull.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "ChecklistResultId", .Key = "deliver_control_check_result_id", .Required = JsonRequired::DisallowNull},
        {.Member = "Value", .Key = "value", .Required = JsonRequired::Default},
        {.Member = "Position", .Key = "position", .Required = JsonRequired::DisallowNull},
    };
};

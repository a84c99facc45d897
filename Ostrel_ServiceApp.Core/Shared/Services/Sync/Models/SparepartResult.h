/*
 * Ties a spare part to a checklist result and records two amounts for that pair, so it works as a
 * link record between the two.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QUuid>

#include <cstdint>
#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! The two amounts of the spare part SparepartId in the result ChecklistResultId.
struct SparepartResult final : public OstrelEntity
{
    // Each amount is optional on its own: an empty one means no entry, while 0 is an entered
    // amount.
    std::optional<std::int32_t> AmountFS;
    std::optional<std::int32_t> AmountLS;
    QUuid ChecklistResultId;
    QUuid SparepartId;
};
BOOST_DESCRIBE_STRUCT(SparepartResult, (OstrelEntity), (AmountFS, AmountLS, ChecklistResultId, SparepartId))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::SparepartResult>
{
    // The amounts use Default to suit their optional type, while both ids refuse null because the
    // record links nothing without them.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "AmountFS", .Key = "amount_fs", .Required = JsonRequired::Default},
        {.Member = "AmountLS", .Key = "amount_ls", .Required = JsonRequired::Default},
        {.Member = "ChecklistResultId", .Key = "deliver_control_check_result_id", .Required = JsonRequired::DisallowNull},
        {.Member = "SparepartId", .Key = "spare_part_id", .Required = JsonRequired::DisallowNull},
    };
};

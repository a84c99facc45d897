#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QString>
#include <QUuid>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! The result of the entry ChecklistEntryId for the mould MouldId. Status is the status code
//! ("finished", "skipped" or "none"). A new result carries empty texts, so it never sends null for them.
struct ChecklistResult final : public OstrelEntity
{
    QUuid ChecklistEntryId;
    QUuid MouldId;
    bool SwitchResult = false;
    QString Text = QStringLiteral("");
    QString LanguageCode = QStringLiteral("");
    QString Status = QStringLiteral("");
    std::optional<QUuid> HardnessDropdownResultId;
};
BOOST_DESCRIBE_STRUCT(ChecklistResult, (OstrelEntity),
                      (ChecklistEntryId, MouldId, SwitchResult, Text, LanguageCode, Status, HardnessDropdownResultId))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::ChecklistResult>
{
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "ChecklistEntryId", .Key = "delivery_control_check_entry_id", .Required = JsonRequired::DisallowNull},
        {.Member = "MouldId", .Key = "product_id", .Required = JsonRequired::DisallowNull},
        {.Member = "SwitchResult", .Key = "switch_result", .Required = JsonRequired::DisallowNull},
        {.Member = "Text", .Key = "text", .Required = JsonRequired::Default},
        {.Member = "LanguageCode", .Key = "language_code", .Required = JsonRequired::DisallowNull},
        {.Member = "Status", .Key = "status", .Required = JsonRequired::AllowNull},
        {.Member = "HardnessDropdownResultId", .Key = "hardness_dropdown_result_id", .Required = JsonRequired::Default},
    };
};

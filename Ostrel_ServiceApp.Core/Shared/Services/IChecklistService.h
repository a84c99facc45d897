#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Checklist.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistEntry.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ServiceGroup.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <memory>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The checklist data of the signed-in user's database for the checklist screens.
class IChecklistService
{
public:
    virtual ~IChecklistService() = default;

    [[nodiscard]] virtual QCoro::Task<std::vector<std::shared_ptr<Sync::Models::ChecklistEntry>>> GetChecklistEntriesForChecklistId(QUuid checkListId) = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<std::shared_ptr<Sync::Models::Checklist>>> GetChecklistForServiceGroupId(QUuid serviceGroupId) = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<std::shared_ptr<Sync::Models::ChecklistResult>>> GetChecklistResultsForMouldId(QUuid mouldId) = 0;
    //! The service group of the mould; none for a mould without one or without a visible row.
    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<Sync::Models::ServiceGroup>> GetServiceGroupForMouldId(QUuid mouldId) = 0;
    //! Inserts a new result (all-zero Id, which it replaces) or copies SwitchResult, Text, LanguageCode
    //! and Status onto the stored one; answers the Id.
    [[nodiscard]] virtual QCoro::Task<QUuid> CreateOrUpdateChecklistResult(std::shared_ptr<Sync::Models::ChecklistResult> checklistResult) = 0;
    //! The stored result of the record's entry and mould, the first in database order; only when
    //! there is none, inserts the record (its all-zero Id replaced by a new one). Lookup and insert
    //! are one transaction, so two callers that open one mould at once create one result per entry.
    //! Answers the stored record.
    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<Sync::Models::ChecklistResult>> CreateChecklistResultIfAbsent(
        std::shared_ptr<Sync::Models::ChecklistResult> checklistResult) = 0;
    //! The chosen hardness value of the result, or the all-zero GUID.
    [[nodiscard]] virtual QCoro::Task<QUuid> GetHardnessDropdownResultIdForChecklistResultId(QUuid checklistResultId) = 0;
    //! The translated dropdown label of the checklist entry with this id, or the empty text.
    [[nodiscard]] virtual QCoro::Task<QString> GetHardnessDropdownLabelForChecklistId(QUuid checklistId) = 0;
    //! Stores the chosen hardness value on the result; nothing when no result has the id.
    [[nodiscard]] virtual QCoro::Task<> UpdateHardnessDropdownId(QUuid checklistResultId, QUuid dropdownId) = 0;

protected:
    IChecklistService() = default;
    IChecklistService(const IChecklistService&) = delete;
    IChecklistService& operator=(const IChecklistService&) = delete;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

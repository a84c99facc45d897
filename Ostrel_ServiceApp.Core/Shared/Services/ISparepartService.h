/*
 * Declares the coroutine contract for spare parts: the lists come first, the id of a list leads to
 * its parts, and the amounts noted for a part are read and stored as results of a checklist
 * result.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Sparepart.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartList.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartResult.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <memory>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! Spare-part lists, spare parts and spare-part results.
class ISparepartService
{
public:
    virtual ~ISparepartService() = default;

    [[nodiscard]] virtual QCoro::Task<std::vector<std::shared_ptr<Sync::Models::SparepartList>>> GetSparepartLists() = 0;
    // Needs the id of a list, as found in the records from GetSparepartLists.
    [[nodiscard]] virtual QCoro::Task<std::vector<std::shared_ptr<Sync::Models::Sparepart>>> GetSparepartEntriesForSparepartListId(QUuid sparepartListId) = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<std::shared_ptr<Sync::Models::SparepartResult>>> GetSparepartResultEntriesForChecklistResultId(QUuid checklistResultId) = 0;
    // The record is shared with the caller, not copied, so it stays untouched until the task is
    // done.
    [[nodiscard]] virtual QCoro::Task<QUuid> CreateOrUpdateSparepartResult(std::shared_ptr<Sync::Models::SparepartResult> sparepartResult) = 0;

protected:
    ISparepartService() = default;
    ISparepartService(const ISparepartService&) = delete;
    ISparepartService& operator=(const ISparepartService&) = delete;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

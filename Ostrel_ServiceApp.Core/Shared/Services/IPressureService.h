/*
 * Declares the coroutine contract for storing a pressure record and reading it back by its
 * checklist result.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Pressure.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <memory>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The pressure test of a result.
class IPressureService
{
public:
    virtual ~IPressureService() = default;

    [[nodiscard]] virtual QCoro::Task<QUuid> CreateOrUpdatePressure(std::shared_ptr<Sync::Models::Pressure> pressure) = 0;
    // One pointer instead of a list: a caller works with at most one pressure record per checklist
    // result.
    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<Sync::Models::Pressure>> GetPressureEntryForChecklistResultId(QUuid checklistResultId) = 0;

protected:
    IPressureService() = default;
    IPressureService(const IPressureService&) = delete;
    IPressureService& operator=(const IPressureService&) = delete;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

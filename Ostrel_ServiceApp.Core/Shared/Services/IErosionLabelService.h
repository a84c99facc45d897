/*
 * Declares the coroutine contract for reading erosion labels by checklist entry and for reading
 * and storing erosion results by checklist result; a caller pairs the two through the
 * ErosionLabelId of the result.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ErosionLabel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ErosionResult.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <memory>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! Erosion labels of an entry and erosion results.
class IErosionLabelService
{
public:
    virtual ~IErosionLabelService() = default;

    [[nodiscard]] virtual QCoro::Task<std::vector<std::shared_ptr<Sync::Models::ErosionLabel>>> GetErosionLabelsForChecklistEntryId(QUuid checklistEntryId) = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<std::shared_ptr<Sync::Models::ErosionResult>>> GetErosionResultsForChecklistResultId(QUuid checklistResultId) = 0;
    // The shared pointer keeps the record alive while the task is suspended but does not copy it,
    // so the caller leaves it unchanged until the task has finished.
    [[nodiscard]] virtual QCoro::Task<QUuid> CreateOrUpdateErosionResult(std::shared_ptr<Sync::Models::ErosionResult> erosionResult) = 0;

protected:
    IErosionLabelService() = default;
    IErosionLabelService(const IErosionLabelService&) = delete;
    IErosionLabelService& operator=(const IErosionLabelService&) = delete;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

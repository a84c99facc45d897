/*
 * Declares the coroutine contract for storing measurements and reading them per checklist result,
 * together with the hardness choices that are looked up per checklist entry.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/HardnessDropdownValue.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Measurement.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <memory>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! Measurements of hardness and board-thickness entries and the hardness dropdown values.
class IMeasurementService
{
public:
    virtual ~IMeasurementService() = default;

    // The declaration promises no order for the vector; a caller that needs the sequence goes by
    // the Position of the records.
    [[nodiscard]] virtual QCoro::Task<std::vector<std::shared_ptr<Sync::Models::Measurement>>> GetMeasurementEntriesForChecklistResultId(QUuid checklistResultId) = 0;
    // Caller and task share the same object, so it must not be edited before the task completes.
    [[nodiscard]] virtual QCoro::Task<QUuid> CreateOrUpdateMeasurement(std::shared_ptr<Sync::Models::Measurement> measurement) = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<std::shared_ptr<Sync::Models::HardnessDropdownValue>>> GetHardnessDropdownValuesForChecklistEntryId(QUuid measurementEntryId) = 0;

protected:
    IMeasurementService() = default;
    IMeasurementService(const IMeasurementService&) = delete;
    IMeasurementService& operator=(const IMeasurementService&) = delete;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

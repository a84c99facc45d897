/*
 * Declares the coroutine contract for layer data: a checklist entry leads to its layer entry, the
 * id of that entry leads to the dropdown values, and a checklist result leads to the layer result,
 * which is stored through the same interface.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerDropdownValue.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerEntry.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerResult.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <memory>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! Layer entries, their dropdown values and layer results.
class ILayerService
{
public:
    virtual ~ILayerService() = default;

    [[nodiscard]] virtual QCoro::Task<QUuid> CreateOrUpdateLayerResult(std::shared_ptr<Sync::Models::LayerResult> layerResult) = 0;
    // Takes the id of the layer entry, not of the checklist entry, so
    // GetLayerEntryForChecklistEntryId has to be awaited first to obtain it.
    [[nodiscard]] virtual QCoro::Task<std::vector<std::shared_ptr<Sync::Models::LayerDropdownValue>>> GetLayerDropdownValuesForLayerEntryId(QUuid layerEntryId) = 0;
    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<Sync::Models::LayerEntry>> GetLayerEntryForChecklistEntryId(QUuid checklistEntryId) = 0;
    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<Sync::Models::LayerResult>> GetLayerResultForChecklistResultId(QUuid checklistResultId) = 0;

protected:
    ILayerService() = default;
    ILayerService(const ILayerService&) = delete;
    ILayerService& operator=(const ILayerService&) = delete;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

/*
 * Registers the application's record types with the synchronisation base class, pairing each with
 * a server path and a direction. The constructor only hands the HTTP client provider to the base;
 * the table itself is filled by SetupEntities. This unit sees just the declaration of the
 * AddEntity template, so each call links against an explicit instantiation in one of the sibling
 * AppEntityDefinition sources. A new entity therefore needs a call here and an instantiation
 * there, or the link fails.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/AppEntityDefinition.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Checklist.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistEntry.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResultBlob.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ErosionLabel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ErosionResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/HardnessDropdownValue.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerDropdownValue.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerEntry.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Measurement.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Mould.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Pressure.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ServiceGroup.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Sparepart.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartList.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/TranslationField.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Translations.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/Blob.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync {

using Lumivast::EntityModel::Synchronization::SynchronizationDirection;
using namespace Models;

AppEntityDefinition::AppEntityDefinition(std::shared_ptr<Lumivast::Common::Net::Http::HttpClientProvider> clientProvider)
    : BaseAppEntityDefinition(std::move(clientProvider))
{
}

void AppEntityDefinition::SetupEntities()
{
    // Twelve entities use Both and eight use Incoming.
    constexpr auto Both = SynchronizationDirection::Both;
    constexpr auto Incoming = SynchronizationDirection::Incoming;
    // Order matters, since the engine processes entities in this sequence. Blob, ServiceGroup and
    // Mould come ahead of the checklist records that hold their ids, and Checklist, ChecklistEntry
    // and ChecklistResult follow from owner to dependent.
    AddEntity<Lumivast::EntityModel::Synchronization::Models::Database::Blob::Blob>("api/blobs", Both);
    AddEntity<ServiceGroup>("api/service-group", Both);
    // The path does not follow the type name: moulds are exchanged as product data, and
    // ChecklistResult likewise stores MouldId under the key "product_id".
    AddEntity<Mould>("api/product-data", Both);
    AddEntity<Checklist>("api/delivery-control-checklist", Both);
    AddEntity<ChecklistEntry>("api/delivery-control-checklist-entry", Both);
    AddEntity<ChecklistResult>("api/delivery-control-checklist-result", Both);
    AddEntity<ChecklistResultBlob>("api/delivery-control-checklist-blob", Both);
    // Translations come after Checklist and ChecklistEntry, which already refer to them by id, so
    // not every reference points to an entity earlier in the list.
    AddEntity<Translations>("api/translation", Incoming);
    AddEntity<TranslationField>("api/translation-field", Incoming);
    AddEntity<Sparepart>("api/spare-parts", Incoming);
    AddEntity<SparepartList>("api/spare-part-list", Incoming);
    AddEntity<SparepartResult>("api/delivery-control-checklist-result-spare-part", Both);
    // Erosion, hardness and layer definitions are Incoming, while the results recorded against
    // them are Both.
    AddEntity<ErosionLabel>("api/delivery-control-checklist-erosion-label", Incoming);
    AddEntity<ErosionResult>("api/delivery-control-checklist-result-erosion", Both);
    AddEntity<Measurement>("api/delivery-control-checklist-result-measurement", Both);
    AddEntity<HardnessDropdownValue>("api/delivery-control-checklist-hardness-dropdown", Incoming);
    AddEntity<LayerEntry>("api/delivery-control-checklist-layer", Incoming);
    AddEntity<LayerResult>("api/delivery-control-checklist-result-layer", Both);
    AddEntity<LayerDropdownValue>("api/delivery-control-checklist-layer-dropdown", Incoming);
    AddEntity<Pressure>("api/delivery-control-checklist-result-pressure", Both);
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync

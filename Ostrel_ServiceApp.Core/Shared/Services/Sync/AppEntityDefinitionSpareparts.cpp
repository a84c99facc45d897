/*
 * Generates the AddEntity code for the three spare-part record types that SparepartService
 * queries.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/detail/AppEntityRegistration.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Sparepart.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartList.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartResult.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync {

using Lumivast::EntityModel::Synchronization::SynchronizationDirection;

// The order of these lines has no effect on synchronisation; that is set by the sequence of calls
// in SetupEntities.
template void AppEntityDefinition::AddEntity<Models::Sparepart>(const char*, SynchronizationDirection);
template void AppEntityDefinition::AddEntity<Models::SparepartList>(const char*, SynchronizationDirection);
template void AppEntityDefinition::AddEntity<Models::SparepartResult>(const char*, SynchronizationDirection);

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync

/*
 * Generates the AddEntity code for blobs, service groups and moulds, the first three entities that
 * SetupEntities registers.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/detail/AppEntityRegistration.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/Blob.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ServiceGroup.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Mould.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync {

using Lumivast::EntityModel::Synchronization::SynchronizationDirection;

// Blob is a record of the synchronisation library, not of this application, so it is named by its
// full path instead of through Models.
template void AppEntityDefinition::AddEntity<Lumivast::EntityModel::Synchronization::Models::Database::Blob::Blob>(const char*, SynchronizationDirection);
template void AppEntityDefinition::AddEntity<Models::ServiceGroup>(const char*, SynchronizationDirection);
template void AppEntityDefinition::AddEntity<Models::Mould>(const char*, SynchronizationDirection);

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync

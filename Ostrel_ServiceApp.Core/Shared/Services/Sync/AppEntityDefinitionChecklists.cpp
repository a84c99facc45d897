/*
 * Generates the AddEntity code for the four checklist record types, so that the calls in
 * SetupEntities find it at link time.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/detail/AppEntityRegistration.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Checklist.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistEntry.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResultBlob.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync {

using Lumivast::EntityModel::Synchronization::SynchronizationDirection;

// Explicit instantiation needs the template body and the complete model type visible here, hence
// the includes above. Each of these definitions may occur only once in the whole program.
template void AppEntityDefinition::AddEntity<Models::Checklist>(const char*, SynchronizationDirection);
template void AppEntityDefinition::AddEntity<Models::ChecklistEntry>(const char*, SynchronizationDirection);
template void AppEntityDefinition::AddEntity<Models::ChecklistResult>(const char*, SynchronizationDirection);
template void AppEntityDefinition::AddEntity<Models::ChecklistResultBlob>(const char*, SynchronizationDirection);

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync

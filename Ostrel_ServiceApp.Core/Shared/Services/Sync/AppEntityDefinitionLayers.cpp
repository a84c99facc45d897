/*
 * Generates the AddEntity code for the three layer record types and for Pressure, which
 * SetupEntities calls without seeing the template body.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/detail/AppEntityRegistration.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerEntry.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerDropdownValue.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Pressure.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync {

using Lumivast::EntityModel::Synchronization::SynchronizationDirection;

// The parameter list has to match the declaration of AddEntity in the class; if that signature
// changes, these lines must change with it.
template void AppEntityDefinition::AddEntity<Models::LayerEntry>(const char*, SynchronizationDirection);
template void AppEntityDefinition::AddEntity<Models::LayerResult>(const char*, SynchronizationDirection);
template void AppEntityDefinition::AddEntity<Models::LayerDropdownValue>(const char*, SynchronizationDirection);
template void AppEntityDefinition::AddEntity<Models::Pressure>(const char*, SynchronizationDirection);

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync

/*
 * Generates the AddEntity code for the erosion, measurement and hardness record types used by
 * SetupEntities.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/detail/AppEntityRegistration.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ErosionLabel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ErosionResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Measurement.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/HardnessDropdownValue.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync {

using Lumivast::EntityModel::Synchronization::SynchronizationDirection;

// AddEntity is private, yet it can be named here because access checks do not apply to the names
// in an explicit instantiation. The direction is a run-time argument, so Incoming and Both
// entities are instantiated alike.
template void AppEntityDefinition::AddEntity<Models::ErosionLabel>(const char*, SynchronizationDirection);
template void AppEntityDefinition::AddEntity<Models::ErosionResult>(const char*, SynchronizationDirection);
template void AppEntityDefinition::AddEntity<Models::Measurement>(const char*, SynchronizationDirection);
template void AppEntityDefinition::AddEntity<Models::HardnessDropdownValue>(const char*, SynchronizationDirection);

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync

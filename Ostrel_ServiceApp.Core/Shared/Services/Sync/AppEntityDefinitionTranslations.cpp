/*
 * Generates the AddEntity code for the two translation record types.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/detail/AppEntityRegistration.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Translations.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/TranslationField.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync {

using Lumivast::EntityModel::Synchronization::SynchronizationDirection;

// Removing a line here still lets SetupEntities compile, but leaves its call without a definition
// when linking.
template void AppEntityDefinition::AddEntity<Models::Translations>(const char*, SynchronizationDirection);
template void AppEntityDefinition::AddEntity<Models::TranslationField>(const char*, SynchronizationDirection);

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync

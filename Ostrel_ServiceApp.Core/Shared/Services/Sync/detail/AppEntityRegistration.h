#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/AppEntityDefinition.h"

#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/SyncTypeRegistry.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync {

// The registration of one entity instantiates the engine's whole synchronisation machinery for
// its record type; the instantiations are spread over a few translation units so that none of
// them needs more memory to compile than a build machine has to spare.
template <typename T>
void AppEntityDefinition::AddEntity(const char* endpoint, Lumivast::EntityModel::Synchronization::SynchronizationDirection direction)
{
    Lumivast::EntityModel::Synchronization::Models::Synchronization::SyncTypeRegistry::Register<T>();
    Add<T>(HttpClient(), QString::fromLatin1(endpoint), direction, true);
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync

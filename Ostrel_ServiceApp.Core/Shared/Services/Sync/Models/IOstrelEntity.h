#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include "Lumivast.EntityModel.Synchronization/ISyncEntity.h"

#include <concepts>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! A synchronised record of the application: the engine's synchronisable contract with a GUID id
//! and a 64-bit version, on the application's base record.
template <typename T>
concept IOstrelEntity = Lumivast::EntityModel::Synchronization::ISyncEntity<T> && std::derived_from<T, OstrelEntity>;

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

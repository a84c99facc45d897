#pragma once

#include "Lumivast.Common/Types/ModuleInfo.h"
#include "Lumivast.Common/Types/TypeRegistry.h"

namespace Lumivast::EntityModel::Synchronization {

//! The engine's module of discoverable types: its schema migration steps (found by their
//! namespace and target version) and the attributed records.
class SynchronizationTypes
{
public:
    SynchronizationTypes() = delete;

    static inline const QString ModuleName = QStringLiteral("Lumivast.EntityModel.Synchronization");

    //! Adds the engine's module with its types to the registry.
    static void RegisterTypes(Common::Types::TypeRegistry& registry);
    //! The engine's module in a registry of its own, filled on first use and kept for the life
    //! of the process; what the engine's schema managers search for their steps.
    [[nodiscard]] static const Common::Types::ModuleInfo& Module();
};

} // namespace Lumivast::EntityModel::Synchronization

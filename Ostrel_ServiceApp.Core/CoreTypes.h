#pragma once

#include "Lumivast.Common/Types/ModuleInfo.h"
#include "Lumivast.Common/Types/TypeRegistry.h"

#include <QString>

namespace Ostrel_ServiceApp::Core {

//! The application core's module of discoverable types: its schema migration steps, found by
//! their namespace and target version.
class CoreTypes
{
public:
    CoreTypes() = delete;

    static inline const QString ModuleName = QStringLiteral("Ostrel_ServiceApp.Core");

    //! Adds the core's module with its types to the registry.
    static void RegisterTypes(Lumivast::Common::Types::TypeRegistry& registry);
    //! The core's module in a registry of its own, filled on first use and kept for the life of
    //! the process; what the application's schema manager searches for its steps.
    [[nodiscard]] static const Lumivast::Common::Types::ModuleInfo& Module();
};

} // namespace Ostrel_ServiceApp::Core

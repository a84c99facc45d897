#pragma once

#include "Lumivast.Common/System/TypeName.h"

#include <QString>

#include <optional>
#include <typeindex>
#include <typeinfo>

namespace Lumivast::EntityModel::Synchronization::Models::Synchronization {

//! The record types the engine knows by their stable full type name
//! ("Ostrel_ServiceApp.Core.Shared.Services.Sync.Models.Mould"), as stored rows name them.
//! Filled at start-up by the entity definitions; read from any thread.
class SyncTypeRegistry
{
public:
    SyncTypeRegistry() = delete;

    template <typename T>
    static void Register()
    {
        Register(typeid(T));
    }
    //! Registers the type under its full name; registering a type again changes nothing.
    static void Register(const std::type_info& type);
    //! The type registered under the name, or none.
    [[nodiscard]] static std::optional<std::type_index> Resolve(const QString& typeName);
    //! The name a type was registered under; a null text for a type never registered.
    [[nodiscard]] static QString NameOf(std::type_index type);
};

} // namespace Lumivast::EntityModel::Synchronization::Models::Synchronization

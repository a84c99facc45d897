#pragma once

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/IRemoteAdapter.h"

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote {

//! The map from record type to its remote adapter.
class IRemoteAdapterRegistry
{
public:
    virtual ~IRemoteAdapterRegistry() = default;

    //! The adapter of the type, or null.
    [[nodiscard]] virtual std::shared_ptr<IRemoteAdapter<>> RemoteAdapterFor(std::type_index synchronizableType) const = 0;

    //! The typed adapter of T, or null; an adapter of another record type stored for T is an
    //! InvalidCastException.
    template <typename T>
    [[nodiscard]] std::shared_ptr<IRemoteAdapter<T>> RemoteAdapterFor() const
    {
        std::shared_ptr<IRemoteAdapter<>> adapter = RemoteAdapterFor(std::type_index(typeid(T)));
        if (!adapter)
            return nullptr;
        auto typed = std::dynamic_pointer_cast<IRemoteAdapter<T>>(adapter);
        if (!typed)
            throw Common::System::InvalidCastException(
                QStringLiteral("The remote adapter registered for %1 is no adapter of that type")
                    .arg(Common::System::FullTypeName<T>()));
        return typed;
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote

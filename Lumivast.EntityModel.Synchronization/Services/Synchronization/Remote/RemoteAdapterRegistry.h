#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/IRemoteAdapterRegistry.h"

#include <map>
#include <mutex>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote {

//! The registry the entity definitions fill. Thread-safe.
class RemoteAdapterRegistry final : public IRemoteAdapterRegistry
{
public:
    using AdapterMap = std::map<std::type_index, std::shared_ptr<IRemoteAdapter<>>>;

    RemoteAdapterRegistry() = default;
    //! Uses the map as it is; a null adapter in it throws ArgumentNullException naming
    //! "remoteAdapter[{type}]" for the first such type.
    explicit RemoteAdapterRegistry(AdapterMap remoteAdapter);

    using IRemoteAdapterRegistry::RemoteAdapterFor;
    [[nodiscard]] std::shared_ptr<IRemoteAdapter<>> RemoteAdapterFor(std::type_index synchronizableType) const override;

    //! Adds or replaces the type's adapter; a null adapter throws ArgumentNullException("adapter").
    RemoteAdapterRegistry& AddRemoteAdapter(std::type_index type, std::shared_ptr<IRemoteAdapter<>> adapter);
    template <typename T>
    RemoteAdapterRegistry& AddRemoteAdapter(std::shared_ptr<IRemoteAdapter<T>> adapter)
    {
        return AddRemoteAdapter(std::type_index(typeid(T)), std::move(adapter));
    }

private:
    mutable std::mutex _mutex;
    AdapterMap _remoteAdapter;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote

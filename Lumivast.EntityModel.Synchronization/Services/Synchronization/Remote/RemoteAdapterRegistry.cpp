/*
 * Keeps one remote adapter per type in a map guarded by a mutex, so lookups and registrations may
 * come from different threads. The constructor and AddRemoteAdapter both refuse null adapters, so
 * a null result from a lookup means just one thing: the type is not registered.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/RemoteAdapterRegistry.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote {

RemoteAdapterRegistry::RemoteAdapterRegistry(AdapterMap remoteAdapter)
    : _remoteAdapter(std::move(remoteAdapter))
{
    for (const auto& [type, adapter] : _remoteAdapter)
        if (!adapter)
            throw Common::System::ArgumentNullException(
                QStringLiteral("remoteAdapter[%1]").arg(Common::System::FullTypeName(type)));
}

std::shared_ptr<IRemoteAdapter<>> RemoteAdapterRegistry::RemoteAdapterFor(std::type_index synchronizableType) const
{
    std::lock_guard guard(_mutex);
    const auto it = _remoteAdapter.find(synchronizableType);
    // The shared pointer is copied while the lock is held, so the caller's adapter stays alive
    // even if a later registration replaces it.
    return it == _remoteAdapter.end() ? nullptr : it->second;
}

RemoteAdapterRegistry& RemoteAdapterRegistry::AddRemoteAdapter(std::type_index type,
                                                               std::shared_ptr<IRemoteAdapter<>> adapter)
{
    if (!adapter)
        throw Common::System::ArgumentNullException(QStringLiteral("adapter"));
    std::lock_guard guard(_mutex);
    _remoteAdapter.insert_or_assign(type, std::move(adapter));
    return *this;
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote

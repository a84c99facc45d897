/*
 * Keeps a process-wide table from full type names to C++ types. Register writes under an exclusive
 * lock; the lookups share theirs, so readers do not block each other.
 */
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/SyncTypeRegistry.h"

#include <QHash>

#include <mutex>
#include <shared_mutex>

namespace Lumivast::EntityModel::Synchronization::Models::Synchronization {

namespace {

struct Registry
{
    std::shared_mutex Mutex;
    QHash<QString, std::type_index> Types;
};

Registry& Instance()
{
    // Built on first use, and that initialisation is thread-safe, so types can be registered
    // during static initialisation.
    static Registry registry;
    return registry;
}

} // namespace

void SyncTypeRegistry::Register(const std::type_info& type)
{
    Registry& registry = Instance();
    // Computed before locking to keep the exclusive section short.
    const QString name = Common::System::FullTypeName(type);
    const std::unique_lock lock(registry.Mutex);
    // Inserting under an existing name replaces its value, so the last type registered under a
    // name wins.
    registry.Types.insert(name, std::type_index(type));
}

std::optional<std::type_index> SyncTypeRegistry::Resolve(const QString& typeName)
{
    Registry& registry = Instance();
    const std::shared_lock lock(registry.Mutex);
    const auto it = registry.Types.constFind(typeName);
    if (it == registry.Types.constEnd())
        return std::nullopt;
    return *it;
}

QString SyncTypeRegistry::NameOf(std::type_index type)
{
    Registry& registry = Instance();
    const std::shared_lock lock(registry.Mutex);
    // Types are the values here, not the keys, so this is a linear scan, unlike the hash lookup in
    // Resolve.
    for (auto it = registry.Types.constBegin(); it != registry.Types.constEnd(); ++it)
        if (it.value() == type)
            return it.key();
    return QString();
}

} // namespace Lumivast::EntityModel::Synchronization::Models::Synchronization

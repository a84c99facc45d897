/*
 * Holds the container's lock and service table as function-local statics, made on first use, so
 * services can be registered even during static initialisation.
 */
#include "Lumivast.Plugins.Localisation/Framework/ServiceContainer.h"

namespace Lumivast::Plugins::Localisation::Framework {

std::mutex& ServiceContainer::Lock()
{
    static std::mutex lock;
    return lock;
}

std::unordered_map<std::type_index, std::shared_ptr<void>>& ServiceContainer::Services()
{
    // Call with Lock() held. The type index is what makes the cast back from void in TryResolve
    // right.
    static std::unordered_map<std::type_index, std::shared_ptr<void>> services;
    return services;
}

void ServiceContainer::Clear()
{
    std::lock_guard guard(Lock());
    Services().clear();
}

} // namespace Lumivast::Plugins::Localisation::Framework

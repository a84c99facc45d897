#pragma once

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Lumivast::Plugins::Localisation::Framework {

//! Where the localisation pieces find the services they share (the text provider, the
//! text-provider builder): the composition root registers them at start-up, one per interface.
//! Thread-safe.
class ServiceContainer
{
public:
    ServiceContainer() = delete;

    //! Registers `service` for `TInterface`, replacing an earlier one; null removes it.
    template <typename TInterface>
    static void Register(std::shared_ptr<TInterface> service)
    {
        std::lock_guard guard(Lock());
        if (service)
            Services()[std::type_index(typeid(TInterface))] = std::move(service);
        else
            Services().erase(std::type_index(typeid(TInterface)));
    }

    //! The service registered for `TInterface`, or null.
    template <typename TInterface>
    [[nodiscard]] static std::shared_ptr<TInterface> TryResolve()
    {
        std::lock_guard guard(Lock());
        const auto found = Services().find(std::type_index(typeid(TInterface)));
        if (found == Services().end())
            return nullptr;
        return std::static_pointer_cast<TInterface>(found->second);
    }

    //! Removes every registration.
    static void Clear();

private:
    static std::mutex& Lock();
    static std::unordered_map<std::type_index, std::shared_ptr<void>>& Services();
};

} // namespace Lumivast::Plugins::Localisation::Framework

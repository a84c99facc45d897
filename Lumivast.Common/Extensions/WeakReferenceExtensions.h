#pragma once

#include <memory>

namespace Lumivast::Common::Extensions {

//! Weak references over shared ownership: a reference that does not keep its object alive.
class WeakReferenceExtensions
{
public:
    WeakReferenceExtensions() = delete;

    //! A new weak reference to `obj` (an empty one for a null `obj`).
    template <typename T>
    [[nodiscard]] static std::weak_ptr<T> GetWeakReference(const std::shared_ptr<T>& obj) noexcept
    {
        return obj;
    }

    //! The referenced object while it is alive, otherwise null.
    template <typename T>
    [[nodiscard]] static std::shared_ptr<T> GetTarget(const std::weak_ptr<T>& reference) noexcept
    {
        return reference.lock();
    }
};

} // namespace Lumivast::Common::Extensions

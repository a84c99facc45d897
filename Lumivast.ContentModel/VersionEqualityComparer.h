#pragma once

#include "Lumivast.ContentModel/IVersioned.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace Lumivast::ContentModel {

//! Compares versioned objects by their `Version` alone and hashes them by it; serves as both
//! the hash and the equality of unordered containers of versioned objects or pointers to them.
//! Two absent objects are equal; an absent one equals no present one and hashes to 0.
template <typename T>
class VersionEqualityComparer
{
public:
    [[nodiscard]] bool Equals(const IVersioned<T>* x, const IVersioned<T>* y) const
    {
        if (x == nullptr || y == nullptr)
            return x == y;
        return x->Version() == y->Version();
    }
    [[nodiscard]] std::size_t GetHashCode(const IVersioned<T>* obj) const
    {
        return obj == nullptr ? 0 : std::hash<T>{}(obj->Version());
    }

    [[nodiscard]] bool operator()(const IVersioned<T>& x, const IVersioned<T>& y) const
    {
        return Equals(&x, &y);
    }
    template <typename U, typename V>
    [[nodiscard]] bool operator()(const std::shared_ptr<U>& x, const std::shared_ptr<V>& y) const
    {
        return Equals(x.get(), y.get());
    }
    [[nodiscard]] std::size_t operator()(const IVersioned<T>& obj) const
    {
        return GetHashCode(&obj);
    }
    template <typename U>
    [[nodiscard]] std::size_t operator()(const std::shared_ptr<U>& obj) const
    {
        return GetHashCode(obj.get());
    }
};

} // namespace Lumivast::ContentModel

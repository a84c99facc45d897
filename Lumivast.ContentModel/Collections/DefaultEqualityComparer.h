#pragma once

#include "Lumivast.ContentModel/Collections/IEqualityComparer.h"
#include "Lumivast.ContentModel/detail/DefaultHash.h"

#include <concepts>
#include <memory>

namespace Lumivast::ContentModel::Collections {

//! The default equality of `T`: its `==` (for shared pointers the identity of the object held)
//! and the matching std::hash or qHash. Stateless; one shared instance serves everyone.
template <typename T>
    requires std::equality_comparable<T>
class DefaultEqualityComparer final : public IEqualityComparer<T>
{
public:
    [[nodiscard]] static std::shared_ptr<const IEqualityComparer<T>> Instance()
    {
        static const auto instance = std::make_shared<const DefaultEqualityComparer>();
        return instance;
    }

    [[nodiscard]] bool Equals(const T& x, const T& y) const override { return x == y; }
    [[nodiscard]] std::size_t GetHashCode(const T& obj) const override
    {
        return detail::DefaultHash(obj);
    }
};

} // namespace Lumivast::ContentModel::Collections

#pragma once

#include <cstddef>

namespace Lumivast::ContentModel::Collections {

//! Tells whether two values count as equal, with a hash code that agrees with that: equal
//! values have equal hash codes.
template <typename T>
class IEqualityComparer
{
public:
    virtual ~IEqualityComparer() = default;

    [[nodiscard]] virtual bool Equals(const T& x, const T& y) const = 0;
    [[nodiscard]] virtual std::size_t GetHashCode(const T& obj) const = 0;
};

} // namespace Lumivast::ContentModel::Collections

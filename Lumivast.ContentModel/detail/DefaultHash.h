#pragma once

#include <QHash>

#include <concepts>
#include <cstddef>
#include <functional>

namespace Lumivast::ContentModel::detail {

template <typename T>
concept StdHashable = requires(const T& value) {
    { std::hash<T>{}(value) } -> std::convertible_to<std::size_t>;
};

template <typename T>
concept QtHashable = requires(const T& value) {
    { qHash(value) } -> std::convertible_to<std::size_t>;
};

//! The hash that goes with `==` of `T`: std::hash, else qHash, else one constant (equal values
//! must hash alike; without a hash function all of them do).
template <typename T>
[[nodiscard]] std::size_t DefaultHash(const T& value)
{
    if constexpr (StdHashable<T>)
        return std::hash<T>{}(value);
    else if constexpr (QtHashable<T>)
        return static_cast<std::size_t>(qHash(value));
    else
        return 0;
}

} // namespace Lumivast::ContentModel::detail

#pragma once

#include "Lumivast.Common/System/ArgumentException.h"

#include <QString>

#include <concepts>
#include <memory>
#include <ranges>
#include <type_traits>
#include <utility>

// How the sequence and collection helpers take arguments that the caller may leave absent: a
// container is passed by reference (never absent) or through a pointer-like holder (raw pointer,
// std::shared_ptr, std::unique_ptr, std::optional), which may be null.

namespace Lumivast::Common::Linq::detail {

//! A holder that may be empty and dereferences to the thing held; ranges themselves are not.
template <typename T>
concept PointerLike = !std::ranges::range<T> && requires(const T& holder) {
    *holder;
    static_cast<bool>(holder);
};

//! The referenced object of `argument`: the holder's target (ArgumentNullException(name) when
//! it is empty) or the argument itself.
template <typename T>
decltype(auto) Deref(T&& argument, const char* name)
{
    if constexpr (PointerLike<std::remove_cvref_t<T>>) {
        if (!static_cast<bool>(argument))
            throw System::ArgumentNullException(QString::fromLatin1(name));
        return *std::forward<T>(argument);
    } else {
        return std::forward<T>(argument);
    }
}

//! The address of the object `argument` stands for, or null for an empty holder.
template <typename T>
const auto* AddressOf(const T& argument) noexcept
{
    if constexpr (PointerLike<T>) {
        using Target = std::remove_reference_t<decltype(*argument)>;
        return static_cast<bool>(argument) ? std::addressof(*argument) : static_cast<const Target*>(nullptr);
    } else {
        return std::addressof(argument);
    }
}

} // namespace Lumivast::Common::Linq::detail

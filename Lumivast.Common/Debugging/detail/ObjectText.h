#pragma once

#include "Lumivast.Common/System/TypeName.h"

#include <QString>

#include <concepts>
#include <cstdint>
#include <typeinfo>

namespace Lumivast::Common::Debugging::detail {

//! A type that describes itself with a `ToString()` member returning text.
template <typename T>
concept DescribesItself = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<QString>;
};
template <typename T>
concept DescribesItselfMutably = requires(T& value) {
    { value.ToString() } -> std::convertible_to<QString>;
};

//! The run-time type of `value` (the most-derived one for a polymorphic type).
template <typename T>
[[nodiscard]] const std::type_info& DynamicType(const T& value)
{
    return typeid(value);
}

//! An object's own text in reports: its `ToString()` when it has one, else its full type name
//! (what an object without a text of its own shows).
template <typename T>
[[nodiscard]] QString OwnText(T& value)
{
    if constexpr (DescribesItself<T> || DescribesItselfMutably<T>)
        return QString(value.ToString());
    else
        return System::FullTypeName(DynamicType(value));
}

//! The address that names the whole object, also when reached through one of several bases.
template <typename T>
[[nodiscard]] const void* ObjectAddress(const T& value) noexcept
{
    if constexpr (std::is_polymorphic_v<T>)
        return dynamic_cast<const void*>(&value);
    else
        return static_cast<const void*>(&value);
}

//! A stable per-object number derived from its address, folded to 32 bits.
[[nodiscard]] inline std::uint32_t AddressHashCode(const void* address) noexcept
{
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
    return static_cast<std::uint32_t>(bits ^ (bits >> 32));
}

} // namespace Lumivast::Common::Debugging::detail

#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/TypeName.h"

#include <any>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace Lumivast::Common::Parser::detail {

//! A converted field value as the property's type `M`: the same type, or for an enumeration
//! its 32-bit integer. ArgumentException for any other type, as assigning it would fail.
template <typename M>
[[nodiscard]] M AnyTo(std::any&& value)
{
    if (M* exact = std::any_cast<M>(&value))
        return std::move(*exact);
    if constexpr (std::is_enum_v<M>) {
        if (const auto* number = std::any_cast<std::int32_t>(&value))
            return static_cast<M>(*number);
    }
    throw System::ArgumentException(QStringLiteral("Object of type '%1' cannot be converted to type '%2'.")
                                        .arg(System::FullTypeName(value.type()), System::FullTypeName(typeid(M))));
}

} // namespace Lumivast::Common::Parser::detail

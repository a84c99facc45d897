#pragma once

#include "Lumivast.Common/Linq/detail/SequenceArgument.h"

#include <algorithm>
#include <ranges>

namespace Lumivast::Common::Extensions {

//! Comparing whole sequences.
class EnumerableExtensions
{
public:
    EnumerableExtensions() = delete;

    //! True for the same object (two absent sequences included), false when exactly one is
    //! absent, otherwise whether both have the same length and equal items in the same order.
    //! Sequences are passed by reference or through pointer-like holders.
    template <typename A, typename B>
    [[nodiscard]] static bool EnumerableEquals(const A& first, const B& second)
    {
        const auto* a = Linq::detail::AddressOf(first);
        const auto* b = Linq::detail::AddressOf(second);
        if (static_cast<const void*>(a) == static_cast<const void*>(b))
            return true;
        if (!a || !b)
            return false;
        return std::ranges::equal(*a, *b);
    }
};

} // namespace Lumivast::Common::Extensions

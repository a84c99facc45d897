#pragma once

#include <cmath>
#include <concepts>
#include <type_traits>

namespace Lumivast::Common::Extensions {

//! Clamping a comparable value into a closed range.
class ComparableExtensions
{
public:
    ComparableExtensions() = delete;

    //! `lowerBoundsInclusive` when `instance` lies below it, otherwise `upperBoundsInclusive`
    //! when it lies above that, otherwise `instance`. The lower bound is tested first and the
    //! bounds are not compared with each other. Floating-point values compare in the order where
    //! NaN lies below every number (and equals NaN), so a NaN instance gives the lower bound.
    template <typename T>
        requires std::totally_ordered<T>
    [[nodiscard]] static constexpr T InRange(const T& instance, const T& lowerBoundsInclusive,
                                             const T& upperBoundsInclusive)
    {
        if (Below(instance, lowerBoundsInclusive))
            return lowerBoundsInclusive;
        if (Below(upperBoundsInclusive, instance))
            return upperBoundsInclusive;
        return instance;
    }

private:
    template <typename T>
    static constexpr bool Below(const T& a, const T& b)
    {
        if constexpr (std::is_floating_point_v<T>) {
            // `<` alone would let a NaN through: NaN is neither below nor above anything.
            if (std::isnan(a))
                return !std::isnan(b);
            if (std::isnan(b))
                return false;
        }
        return a < b;
    }
};

} // namespace Lumivast::Common::Extensions

/*
 * Rounds floating-point values to integers through one shared helper that rejects NaN and
 * out-of-range results before casting. The byte conversions pass through ToInt first, so they
 * throw for the same inputs and only then cut the result down.
 */
#include "Lumivast.Common/Extensions/PrimitiveTypesConversionExtensions.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <cmath>
#include <limits>

namespace Lumivast::Common::Extensions {

namespace {

template <typename F>
int RoundHalfAwayFromZero(F value)
{
    // NaN must be caught first: it would get sign 0 below and then fail the range check, reporting
    // an overflow instead.
    if (std::isnan(value)) {
        throw System::ArithmeticException(
            QStringLiteral("Function does not accept floating point Not-a-Number values."));
    }
    const F sign = value > F(0) ? F(1) : value < F(0) ? F(-1) : F(0);
    // The range is tested after rounding: 2147483647.4 becomes 2147483647 and passes, 2147483647.5
    // becomes 2147483648 and throws. For -2.5 the sum is -3.0, giving -3.
    const double truncated = std::trunc(double(value + sign * F(0.5)));
    // Casting a double outside the int range is undefined; check first.
    if (!(truncated >= double(std::numeric_limits<int>::min())
          && truncated <= double(std::numeric_limits<int>::max()))) {
        throw System::OverflowException();
    }
    return int(truncated);
}

} // namespace

int PrimitiveTypesConversionExtensions::ToInt(double value)
{
    return RoundHalfAwayFromZero(value);
}

int PrimitiveTypesConversionExtensions::ToInt(float value)
{
    return RoundHalfAwayFromZero(value);
}

std::uint8_t PrimitiveTypesConversionExtensions::ToByte(double value)
{
    // Going through unsigned makes negative values wrap: -1 gives 255.
    return std::uint8_t(unsigned(ToInt(value)) & 0xFFU);
}

std::uint8_t PrimitiveTypesConversionExtensions::ToByte(float value)
{
    return std::uint8_t(unsigned(ToInt(value)) & 0xFFU);
}

int PrimitiveTypesConversionExtensions::GetSquaredDistance(std::uint8_t value,
                                                           std::uint8_t anotherValue) noexcept
{
    // Widening to int keeps a negative difference intact; the largest square is 255 * 255 = 65025.
    const int difference = int(value) - int(anotherValue);
    return difference * difference;
}

} // namespace Lumivast::Common::Extensions

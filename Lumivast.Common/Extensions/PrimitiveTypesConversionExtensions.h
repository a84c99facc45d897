#pragma once

#include <cstdint>

namespace Lumivast::Common::Extensions {

//! Rounding conversions of floating-point values to integers.
class PrimitiveTypesConversionExtensions
{
public:
    PrimitiveTypesConversionExtensions() = delete;

    //! Rounded half away from zero (half of the sign added, then cut toward zero). NaN throws
    //! ArithmeticException; a result outside the 32-bit range throws OverflowException.
    [[nodiscard]] static int ToInt(double value);
    [[nodiscard]] static int ToInt(float value);
    //! ToInt, keeping the low 8 bits of the integer (300.2 gives 44, 255.5 gives 0).
    [[nodiscard]] static std::uint8_t ToByte(double value);
    [[nodiscard]] static std::uint8_t ToByte(float value);
    //! The square of the difference (10 and 13 give 9).
    [[nodiscard]] static int GetSquaredDistance(std::uint8_t value, std::uint8_t anotherValue) noexcept;
};

} // namespace Lumivast::Common::Extensions

#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>

namespace Lumivast::Common::Types {

//! An exact decimal number: a 96-bit unsigned coefficient, a sign and a scale of 0 to 28
//! decimal places, so up to 28 or 29 significant digits. Results that need more digits are
//! rounded half to even; results beyond the range throw OverflowException. The scale is part of
//! the value's text (1.50 stays "1.50") but not of its comparisons (1.5 == 1.50).
class Decimal
{
public:
    static constexpr int MaxScale = 28;

    constexpr Decimal() noexcept = default;
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    constexpr Decimal(I value) noexcept // NOLINT(google-explicit-constructor): a widening conversion
    {
        if constexpr (std::signed_integral<I>) {
            _negative = value < 0;
            _lo = _negative ? std::uint64_t(0) - std::uint64_t(std::int64_t(value))
                            : std::uint64_t(value);
        } else {
            _lo = std::uint64_t(value);
        }
    }

    //! Coefficient `hi`:`lo` (hi holds the top 32 of the 96 bits), scale 0..28.
    //! Throws ArgumentOutOfRangeException("scale") for another scale.
    Decimal(std::uint64_t lo, std::uint32_t hi, bool negative, int scale);

    //! The double rounded to 15 significant digits, as the platform converts it.
    //! Throws OverflowException for NaN, infinities and magnitudes beyond the range.
    [[nodiscard]] static Decimal FromDouble(double value);

    //! Culture-independent number text: white space around it, a leading or trailing sign,
    //! "." as decimal point and "," as group separator before it; no exponent. Digits beyond
    //! the precision are rounded. Nothing for anything else or for a magnitude beyond the range.
    [[nodiscard]] static std::optional<Decimal> TryParse(QStringView text);
    //! As TryParse; throws FormatException for a malformed text, OverflowException beyond range.
    [[nodiscard]] static Decimal Parse(QStringView text);

    static const Decimal Zero;
    static const Decimal One;
    static const Decimal MinusOne;
    static const Decimal MaxValue;
    static const Decimal MinValue;

    [[nodiscard]] constexpr int Scale() const noexcept { return _scale; }
    [[nodiscard]] constexpr bool IsNegative() const noexcept { return _negative; }
    [[nodiscard]] constexpr bool IsZero() const noexcept { return _lo == 0 && _hi == 0; }
    [[nodiscard]] constexpr std::uint64_t Low64() const noexcept { return _lo; }
    [[nodiscard]] constexpr std::uint32_t High32() const noexcept { return _hi; }

    //! Culture-independent text: "-1234.50", every digit of the scale kept, no exponent.
    [[nodiscard]] QString ToString() const;
    [[nodiscard]] double ToDouble() const;

    //! Rounded to `decimals` places (0..28), ties to even. A value with fewer places is returned
    //! unchanged. Throws ArgumentOutOfRangeException("decimals") for another count.
    [[nodiscard]] static Decimal Round(const Decimal& value, int decimals = 0);

    Decimal operator-() const noexcept;
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    //! Throws DivideByZeroException for a zero divisor.
    Decimal operator/(const Decimal& other) const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    Decimal& operator/=(const Decimal& other) { return *this = *this / other; }

    bool operator==(const Decimal& other) const noexcept;
    std::strong_ordering operator<=>(const Decimal& other) const noexcept;

private:
    std::uint64_t _lo = 0;
    std::uint32_t _hi = 0;
    std::uint8_t _scale = 0;
    bool _negative = false;

    friend struct DecimalAccess;
};

} // namespace Lumivast::Common::Types

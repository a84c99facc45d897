/*
 * Does decimal arithmetic on a 96-bit coefficient, a sign and a count of decimal places. The
 * operators lift the stored words into arbitrary-precision integers, compute there without
 * overflow, and hand the result to DecimalAccess::Make, which rounds it back into 96 bits or
 * throws. Text and doubles enter through the shared number parser and take the same way, except
 * for zeros and extreme sizes, which TryParse settles early. Zero is kept without a sign
 * throughout.
 */
#include "Lumivast.Common/Types/Decimal.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Types/detail/NumberParsing.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Lumivast::Common::Types {

// Without expression templates: every intermediate is a plain value.
using BigInteger = boost::multiprecision::number<boost::multiprecision::cpp_int_backend<>,
                                             boost::multiprecision::et_off>;
using System::ArgumentOutOfRangeException;
using System::DivideByZeroException;
using System::FormatException;
using System::OverflowException;

namespace {

// The first coefficient that no longer fits: 64 low bits plus 32 high bits hold values below 2^96.
const BigInteger& CoefficientLimit()
{
    static const BigInteger limit = BigInteger(1) << 96;
    return limit;
}

// The exponent must not be negative, since the cast would turn -1 into an enormous power; callers
// test the sign or order of the scales first.
BigInteger PowerOfTen(int exponent)
{
    return boost::multiprecision::pow(BigInteger(10), unsigned(exponent));
}

//! `value` / 10^digits, rounded half to even on the whole remainder (never rounded twice).
BigInteger DivideRounded(const BigInteger& value, int digits)
{
    // Expects a magnitude, not a signed value: the increment below rounds away from zero only for
    // non-negative input.
    if (digits <= 0) {
        return value;
    }
    const BigInteger divisor = PowerOfTen(digits);
    BigInteger quotient;
    BigInteger remainder;
    boost::multiprecision::divide_qr(value, divisor, quotient, remainder);
    // Twice the remainder against the divisor tells below, at or above half without fractions.
    // With one digit dropped, 25 leaves 2 and a tie, and stays 2 as 2 is even; 35 leaves 3 and a
    // tie, and becomes 4.
    const int comparison = (remainder * 2).compare(divisor);
    if (comparison > 0 || (comparison == 0 && boost::multiprecision::bit_test(quotient, 0))) {
        ++quotient;
    }
    return quotient;
}

QString OverflowText()
{
    return QStringLiteral("Value was either too large or too small for a Decimal.");
}

} // namespace

//! Conversions between the stored form and an arbitrary-precision signed coefficient.
struct DecimalAccess
{
    static BigInteger Coefficient(const Decimal& value)
    {
        // The high word counts in units of 2^64, so hi 1 with lo 0 is 18446744073709551616.
        BigInteger magnitude = BigInteger(value._hi);
        magnitude <<= 64;
        magnitude |= BigInteger(value._lo);
        return value._negative ? BigInteger(-magnitude) : magnitude;
    }

    //! The decimal nearest to coefficient x 10^-scale: surplus places and digits are rounded
    //! half to even; a magnitude that still needs more than 96 bits at scale 0 overflows.
    static Decimal Make(const BigInteger& coefficient, int scale)
    {
        const bool negative = coefficient < 0;
        BigInteger magnitude = negative ? BigInteger(-coefficient) : coefficient;
        // A negative scale means trailing zeros: coefficient 5 at scale -2 becomes 500 at scale 0.
        if (scale < 0) {
            magnitude *= PowerOfTen(-scale);
            scale = 0;
        }
        int drop = scale > Decimal::MaxScale ? scale - Decimal::MaxScale : 0;
        BigInteger reduced = DivideRounded(magnitude, drop);
        // Each pass divides the full magnitude again, not the reduced value. Dropping two digits
        // of 1349 gives 13, while going through 135 would give 14. The test sees the rounded
        // value, so a carry up to the limit costs one more place.
        while (reduced >= CoefficientLimit()) {
            // Only decimal places may be dropped; past them, whole digits would be lost.
            if (drop >= scale) {
                throw OverflowException(OverflowText());
            }
            ++drop;
            reduced = DivideRounded(magnitude, drop);
        }
        Decimal result;
        result._lo = static_cast<std::uint64_t>(reduced & BigInteger(std::numeric_limits<std::uint64_t>::max()));
        result._hi = static_cast<std::uint32_t>(reduced >> 64);
        result._scale = std::uint8_t(scale - drop);
        // Must follow the two words, because a small negative value may have been rounded to zero
        // and then loses its sign.
        result._negative = negative && !result.IsZero();
        return result;
    }

    //! Both coefficients brought to the larger scale, for comparison and addition.
    static std::pair<BigInteger, BigInteger> Aligned(const Decimal& a, const Decimal& b)
    {
        BigInteger left = Coefficient(a);
        BigInteger right = Coefficient(b);
        // 1.5 and 0.25 are 15 at scale 1 and 25 at scale 2, and become 150 and 25. The products
        // may exceed 96 bits, which does no harm here.
        if (a._scale < b._scale) {
            left *= PowerOfTen(b._scale - a._scale);
        } else if (b._scale < a._scale) {
            right *= PowerOfTen(a._scale - b._scale);
        }
        return {left, right};
    }
};

const Decimal Decimal::Zero{};
const Decimal Decimal::One{1};
const Decimal Decimal::MinusOne{-1};
// All 96 bits set, that is 2^96 - 1 or 79228162514264337593543950335.
const Decimal Decimal::MaxValue{std::numeric_limits<std::uint64_t>::max(), 0xFFFFFFFFU, false, 0};
const Decimal Decimal::MinValue{std::numeric_limits<std::uint64_t>::max(), 0xFFFFFFFFU, true, 0};

Decimal::Decimal(std::uint64_t lo, std::uint32_t hi, bool negative, int scale)
    : _lo(lo), _hi(hi), _scale(0), _negative(false)
{
    // Checked before the narrowing below, which would turn a scale of 256 into 0.
    if (scale < 0 || scale > MaxScale) {
        throw ArgumentOutOfRangeException(QStringLiteral("scale"));
    }
    _scale = std::uint8_t(scale);
    _negative = negative && !IsZero();
}

Decimal Decimal::FromDouble(double value)
{
    if (!std::isfinite(value)) {
        throw OverflowException(OverflowText());
    }
    // Fifteen significant digits, the precision the platform keeps when it converts a double.
    const QString text = QString::number(value, 'g', 15);
    const auto number = detail::ParseNumberText(text, detail::NumberStyles::Float);
    if (!number) {
        throw OverflowException(OverflowText());
    }
    const BigInteger coefficient(number->Digits.isEmpty() ? "0" : number->Digits.constData());
    const BigInteger signedCoefficient = number->Negative ? BigInteger(-coefficient) : coefficient;
    // Scale is the position of the decimal point counted from the first digit, so 12345 with Scale
    // 3 is 123.45 and has 5 - 3 = 2 places.
    return DecimalAccess::Make(signedCoefficient, int(number->Digits.size()) - number->Scale);
}

std::optional<Decimal> Decimal::TryParse(QStringView text)
{
    const auto number = detail::ParseNumberText(text, detail::NumberStyles::Number);
    if (!number) {
        return std::nullopt;
    }
    // A zero keeps its decimal places as far as MaxScale allows: Scale -2 gives two places, a
    // positive Scale none.
    if (number->Digits.isEmpty()) {
        return Decimal(0, 0, false, std::clamp(-number->Scale, 0, MaxScale));
    }
    const int scale = int(number->Digits.size()) - number->Scale;
    // Anything below half of the smallest step rounds to zero; skip the huge powers of ten.
    if (number->Scale < -MaxScale - 1) {
        return Decimal();
    }
    // With a nonzero first digit, Scale 30 means at least 10^29, beyond the maximum of about 7.9 x
    // 10^28. Scale 29 can go either way and is left to Make: 7e28 fits, 9e28 overflows.
    if (number->Scale > 29) {
        return std::nullopt;
    }
    const BigInteger coefficient(number->Digits.constData());
    try {
        return DecimalAccess::Make(number->Negative ? BigInteger(-coefficient) : coefficient, scale);
    } catch (const OverflowException&) {
        return std::nullopt;
    }
}

Decimal Decimal::Parse(QStringView text)
{
    // TryParse answers nothing for malformed and for oversized text alike; parsing here first
    // tells which exception applies.
    const auto number = detail::ParseNumberText(text, detail::NumberStyles::Number);
    if (!number) {
        throw FormatException(QStringLiteral("Input string was not in a correct format."));
    }
    const auto value = TryParse(text);
    if (!value) {
        throw OverflowException(OverflowText());
    }
    return *value;
}

QString Decimal::ToString() const
{
    BigInteger magnitude = DecimalAccess::Coefficient(*this);
    if (magnitude < 0) {
        magnitude = -magnitude;
    }
    QString digits = QString::fromStdString(magnitude.str());
    if (_scale > 0) {
        // Pads so that one digit stays before the point: 5 at scale 3 becomes 0005, then 0.005.
        if (digits.size() <= _scale) {
            digits = QString(_scale - digits.size() + 1, u'0') + digits;
        }
        digits.insert(digits.size() - _scale, u'.');
    }
    return _negative ? u'-' + digits : digits;
}

double Decimal::ToDouble() const
{
    const auto number = detail::ParseNumberText(ToString(), detail::NumberStyles::Number);
    return number ? detail::ToDouble(*number) : 0.0;
}

Decimal Decimal::Round(const Decimal& value, int decimals)
{
    if (decimals < 0 || decimals > MaxScale) {
        throw ArgumentOutOfRangeException(QStringLiteral("decimals"));
    }
    // No zeros are appended: 1.5 rounded to three places stays 1.5.
    if (value._scale <= decimals) {
        return value;
    }
    const BigInteger coefficient = DecimalAccess::Coefficient(value);
    const bool negative = coefficient < 0;
    // Ties go to the even digit on both sides of zero: 2.345 to two places gives 2.34, and -2.345
    // gives -2.34.
    const BigInteger rounded = DivideRounded(negative ? BigInteger(-coefficient) : coefficient,
                                          value._scale - decimals);
    return DecimalAccess::Make(negative ? BigInteger(-rounded) : rounded, decimals);
}

Decimal Decimal::operator-() const noexcept
{
    Decimal result = *this;
    result._negative = !_negative && !IsZero();
    return result;
}

Decimal Decimal::operator+(const Decimal& other) const
{
    const auto [left, right] = DecimalAccess::Aligned(*this, other);
    // The larger scale survives where it fits, so 1.50 + 0.5 is 2.00.
    return DecimalAccess::Make(left + right, std::max(_scale, other._scale));
}

Decimal Decimal::operator-(const Decimal& other) const
{
    return *this + (-other);
}

Decimal Decimal::operator*(const Decimal& other) const
{
    // Places add up: 1.5 x 0.25 is 15 x 25 = 375 at scale 3, or 0.375. The product is exact until
    // Make rounds it.
    return DecimalAccess::Make(DecimalAccess::Coefficient(*this) * DecimalAccess::Coefficient(other),
                               _scale + other._scale);
}

Decimal Decimal::operator/(const Decimal& other) const
{
    if (other.IsZero()) {
        throw DivideByZeroException();
    }
    // value = N / D exactly; the quotient at scale s is N * 10^s / D. Take the smallest scale
    // from the natural one (this scale minus the divisor's) on at which the quotient is exact,
    // else the largest at which it still fits, rounded half to even.
    BigInteger numerator = DecimalAccess::Coefficient(*this);
    BigInteger denominator = DecimalAccess::Coefficient(other);
    const bool negative = (numerator < 0) != (denominator < 0);
    if (numerator < 0) {
        numerator = -numerator;
    }
    if (denominator < 0) {
        denominator = -denominator;
    }
    // Cross-multiplying the powers of ten removes both scales and leaves a fraction of whole
    // numbers.
    numerator *= PowerOfTen(other._scale);
    denominator *= PowerOfTen(_scale);

    auto quotientAt = [&](int scale, BigInteger& remainder) {
        BigInteger quotient;
        boost::multiprecision::divide_qr(numerator * PowerOfTen(scale), denominator, quotient,
                                         remainder);
        return quotient;
    };
    auto roundedAt = [&](int scale) {
        BigInteger remainder;
        BigInteger quotient = quotientAt(scale, remainder);
        const int comparison = (remainder * 2).compare(denominator);
        if (comparison > 0 || (comparison == 0 && boost::multiprecision::bit_test(quotient, 0))) {
            ++quotient;
        }
        return quotient;
    };
    auto finish = [&](const BigInteger& quotient, int scale) {
        return DecimalAccess::Make(negative ? BigInteger(-quotient) : quotient, scale);
    };

    // 6.00 / 2 starts at scale 2 and gives 3.00; 1 / 8 starts at 0 and becomes exact at scale 3 as
    // 0.125.
    const int natural = std::max(0, int(_scale) - int(other._scale));
    int lastFitting = -1;
    for (int scale = natural; scale <= MaxScale; ++scale) {
        BigInteger remainder;
        const BigInteger quotient = quotientAt(scale, remainder);
        // Higher scales only enlarge the quotient, so none of them can fit either.
        if (quotient >= CoefficientLimit()) {
            break;
        }
        if (remainder == 0) {
            return finish(quotient, scale);
        }
        lastFitting = scale;
    }
    // Reached when no tried scale was exact, as for 1 / 3, or when the natural one was already too
    // large. Rounding up can itself hit the limit, so the scale steps down and rounds the exact
    // fraction afresh.
    for (int scale = lastFitting >= 0 ? lastFitting : natural - 1; scale >= 0; --scale) {
        const BigInteger quotient = roundedAt(scale);
        if (quotient < CoefficientLimit()) {
            return finish(quotient, scale);
        }
    }
    // Even the whole part needs more than 96 bits, as in MaxValue / 0.1.
    throw OverflowException(OverflowText());
}

bool Decimal::operator==(const Decimal& other) const noexcept
{
    // Compares by value, not by stored fields: 1.0 equals 1.00 although they print differently.
    return (*this <=> other) == std::strong_ordering::equal;
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const noexcept
{
    const auto [left, right] = DecimalAccess::Aligned(*this, other);
    const int comparison = left.compare(right);
    return comparison < 0 ? std::strong_ordering::less
                          : comparison > 0 ? std::strong_ordering::greater
                                           : std::strong_ordering::equal;
}

} // namespace Lumivast::Common::Types

/*
 * Reads number text under a set of style flags and converts the result to integers or a double.
 * Parsing runs once from left to right and yields a sign, the digits from the first non-zero one
 * on, and a Scale, which together mean 0.Digits times ten to the power Scale. The converters work
 * from that form alone, so the integer ones can reject fractions and overflow exactly, without
 * going through floating point.
 */
#include "Lumivast.Common/Types/detail/NumberParsing.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace Lumivast::Common::Types::detail {

namespace {

// The generic currency sign is the one symbol accepted; text with "$" fails to parse.
constexpr char16_t CurrencySymbol = u'\u00A4';
// Exponents beyond this are clamped: every conversion overflows or underflows long before.
constexpr int MaxExponent = 9999;

bool IsAsciiDigit(char16_t ch) noexcept
{
    return ch >= u'0' && ch <= u'9';
}

} // namespace

std::optional<NumberText> ParseNumberText(QStringView text, NumberStyles styles)
{
    enum : unsigned
    {
        StateSign = 1,
        StateParens = 2,
        StateDigits = 4,
        StateNonZero = 8,
        StateDecimal = 16,
        StateCurrency = 32,
    };

    const qsizetype length = text.size();
    qsizetype p = 0;
    // Gives NUL past the end, which matches none of the characters tested for, so the exponent
    // code can look ahead without bounds checks.
    auto at = [&](qsizetype i) -> char16_t { return i < length ? text[i].unicode() : u'\0'; };

    NumberText number;
    unsigned state = 0;
    // Cleared by the first symbol found, before or after the digits, so the whole text can hold at
    // most one.
    bool currencyPending = HasStyle(styles, NumberStyles::AllowCurrencySymbol);

    // Leading part: white space, one sign or an opening parenthesis, one currency symbol.
    // White space may follow a sign only after a currency symbol.
    while (p < length) {
        const char16_t ch = at(p);
        // An opening parenthesis counts as a sign here too, so both "- 5" and "( 5)" stop at the
        // blank and fail for want of digits.
        const bool skipWhite = IsNumberWhite(ch) && HasStyle(styles, NumberStyles::AllowLeadingWhite)
                               && !((state & StateSign) != 0 && (state & StateCurrency) == 0);
        if (!skipWhite) {
            if (HasStyle(styles, NumberStyles::AllowLeadingSign) && (state & StateSign) == 0
                && (ch == u'+' || ch == u'-')) {
                state |= StateSign;
                number.Negative = ch == u'-';
            } else if (ch == u'(' && HasStyle(styles, NumberStyles::AllowParentheses)
                       && (state & StateSign) == 0) {
                // Setting the sign bit as well keeps parentheses and an explicit sign from being
                // combined, before or after the digits.
                state |= StateSign | StateParens;
                number.Negative = true;
            } else if (currencyPending && ch == CurrencySymbol) {
                state |= StateCurrency;
                currencyPending = false;
            } else {
                break;
            }
        }
        ++p;
    }

    // Digits with one decimal point; group separators only after a digit and before the point.
    while (p < length) {
        // Group sizes are not checked: "1,2,,3" reads as 123. A second point ends the digits and
        // makes the parse fail later.
        const char16_t ch = at(p);
        if (IsAsciiDigit(ch)) {
            state |= StateDigits;
            // Leading zeros are not stored. "0012.50" gives Digits "1250" and Scale 2; "0.005"
            // gives Digits "5" and Scale -2, one step down for each zero between the point and the
            // 5.
            if (ch != u'0' || (state & StateNonZero) != 0) {
                number.Digits.append(char(ch));
                if ((state & StateDecimal) == 0) {
                    ++number.Scale;
                }
                state |= StateNonZero;
            } else if ((state & StateDecimal) != 0) {
                --number.Scale;
            }
        } else if (ch == u'.' && HasStyle(styles, NumberStyles::AllowDecimalPoint)
                   && (state & StateDecimal) == 0) {
            state |= StateDecimal;
        } else if (ch == u',' && HasStyle(styles, NumberStyles::AllowThousands)
                   && (state & StateDigits) != 0 && (state & StateDecimal) == 0) {
            // a group separator: skipped
        } else {
            break;
        }
        ++p;
    }

    // Zeros count as digits here, so "0" and "5." pass while an empty text, "-" and "." do not.
    if ((state & StateDigits) == 0) {
        return std::nullopt;
    }

    // Exponent: only taken when digits follow the "e" and its optional sign.
    if ((at(p) == u'e' || at(p) == u'E') && HasStyle(styles, NumberStyles::AllowExponent)) {
        // A separate position is used for looking ahead; in "5e" p stays on the "e", which the
        // trailing part does not accept, so the text is rejected.
        qsizetype q = p + 1;
        bool negativeExponent = false;
        if (at(q) == u'+' || at(q) == u'-') {
            negativeExponent = at(q) == u'-';
            ++q;
        }
        if (IsAsciiDigit(at(q))) {
            int exponent = 0;
            while (IsAsciiDigit(at(q))) {
                // Accumulation stops once the limit is passed, so the value never exceeds 99999
                // and cannot overflow int, while the remaining digits are still consumed.
                if (exponent <= MaxExponent) {
                    exponent = exponent * 10 + int(at(q) - u'0');
                }
                ++q;
            }
            if (exponent > MaxExponent) {
                exponent = MaxExponent;
            }
            // "1.5e3" has Digits "15" and Scale 1, which becomes 4: 0.15 times 10000 is 1500.
            number.Scale += negativeExponent ? -exponent : exponent;
            p = q;
        }
    }

    // Trailing part: white space, a sign when none led, the closing parenthesis, the currency
    // symbol when none led.
    while (p < length) {
        const char16_t ch = at(p);
        if (!(IsNumberWhite(ch) && HasStyle(styles, NumberStyles::AllowTrailingWhite))) {
            if (HasStyle(styles, NumberStyles::AllowTrailingSign) && (state & StateSign) == 0
                && (ch == u'+' || ch == u'-')) {
                state |= StateSign;
                number.Negative = ch == u'-';
            } else if (ch == u')' && (state & StateParens) != 0) {
                // Clearing the bit makes a second ")" fail, and lets the final test detect a
                // parenthesis left open.
                state &= ~unsigned(StateParens);
            } else if (currencyPending && ch == CurrencySymbol) {
                currencyPending = false;
            } else {
                break;
            }
        }
        ++p;
    }

    if (p != length || (state & StateParens) != 0) {
        return std::nullopt;
    }
    if ((state & StateNonZero) == 0) {
        // Zero keeps its Scale (minus the places written, "0.00" gives -2) for exact types.
        number.Negative = false;
    }
    return number;
}

namespace {

//! The magnitude of an integral number, or nothing for a fraction or more than 64 bits.
std::optional<std::uint64_t> Magnitude(const NumberText& number)
{
    // Must come before the Scale test, which would reject a zero such as "0.00" for its Scale of
    // -2.
    if (number.Digits.isEmpty()) {
        return std::uint64_t{0};
    }
    if (number.Scale <= 0 || number.Scale > 20) {
        // Below 1 with a non-zero digit, or more than 20 integer digits.
        return std::nullopt;
    }
    const qsizetype integerDigits = number.Scale;
    // Digits beyond the integer part must all be zero: "12.00" gives 12, "12.50" nothing, and
    // "1.5e1" has Scale 2 and gives 15.
    for (qsizetype i = integerDigits; i < number.Digits.size(); ++i) {
        if (number.Digits[i] != '0') {
            return std::nullopt;
        }
    }
    std::uint64_t magnitude = 0;
    for (qsizetype i = 0; i < integerDigits; ++i) {
        // Places beyond the stored digits are zeros: "5e2" has one digit and Scale 3, giving 500.
        const unsigned digit = i < number.Digits.size() ? unsigned(number.Digits[i] - '0') : 0U;
        // Tests before multiplying, since unsigned overflow would wrap silently. At
        // 1844674407370955161 a next digit of 5 still fits and gives the maximum; a 6 is refused.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + digit;
    }
    return magnitude;
}

} // namespace

std::optional<std::uint64_t> ToUInt64(const NumberText& number)
{
    const auto magnitude = Magnitude(number);
    if (!magnitude || (number.Negative && *magnitude != 0)) {
        return std::nullopt;
    }
    return magnitude;
}

std::optional<std::int64_t> ToInt64(const NumberText& number)
{
    const auto value = Magnitude(number);
    if (!value) {
        return std::nullopt;
    }
    const std::uint64_t magnitude = *value;
    constexpr std::uint64_t maxPositive = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    if (number.Negative) {
        if (magnitude > maxPositive + 1) {
            return std::nullopt;
        }
        // The lowest value has no positive counterpart in 64 bits, so it is returned directly
        // instead of by negation.
        return magnitude == maxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                            : -std::int64_t(magnitude);
    }
    if (magnitude > maxPositive) {
        return std::nullopt;
    }
    return std::int64_t(magnitude);
}

std::optional<std::int32_t> ToInt32(const NumberText& number)
{
    const auto value = ToInt64(number);
    // The range is tested in 64 bits, before narrowing could change the value.
    if (!value || *value < std::numeric_limits<std::int32_t>::min()
        || *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return std::int32_t(*value);
}

double ToDouble(const NumberText& number)
{
    if (number.Digits.isEmpty()) {
        return 0.0;
    }
    // "12.50" becomes "0.1250e2", so all digits take part in a single rounding; from_chars expects
    // "." whatever the locale.
    QByteArray text = "0." + number.Digits + 'e' + QByteArray::number(number.Scale);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.constData(), text.constData() + text.size(), value);
    (void)end;
    // from_chars leaves value untouched when out of range, so the sign of Scale tells the two
    // cases apart: "1e400" has Scale 401 and gives infinity, "1e-400" has Scale -399 and gives
    // zero.
    if (error == std::errc::result_out_of_range) {
        value = number.Scale > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return number.Negative ? -value : value;
}

} // namespace Lumivast::Common::Types::detail

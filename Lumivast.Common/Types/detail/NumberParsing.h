#pragma once

#include <QByteArray>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace Lumivast::Common::Types::detail {

//! Which parts a number text may have, as flags (the platform's number styles).
enum class NumberStyles : unsigned
{
    None = 0,
    AllowLeadingWhite = 1U << 0,
    AllowTrailingWhite = 1U << 1,
    AllowLeadingSign = 1U << 2,
    AllowTrailingSign = 1U << 3,
    AllowParentheses = 1U << 4,
    AllowDecimalPoint = 1U << 5,
    AllowThousands = 1U << 6,
    AllowExponent = 1U << 7,
    AllowCurrencySymbol = 1U << 8,

    Integer = AllowLeadingWhite | AllowTrailingWhite | AllowLeadingSign,
    //! White space, sign (leading or trailing), decimal point and group separators.
    Number = Integer | AllowTrailingSign | AllowDecimalPoint | AllowThousands,
    Float = Integer | AllowDecimalPoint | AllowExponent,
    //! Everything: also parentheses for a negative number, an exponent and a currency symbol.
    Any = Number | AllowParentheses | AllowExponent | AllowCurrencySymbol,
};

constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) noexcept
{
    return NumberStyles(unsigned(a) | unsigned(b));
}

constexpr bool HasStyle(NumberStyles styles, NumberStyles flag) noexcept
{
    return (unsigned(styles) & unsigned(flag)) != 0;
}

//! A parsed number before conversion: its value is 0.Digits x 10^Scale, with the sign apart.
//! Digits are ASCII '1'..'9' first (leading zeros dropped); an empty Digits is zero, and then
//! -Scale is the number of decimal places written ("0.00" has Scale -2).
struct NumberText
{
    bool Negative = false;
    QByteArray Digits;
    int Scale = 0;
};

//! Parses a number written the culture-independent way ("." decimal point, "," group separator,
//! "+" and "-" signs, the generic currency sign U+00A4), allowing only the parts in `styles`.
//! The whole text must be consumed. Nothing is parsed by locale.
[[nodiscard]] std::optional<NumberText> ParseNumberText(QStringView text, NumberStyles styles);

//! The exact integer, or nothing when the number has a non-zero fraction or does not fit.
[[nodiscard]] std::optional<std::int64_t> ToInt64(const NumberText& number);
[[nodiscard]] std::optional<std::int32_t> ToInt32(const NumberText& number);
//! As ToInt64 for the unsigned 64-bit range ("-0" is zero, any other negative nothing).
[[nodiscard]] std::optional<std::uint64_t> ToUInt64(const NumberText& number);
//! The nearest double; magnitudes beyond its range give an infinity, tiny ones zero.
[[nodiscard]] double ToDouble(const NumberText& number);

//! True for the white space the number parser skips: space and U+0009..U+000D.
[[nodiscard]] constexpr bool IsNumberWhite(char16_t ch) noexcept
{
    return ch == u' ' || (ch >= u'\t' && ch <= u'\r');
}

} // namespace Lumivast::Common::Types::detail

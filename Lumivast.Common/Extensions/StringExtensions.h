#pragma once

#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/Types/Decimal.h"
#include "Lumivast.Common/Types/detail/TolerantParsing.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <concepts>
#include <cstdint>

namespace Lumivast::Common::Extensions {

//! Tests, clean-ups and tolerant parsing of texts. Every operation takes the text first; a null
//! text throws ArgumentNullException("str") unless the operation says otherwise. Regular
//! expressions are searched anywhere in the text unless anchored, case-sensitively.
//! Punctuation means the Unicode punctuation categories (connector, dash, open, close, initial
//! and final quote, other): "." "," "-" "!" "?" "'" "(" ")" "/" "\" "@" "#" "%" "&" "*" are
//! punctuation, "+" "=" "$" "<" are not.
class StringExtensions
{
public:
    StringExtensions() = delete;

    //! Optional white space and "+", then at least nine digits, each optionally followed by
    //! white space or "-".
    static const QString PhoneNumberRegex;
    //! Only ASCII letters, at least one.
    static const QString CharactersRegex;
    //! The RFC 5322 address grammar; lower-case letters only, not anchored.
    static const QString EmailRegex;

    [[nodiscard]] static bool IsEmail(const QString& str);
    [[nodiscard]] static bool IsPhoneNumber(const QString& str);
    [[nodiscard]] static bool IsCharacterString(const QString& str);
    //! Keeps decimal digits and punctuation ("-", "." and "," stay; letters, spaces, "+" go).
    [[nodiscard]] static QString RemoveAllNonNumericChars(const QString& str);

    //! 32- and 64-bit integers, float and double (every number part allowed, culture-
    //! independent), bool ("true"/"false" in any case) and DateTime (ISO 8601 or a form of the
    //! current locale); the parsed value, else `fallbackValue`. Any other T, and a null text,
    //! give `fallbackValue`.
    template <typename T>
    [[deprecated("Diese Methode wirft keinen Fehler, wenn für T keine Konvertierung vorhanden ist!")]]
    [[nodiscard]] static T CarefullyParse(const QString& value, T fallbackValue);

    //! Every punctuation character read as the decimal point, trailing points dropped, then
    //! parsed as a culture-independent decimal (white space, sign, groups; no exponent). "3,5"
    //! and "12," parse; "1.234,5" does not. `d` holds the value, or zero when false.
    [[nodiscard]] static bool TryParseDecimalAnyPunctuation(const QString& str, Types::Decimal& d,
                                                            bool minusAsPunctiation);
    [[nodiscard]] static QString RemovePunctuation(const QString& str);
    //! "-" stays unless `minusAsPunctiation`.
    [[nodiscard]] static QString ReplacePunctuation(const QString& str, QChar replaceWith,
                                                    bool minusAsPunctiation);
    //! "-" counts only when `minusAsPunctiation`.
    [[nodiscard]] static int CountPunctuation(const QString& str, bool minusAsPunctiation);
    //! The parts between separators, empty parts dropped.
    [[nodiscard]] static QStringList SplitToList(const QString& str, QChar separator);
    //! The first `maxLength` characters; ArgumentOutOfRangeException("maxLength") when negative.
    [[nodiscard]] static QString CutToCharacterCount(const QString& str, int maxLength);
    //! True for a null, empty or all-white-space text (never throws).
    [[nodiscard]] static bool IsNullOrWhiteSpace(const QString& str) noexcept;
};

template <typename T>
T StringExtensions::CarefullyParse(const QString& value, T fallbackValue)
{
    if (value.isNull()) {
        return fallbackValue;
    }
    if constexpr (std::same_as<T, std::int32_t>) {
        return Types::detail::ParseInt32Any(value).value_or(fallbackValue);
    } else if constexpr (std::same_as<T, std::int64_t>) {
        return Types::detail::ParseInt64Any(value).value_or(fallbackValue);
    } else if constexpr (std::same_as<T, float>) {
        return Types::detail::ParseSingleAny(value).value_or(fallbackValue);
    } else if constexpr (std::same_as<T, double>) {
        return Types::detail::ParseDoubleAny(value).value_or(fallbackValue);
    } else if constexpr (std::same_as<T, bool>) {
        return Types::detail::ParseBoolean(value).value_or(fallbackValue);
    } else if constexpr (std::same_as<T, System::DateTime>) {
        return Types::detail::ParseDateTimeLenient(value).value_or(fallbackValue);
    } else {
        return fallbackValue;
    }
}

} // namespace Lumivast::Common::Extensions

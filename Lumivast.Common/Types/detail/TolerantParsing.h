#pragma once

#include "Lumivast.Common/System/DateTime.h"

#include <QString>

#include <cstdint>
#include <optional>

// The parsers behind the conversions that fall back instead of failing. Numbers are read the
// culture-independent way with every number part allowed (sign before or after, parentheses,
// groups, decimal point, exponent, currency sign).
namespace Lumivast::Common::Types::detail {

//! "true" or "false" in any letter case, white space around it allowed.
[[nodiscard]] std::optional<bool> ParseBoolean(const QString& text);
//! An integer; a fraction of zeros only and an exponent are allowed ("1e3", "12.00").
[[nodiscard]] std::optional<std::int32_t> ParseInt32Any(const QString& text);
[[nodiscard]] std::optional<std::int64_t> ParseInt64Any(const QString& text);
//! Also "NaN", "Infinity" and "-Infinity" in any letter case; beyond the range: an infinity.
[[nodiscard]] std::optional<double> ParseDoubleAny(const QString& text);
[[nodiscard]] std::optional<float> ParseSingleAny(const QString& text);
//! ISO 8601 first, then the date and date-time forms of the current locale (with a four-digit
//! year as well where the locale writes two). Nothing when no form matches.
[[nodiscard]] std::optional<System::DateTime> ParseDateTimeLenient(const QString& text);

} // namespace Lumivast::Common::Types::detail

#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

namespace Lumivast::Common::Parser::detail {

//! How reading a field as an integer ended.
enum class IntegerOutcome
{
    Parsed,
    Malformed,
    OutOfRange,
};

//! A decimal integer with optional blanks around it and an optional leading sign, checked
//! against [min, max]; the value is set only for `Parsed`.
[[nodiscard]] IntegerOutcome ParseInteger(QStringView text, std::int64_t min, std::int64_t max,
                                          std::int64_t& value);

} // namespace Lumivast::Common::Parser::detail

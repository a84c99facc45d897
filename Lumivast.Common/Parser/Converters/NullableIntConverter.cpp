/*
 * Reads and writes an optional 32-bit integer field, folding malformed and out-of-range text alike
 * into no value.
 */
#include "Lumivast.Common/Parser/Converters/NullableIntConverter.h"

#include "Lumivast.Common/Parser/detail/IntegerParsing.h"

#include <limits>

namespace Lumivast::Common::Parser::Converters {

std::optional<std::int32_t> NullableIntConverter::From(const QString& input) const
{
    std::int64_t value = 0;
    // These bounds keep the narrowing cast below lossless: 2147483648 is one above the maximum, so
    // it gives nothing.
    if (detail::ParseInteger(input, std::numeric_limits<std::int32_t>::min(),
                             std::numeric_limits<std::int32_t>::max(), value)
        != detail::IntegerOutcome::Parsed)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

QString NullableIntConverter::To(const std::optional<std::int32_t>& output, int width) const
{
    return output ? QString::number(*output).leftJustified(width) : QStringLiteral("");
}

} // namespace Lumivast::Common::Parser::Converters

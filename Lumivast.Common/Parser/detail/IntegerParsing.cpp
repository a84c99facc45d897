/*
 * Parses integer text in two stages, syntax first and then size, so that callers can tell the two
 * failures apart.
 */
#include "Lumivast.Common/Parser/detail/IntegerParsing.h"

#include "Lumivast.Common/Types/detail/NumberParsing.h"

namespace Lumivast::Common::Parser::detail {

namespace Number = Types::detail;

IntegerOutcome ParseInteger(QStringView text, std::int64_t min, std::int64_t max, std::int64_t& value)
{
    const auto number = Number::ParseNumberText(text, Number::NumberStyles::Integer);
    if (!number)
        return IntegerOutcome::Malformed;
    // A number beyond 64 bits yields no value here and is reported like one outside the caller's
    // bounds.
    const auto whole = Number::ToInt64(*number);
    if (!whole || *whole < min || *whole > max)
        return IntegerOutcome::OutOfRange;
    value = *whole;
    return IntegerOutcome::Parsed;
}

} // namespace Lumivast::Common::Parser::detail

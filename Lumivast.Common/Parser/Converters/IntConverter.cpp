/*
 * Converts between field text and a 32-bit integer. From leaves the parsing to ParseInteger and
 * turns its outcome into a value or one of two exceptions.
 */
#include "Lumivast.Common/Parser/Converters/IntConverter.h"

#include "Lumivast.Common/Parser/detail/IntegerParsing.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <limits>

namespace Lumivast::Common::Parser::Converters {

std::int32_t IntConverter::From(const QString& input) const
{
    std::int64_t value = 0;
    // The limits passed here make 2147483648 an OutOfRange outcome, so the narrowing cast below
    // cannot lose bits.
    switch (detail::ParseInteger(input, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max(), value)) {
    case detail::IntegerOutcome::Parsed:
        return static_cast<std::int32_t>(value);
    case detail::IntegerOutcome::OutOfRange:
        throw System::OverflowException(QStringLiteral("Value was either too large or too small for an Int32."));
    case detail::IntegerOutcome::Malformed:
        break;
    }
    throw System::FormatException(QStringLiteral("The input string '%1' was not in a correct format.").arg(input));
}

QString IntConverter::To(const std::int32_t& output, int width) const
{
    // leftJustified pads but does not cut: 42 at width 5 gains three blanks, while 12345 at width
    // 3 keeps all five characters.
    return QString::number(output).leftJustified(width);
}

} // namespace Lumivast::Common::Parser::Converters

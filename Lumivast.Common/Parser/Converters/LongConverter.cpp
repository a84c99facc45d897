/*
 * Converts between field text and a 64-bit integer, using the same ParseInteger outcomes as
 * IntConverter but with the full 64-bit range.
 */
#include "Lumivast.Common/Parser/Converters/LongConverter.h"

#include "Lumivast.Common/Parser/detail/IntegerParsing.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <limits>

namespace Lumivast::Common::Parser::Converters {

std::int64_t LongConverter::From(const QString& input) const
{
    std::int64_t value = 0;
    switch (detail::ParseInteger(input, std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max(), value)) {
    case detail::IntegerOutcome::Parsed:
        return value;
    case detail::IntegerOutcome::OutOfRange:
        throw System::OverflowException(QStringLiteral("Value was either too large or too small for an Int64."));
    // Malformed text leaves the switch for the FormatException below, keeping it distinct from a
    // well-formed number that is too large.
    case detail::IntegerOutcome::Malformed:
        break;
    }
    throw System::FormatException(QStringLiteral("The input string '%1' was not in a correct format.").arg(input));
}

QString LongConverter::To(const std::int64_t& output, int /*width*/) const
{
    // The width is ignored, so 42 gives "42" at any width; a caller needing a full-width field
    // must pad it.
    return QString::number(output);
}

} // namespace Lumivast::Common::Parser::Converters

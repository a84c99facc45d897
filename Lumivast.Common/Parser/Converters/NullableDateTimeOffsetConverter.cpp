/*
 * Reads an optional date field: blank or all-zero text gives no value, and other text goes to the
 * exact parser of DateTimeOffsetConverter, whose exceptions pass through to the caller.
 */
#include "Lumivast.Common/Parser/Converters/NullableDateTimeOffsetConverter.h"

#include "Lumivast.Common/Parser/Converters/DateTimeOffsetConverter.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::Parser::Converters {

std::optional<System::DateTimeOffset> NullableDateTimeOffsetConverter::From(const QString& input) const
{
    // Both placeholders must be caught before the date parser is called.
    if (input.trimmed().isEmpty() || input == QLatin1String("00000000"))
        return std::nullopt;
    return DateTimeOffsetConverter::ParseExactDate(input);
}

QString NullableDateTimeOffsetConverter::To(const std::optional<System::DateTimeOffset>& /*output*/,
                                            int /*width*/) const
{
    throw System::NotImplementedException();
}

} // namespace Lumivast::Common::Parser::Converters

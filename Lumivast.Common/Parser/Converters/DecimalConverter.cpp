/*
 * Reads a decimal with an implied point by inserting the point, then parsing: with 2 places,
 * "00150" becomes "001.50". A failure in either step passes to the caller.
 */
#include "Lumivast.Common/Parser/Converters/DecimalConverter.h"

#include "Lumivast.Common/Parser/detail/DecimalPoint.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::Parser::Converters {

Types::Decimal DecimalConverter::From(const QString& input) const
{
    return Types::Decimal::Parse(detail::InsertDecimalPoint(input, _nachkommastellen));
}

QString DecimalConverter::To(const Types::Decimal& /*output*/, int /*width*/) const
{
    throw System::NotImplementedException();
}

} // namespace Lumivast::Common::Parser::Converters

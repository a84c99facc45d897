/*
 * Turns a node kind into its enumerator name through Boost.Describe; a value missing from the
 * BOOST_DESCRIBE_ENUM list comes back as "Unknown".
 */
#include "Lumivast.Common/Linq/Expressions/ExpressionType.h"

#include <boost/describe/enum_to_string.hpp>

namespace Lumivast::Common::Linq::Expressions {

QString ExpressionTypeName(ExpressionType type)
{
    return QString::fromLatin1(boost::describe::enum_to_string(type, "Unknown"));
}

} // namespace Lumivast::Common::Linq::Expressions

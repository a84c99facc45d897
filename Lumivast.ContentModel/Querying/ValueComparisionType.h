#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace Lumivast::ContentModel::Querying {

//! How a property filter compares the property with its value. The numbers are fixed, not a
//! running count.
enum class ValueComparisionType : std::int32_t
{
    Equal = 13,
    NotEqual = 35,
    GreaterThan = 15,
    GreaterThanOrEqual = 16,
    LessThan = 20,
    LessThanOrEqual = 21,
};
BOOST_DESCRIBE_ENUM(ValueComparisionType, Equal, NotEqual, GreaterThan, GreaterThanOrEqual, LessThan,
                    LessThanOrEqual)

} // namespace Lumivast::ContentModel::Querying

#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace Lumivast::ContentModel::Querying {

//! How the filters and sub-predicates of one predicate combine.
enum class FilterCombinationOperator : std::int32_t
{
    And = 0,
    Or = 1,
};
BOOST_DESCRIBE_ENUM(FilterCombinationOperator, And, Or)

} // namespace Lumivast::ContentModel::Querying

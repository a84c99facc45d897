#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace Lumivast::ContentModel::Querying {

//! The direction of one sort key. Consumers treat every value other than Ascending as descending.
enum class SortDirection : std::int32_t
{
    Ascending = 0,
    Descending = 1,
};
BOOST_DESCRIBE_ENUM(SortDirection, Ascending, Descending)

} // namespace Lumivast::ContentModel::Querying

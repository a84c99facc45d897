#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace Lumivast::ContentModel::Collections::Diff {

//! How an object of a new collection relates to the old collection.
enum class EnumerableDifference : std::int32_t
{
    None = 0, //!< unchanged
    Added = 1,
    Removed = 2,
    Modified = 3, //!< the same entity with different content
};
BOOST_DESCRIBE_ENUM(EnumerableDifference, None, Added, Removed, Modified)

} // namespace Lumivast::ContentModel::Collections::Diff

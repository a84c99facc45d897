#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace Lumivast::ContentModel::Threading {

//! What an exclusive task does with a request that comes while a run is in flight.
enum class ExclusiveTaskBehaviour : std::int32_t
{
    IgnoreWhileRunning = 0, //!< the request shares the completion of the run in flight
    CancelPreviousRun = 1,  //!< the run in flight is cancelled and a new one starts
};
BOOST_DESCRIBE_ENUM(ExclusiveTaskBehaviour, IgnoreWhileRunning, CancelPreviousRun)

} // namespace Lumivast::ContentModel::Threading

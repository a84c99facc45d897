#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace Lumivast::Common::Types::DisplayInfo {

//! The rotation of the screen in degrees.
enum class ScreenOrientation : std::int32_t
{
    Unknown = -1,
    Portrait = 0,
    LandscapeLeft = 90,
    PortraitUpsideDown = 180,
    LandscapeRight = 270,
};

BOOST_DESCRIBE_ENUM(ScreenOrientation, Unknown, Portrait, LandscapeLeft, PortraitUpsideDown,
                    LandscapeRight)

} // namespace Lumivast::Common::Types::DisplayInfo

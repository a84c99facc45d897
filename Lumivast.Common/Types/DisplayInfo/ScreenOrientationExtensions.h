/*
 * Groups the four known rotations into two classes by plain comparison, also in constant
 * expressions.
 */
#pragma once

#include "Lumivast.Common/Types/DisplayInfo/ScreenOrientation.h"

namespace Lumivast::Common::Types::DisplayInfo {

//! Portrait or landscape; Unknown and any other number are neither.
class ScreenOrientationExtensions
{
public:
    ScreenOrientationExtensions() = delete;

    // A false result doesn't imply landscape, since Unknown (-1) fails both tests.
    [[nodiscard]] static constexpr bool IsPortrait(ScreenOrientation orientation) noexcept
    {
        return orientation == ScreenOrientation::Portrait
               || orientation == ScreenOrientation::PortraitUpsideDown;
    }
    // Degrees aren't reduced: 90 matches, but a cast 450 doesn't.
    [[nodiscard]] static constexpr bool IsLandscape(ScreenOrientation orientation) noexcept
    {
        return orientation == ScreenOrientation::LandscapeLeft
               || orientation == ScreenOrientation::LandscapeRight;
    }
};

} // namespace Lumivast::Common::Types::DisplayInfo

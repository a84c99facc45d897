/*
 * Checks by a table how screen orientations are sorted into portrait and landscape, including
 * values that belong to neither.
 */
#include "Lumivast.Common/Types/DisplayInfo/ScreenOrientationExtensions.h"

#include <gtest/gtest.h>

using namespace Lumivast::Common::Types::DisplayInfo;

TEST(ScreenOrientationExtensionsTest, PortraitAndLandscape)
{
    struct Case
    {
        ScreenOrientation orientation;
        bool portrait, landscape;
    };
    // The casts 45 and 360 show that an angle is neither rounded to the nearest orientation nor
    // wrapped after a full turn; such values, like Unknown, answer no to both questions.
    for (const Case& c : {Case{ScreenOrientation::Portrait, true, false},
                          Case{ScreenOrientation::PortraitUpsideDown, true, false},
                          Case{ScreenOrientation::LandscapeLeft, false, true},
                          Case{ScreenOrientation::LandscapeRight, false, true},
                          Case{ScreenOrientation::Unknown, false, false},
                          Case{ScreenOrientation(45), false, false},
                          Case{ScreenOrientation(360), false, false}}) {
        EXPECT_EQ(ScreenOrientationExtensions::IsPortrait(c.orientation), c.portrait) << int(c.orientation);
        EXPECT_EQ(ScreenOrientationExtensions::IsLandscape(c.orientation), c.landscape) << int(c.orientation);
    }
    // The enumerator's number is an angle in degrees.
    EXPECT_EQ(int(ScreenOrientation::LandscapeRight), 270);
}

/*
 * Abstract read-only interface to the screen's orientation, size and density.
 */
#pragma once

#include "Lumivast.Common/Types/DisplayInfo/ScreenOrientation.h"

namespace Lumivast::Common::Types::DisplayInfo {

//! Facts about the screen.
class IDisplayInfoProvider
{
public:
    virtual ~IDisplayInfoProvider() = default;

    [[nodiscard]] virtual ScreenOrientation Orientation() const = 0;
    [[nodiscard]] virtual double Height() const = 0;
    [[nodiscard]] virtual double Width() const = 0;
    [[nodiscard]] virtual double Density() const = 0;

protected:
    // Protected, so code that holds only the interface can't copy through it and slice off the
    // implementation's own state.
    IDisplayInfoProvider() = default;
    IDisplayInfoProvider(const IDisplayInfoProvider&) = default;
    IDisplayInfoProvider& operator=(const IDisplayInfoProvider&) = default;
};

} // namespace Lumivast::Common::Types::DisplayInfo

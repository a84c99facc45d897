#pragma once

#include <cstdint>

namespace Lumivast::MediaViewer::Core::Models {

//! A width and a height in pixels.
struct Size
{
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

} // namespace Lumivast::MediaViewer::Core::Models

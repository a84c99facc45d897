#pragma once

#include "Lumivast.MediaViewer.Core/Models/Size.h"

#include <QByteArray>

namespace Lumivast::MediaViewer::Core {

//! The encoded image of a thumbnail and its size.
struct Thumbnail
{
    QByteArray Image;
    Models::Size Size;
};

} // namespace Lumivast::MediaViewer::Core

#pragma once

#include "Lumivast.MediaViewer.Core/Services/Viewer/IViewer.h"

#include <memory>

namespace Lumivast::MediaViewer::Core::Services::ViewerRegistry {

//! Picks the viewer for a blob by its media type.
class IViewerRegistry
{
public:
    virtual ~IViewerRegistry() = default;

    //! The viewer that shows the blob, or null.
    [[nodiscard]] virtual std::shared_ptr<Viewer::IViewer> GetViewerForBlob(const Viewer::IViewer::Blob& blob) const = 0;
    //! The viewer that draws the blob's thumbnail, or null.
    [[nodiscard]] virtual std::shared_ptr<Viewer::IViewer>
    GetThumbnailGeneratorForBlob(const Viewer::IViewer::Blob& blob) const = 0;

protected:
    IViewerRegistry() = default;
    IViewerRegistry(const IViewerRegistry&) = default;
    IViewerRegistry& operator=(const IViewerRegistry&) = default;
};

} // namespace Lumivast::MediaViewer::Core::Services::ViewerRegistry

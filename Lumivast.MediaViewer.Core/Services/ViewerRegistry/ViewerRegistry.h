#pragma once

#include "Lumivast.MediaViewer.Core/Services/ViewerRegistry/IViewerRegistry.h"

#include <memory>
#include <vector>

namespace Lumivast::MediaViewer::Core::Services::ViewerRegistry {

//! The viewers in registration order; the first that accepts a blob's media type serves it, and
//! the fallback viewer (if any) serves the rest. Register the viewers at start-up, before the
//! registry is shared: it takes no lock.
class ViewerRegistry : public IViewerRegistry
{
public:
    //! Appends the viewer; duplicates are kept. A null viewer is never chosen.
    void Register(std::shared_ptr<Viewer::IViewer> viewer);

    [[nodiscard]] const std::shared_ptr<Viewer::IViewer>& FallbackViewer() const noexcept { return _fallbackViewer; }
    void SetFallbackViewer(std::shared_ptr<Viewer::IViewer> fallbackViewer) { _fallbackViewer = std::move(fallbackViewer); }

    //! The first viewer that can show blobs and accepts the blob's media type (a null one for a
    //! missing blob), else the fallback viewer.
    [[nodiscard]] std::shared_ptr<Viewer::IViewer> GetViewerForBlob(const Viewer::IViewer::Blob& blob) const override;
    //! The first viewer that can draw thumbnails and accepts the blob's media type, else the
    //! fallback viewer.
    [[nodiscard]] std::shared_ptr<Viewer::IViewer>
    GetThumbnailGeneratorForBlob(const Viewer::IViewer::Blob& blob) const override;

private:
    std::vector<std::shared_ptr<Viewer::IViewer>> _viewers;
    std::shared_ptr<Viewer::IViewer> _fallbackViewer;
};

} // namespace Lumivast::MediaViewer::Core::Services::ViewerRegistry

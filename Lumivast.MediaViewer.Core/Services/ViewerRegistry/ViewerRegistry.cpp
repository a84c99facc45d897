/*
 * Both lookups turn the blob into its media type text once, then walk the viewers from the start,
 * differing only in the ability they ask for.
 */
#include "Lumivast.MediaViewer.Core/Services/ViewerRegistry/ViewerRegistry.h"

namespace Lumivast::MediaViewer::Core::Services::ViewerRegistry {

using Viewer::IViewer;

namespace {

// A null text stands for a missing blob, so it still goes through the viewers' own media type
// test.
QString MimetypeOf(const IViewer::Blob& blob)
{
    return blob ? blob->GetMimetype() : QString();
}

} // namespace

void ViewerRegistry::Register(std::shared_ptr<IViewer> viewer)
{
    _viewers.push_back(std::move(viewer));
}

std::shared_ptr<IViewer> ViewerRegistry::GetViewerForBlob(const IViewer::Blob& blob) const
{
    const QString mime = MimetypeOf(blob);
    for (const auto& viewer : _viewers) {
        if (viewer && viewer->CanShowBlob() && viewer->CanShowMimeType(mime))
            return viewer;
    }
    // The fallback is returned without being asked what it accepts, and is null when none was set.
    return _fallbackViewer;
}

std::shared_ptr<IViewer> ViewerRegistry::GetThumbnailGeneratorForBlob(const IViewer::Blob& blob) const
{
    const QString mime = MimetypeOf(blob);
    for (const auto& viewer : _viewers) {
        if (viewer && viewer->CanGenerateThumbnail() && viewer->CanShowMimeType(mime))
            return viewer;
    }
    return _fallbackViewer;
}

} // namespace Lumivast::MediaViewer::Core::Services::ViewerRegistry

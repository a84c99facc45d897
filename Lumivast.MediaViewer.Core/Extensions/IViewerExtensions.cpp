/*
 * Turns calls on an attachment into calls on its blob and hands back the viewer's own task.
 */
#include "Lumivast.MediaViewer.Core/Extensions/IViewerExtensions.h"

namespace Lumivast::MediaViewer::Core::Extensions {

namespace {

// An already finished task, which lets ShowItemAttachment stay a plain function and still return
// something to await.
QCoro::Task<void> Nothing()
{
    co_return;
}

} // namespace

QCoro::Task<std::optional<Thumbnail>>
IViewerExtensions::GenerateThumbnail(Services::Viewer::IViewer& viewer,
                                     const std::shared_ptr<Models::IItemAttachment>& attachment, Models::Size size)
{
    // A missing attachment is not an error here; the viewer receives a null blob and decides the
    // result.
    return viewer.GenerateThumbnail(attachment ? attachment->GetBlob() : nullptr, size);
}

QCoro::Task<void> IViewerExtensions::ShowItemAttachment(const std::shared_ptr<Services::Viewer::IViewer>& viewer,
                                                        const std::shared_ptr<Models::IItemAttachment>& attachment)
{
    if (!viewer)
        return Nothing();
    // Without an attachment the viewer is still called, with a null blob and a null name.
    return viewer->ShowBlob(attachment ? attachment->GetBlob() : nullptr,
                            attachment ? attachment->GetName() : QString());
}

} // namespace Lumivast::MediaViewer::Core::Extensions

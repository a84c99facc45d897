/*
 * Answers registry lookups for an attachment by passing on its blob, so the choice of viewer stays
 * entirely with the registry.
 */
#include "Lumivast.MediaViewer.Core/Extensions/IViewerRegistryExtensions.h"

namespace Lumivast::MediaViewer::Core::Extensions {

std::shared_ptr<Services::Viewer::IViewer>
IViewerRegistryExtensions::GetViewerForAttachment(const Services::ViewerRegistry::IViewerRegistry& registry,
                                                  const std::shared_ptr<Models::IItemAttachment>& attachment)
{
    // The registry is asked even when there is no blob, so it must accept null. An attachment
    // whose blob is not loaded looks the same to it as no attachment.
    return registry.GetViewerForBlob(attachment ? attachment->GetBlob() : nullptr);
}

std::shared_ptr<Services::Viewer::IViewer>
IViewerRegistryExtensions::GetThumbnailGeneratorForAttachment(const Services::ViewerRegistry::IViewerRegistry& registry,
                                                              const std::shared_ptr<Models::IItemAttachment>& attachment)
{
    return registry.GetThumbnailGeneratorForBlob(attachment ? attachment->GetBlob() : nullptr);
}

} // namespace Lumivast::MediaViewer::Core::Extensions

#pragma once

#include "Lumivast.MediaViewer.Core/Models/IItemAttachment.h"
#include "Lumivast.MediaViewer.Core/Services/ViewerRegistry/IViewerRegistry.h"

#include <memory>

namespace Lumivast::MediaViewer::Core::Extensions {

//! The registry's choices for an attachment: those for its blob (a missing one for a missing
//! attachment).
class IViewerRegistryExtensions
{
public:
    IViewerRegistryExtensions() = delete;

    [[nodiscard]] static std::shared_ptr<Services::Viewer::IViewer>
    GetViewerForAttachment(const Services::ViewerRegistry::IViewerRegistry& registry,
                           const std::shared_ptr<Models::IItemAttachment>& attachment);
    [[nodiscard]] static std::shared_ptr<Services::Viewer::IViewer>
    GetThumbnailGeneratorForAttachment(const Services::ViewerRegistry::IViewerRegistry& registry,
                                       const std::shared_ptr<Models::IItemAttachment>& attachment);
};

} // namespace Lumivast::MediaViewer::Core::Extensions

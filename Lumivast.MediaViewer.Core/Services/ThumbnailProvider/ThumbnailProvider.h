#pragma once

#include "Lumivast.MediaViewer.Core/Services/ThumbnailProvider/IThumbnailProvider.h"
#include "Lumivast.MediaViewer.Core/Services/ViewerRegistry/IViewerRegistry.h"

#include <memory>

namespace Lumivast::MediaViewer::Core::Services::ThumbnailProvider {

//! Draws an item's thumbnail from the blob of its first attachment, with the viewer the registry
//! picks for it.
class ThumbnailProvider : public IThumbnailProvider
{
public:
    explicit ThumbnailProvider(std::shared_ptr<ViewerRegistry::IViewerRegistry> registry);

    //! The generator's thumbnail of the first attachment's blob (asked for a missing blob when
    //! the item, its attachment list or the attachment is missing); none without a generator.
    [[nodiscard]] QCoro::Task<std::optional<Thumbnail>> LoadThumbnail(std::shared_ptr<Models::IItem> item,
                                                                     Models::Size thumbnailSize) override;

private:
    std::shared_ptr<ViewerRegistry::IViewerRegistry> _registry;
};

} // namespace Lumivast::MediaViewer::Core::Services::ThumbnailProvider

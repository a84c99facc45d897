#pragma once

#include "Lumivast.MediaViewer.Core/Models/IItem.h"
#include "Lumivast.MediaViewer.Core/Models/Size.h"
#include "Lumivast.MediaViewer.Core/Thumbnail.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace Lumivast::MediaViewer::Core::Services::ThumbnailProvider {

//! Supplies the thumbnail of a media item.
class IThumbnailProvider
{
public:
    virtual ~IThumbnailProvider() = default;

    //! The thumbnail of the item at the size, or none.
    [[nodiscard]] virtual QCoro::Task<std::optional<Thumbnail>> LoadThumbnail(std::shared_ptr<Models::IItem> item,
                                                                             Models::Size thumbnailSize) = 0;

protected:
    IThumbnailProvider() = default;
    IThumbnailProvider(const IThumbnailProvider&) = default;
    IThumbnailProvider& operator=(const IThumbnailProvider&) = default;
};

} // namespace Lumivast::MediaViewer::Core::Services::ThumbnailProvider

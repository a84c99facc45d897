#pragma once

#include "Lumivast.BlobStorage/Models/IBlob.h"
#include "Lumivast.MediaViewer.Core/Models/Size.h"
#include "Lumivast.MediaViewer.Core/Thumbnail.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace Lumivast::MediaViewer::Core::Services::Viewer {

//! A platform viewer of blobs of some media types, which may also draw thumbnails of them.
class IViewer
{
public:
    using Blob = std::shared_ptr<BlobStorage::Models::IBlob<QUuid>>;

    virtual ~IViewer() = default;

    //! Whether the viewer handles the media type text (null for a missing blob).
    [[nodiscard]] virtual bool CanShowMimeType(const QString& mime) const = 0;
    [[nodiscard]] virtual bool CanShowBlob() const = 0;
    [[nodiscard]] virtual QCoro::Task<void> ShowBlob(Blob blob, QString name) = 0;
    [[nodiscard]] virtual bool CanGenerateThumbnail() const = 0;
    //! A thumbnail of the blob at the size, or none.
    [[nodiscard]] virtual QCoro::Task<std::optional<Thumbnail>> GenerateThumbnail(Blob blob, Models::Size size) = 0;

protected:
    IViewer() = default;
    IViewer(const IViewer&) = default;
    IViewer& operator=(const IViewer&) = default;
};

} // namespace Lumivast::MediaViewer::Core::Services::Viewer

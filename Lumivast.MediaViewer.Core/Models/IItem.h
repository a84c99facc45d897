/*
 * Defines the accessors through which viewer code reads and changes a media item, independent of
 * how the item is stored.
 */
#pragma once

#include "Lumivast.Common/System/DateTimeOffset.h"
#include "Lumivast.MediaViewer.Core/Models/IItemAttachment.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace Lumivast::MediaViewer::Core::Models {

//! A media item with its attachments.
class IItem
{
public:
    using AttachmentList = std::vector<std::shared_ptr<IItemAttachment>>;

    virtual ~IItem() = default;

    [[nodiscard]] virtual QUuid GetId() const = 0;
    virtual void SetId(QUuid id) = 0;
    // ThumbnailProvider does not consult this identifier; it works from the first attachment.
    [[nodiscard]] virtual std::optional<QUuid> GetThumbnailId() const = 0;
    virtual void SetThumbnailId(std::optional<QUuid> thumbnailId) = 0;
    [[nodiscard]] virtual QString GetName() const = 0;
    virtual void SetName(QString name) = 0;
    [[nodiscard]] virtual bool GetFavorite() const = 0;
    virtual void SetFavorite(bool favorite) = 0;
    [[nodiscard]] virtual Common::System::DateTimeOffset GetCreationDate() const = 0;
    virtual void SetCreationDate(Common::System::DateTimeOffset creationDate) = 0;
    //! The attachments; none when the list is absent (not loaded).
    [[nodiscard]] virtual std::optional<AttachmentList> GetAttachments() const = 0;
    // Order matters, because ThumbnailProvider uses only the front entry. An absent list and an
    // empty one are distinct values, though both leave it without a blob.
    virtual void SetAttachments(std::optional<AttachmentList> attachments) = 0;

protected:
    // Copying is protected so that an item cannot be sliced through the interface, while
    // implementing classes can still be copyable.
    IItem() = default;
    IItem(const IItem&) = default;
    IItem& operator=(const IItem&) = default;
};

} // namespace Lumivast::MediaViewer::Core::Models

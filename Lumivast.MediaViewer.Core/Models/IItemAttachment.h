/*
 * Defines the link between a media item and a blob, carrying both identifiers and, when loaded,
 * the blob itself.
 */
#pragma once

#include "Lumivast.BlobStorage/Models/IBlob.h"

#include <QString>
#include <QUuid>

#include <memory>

namespace Lumivast::MediaViewer::Core::Models {

//! A blob attached to a media item.
class IItemAttachment
{
public:
    virtual ~IItemAttachment() = default;

    [[nodiscard]] virtual QUuid GetId() const = 0;
    virtual void SetId(QUuid id) = 0;
    [[nodiscard]] virtual QUuid GetItemId() const = 0;
    virtual void SetItemId(QUuid itemId) = 0;
    // The identifier and the blob have separate setters, and nothing in this interface keeps them
    // in step. GetBlob may be null even when an identifier is set.
    [[nodiscard]] virtual QUuid GetBlobId() const = 0;
    virtual void SetBlobId(QUuid blobId) = 0;
    //! The attached blob; may be null (not loaded).
    [[nodiscard]] virtual std::shared_ptr<BlobStorage::Models::IBlob<QUuid>> GetBlob() const = 0;
    virtual void SetBlob(std::shared_ptr<BlobStorage::Models::IBlob<QUuid>> blob) = 0;
    [[nodiscard]] virtual QString GetName() const = 0;
    virtual void SetName(QString name) = 0;

protected:
    // Protected so that only implementing classes can copy, which prevents slicing through a base
    // reference.
    IItemAttachment() = default;
    IItemAttachment(const IItemAttachment&) = default;
    IItemAttachment& operator=(const IItemAttachment&) = default;
};

} // namespace Lumivast::MediaViewer::Core::Models

#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/SyncEntity.h"

#include <boost/describe.hpp>

#include <QUuid>

namespace Lumivast::EntityModel::Synchronization::Models::Database::Blob {

//! One pending upload of a blob's file: the id of the Blob row whose file still has to go to the
//! server. Bookkeeping of this device only, written through the plain connection and never
//! synchronised; several rows may name the same blob.
struct BlobUploadIdentity : public SyncEntity
{
    QUuid BlobId;

    //! Every member at its default, as rows are read back.
    BlobUploadIdentity() = default;
    //! A new record for the blob, with a new random Id.
    explicit BlobUploadIdentity(QUuid blobId)
        : BlobId(blobId)
    {
        Id = QUuid::createUuid();
    }
};
BOOST_DESCRIBE_STRUCT(BlobUploadIdentity, (SyncEntity), (BlobId))

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::Blob

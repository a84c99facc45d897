#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/SyncEntity.h"

#include <boost/describe.hpp>

#include <QUuid>

namespace Lumivast::EntityModel::Synchronization::Models::Database::Blob {

//! One pending upload of a blob's file: the id of the Blob row whose file still has to go to the
//! server. Bookkeeping of this device only, written through the plain connection and never
//! synchronised. A record carries its blob's id as its own, so the primary key keeps one record
//! per blob; a database written before may still hold several (with random ids) for one blob.
struct BlobUploadIdentity : public SyncEntity
{
    QUuid BlobId;

    //! Every member at its default, as rows are read back.
    BlobUploadIdentity() = default;
    //! The record of the blob: its Id is the blob's id.
    explicit BlobUploadIdentity(QUuid blobId)
        : BlobId(blobId)
    {
        Id = blobId;
    }
};
BOOST_DESCRIBE_STRUCT(BlobUploadIdentity, (SyncEntity), (BlobId))

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::Blob

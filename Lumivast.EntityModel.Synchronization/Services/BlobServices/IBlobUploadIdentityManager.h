#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/Blob.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/BlobUploadIdentity.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices {

//! The queue of blob files that still have to go to the server: one upload record per pending
//! upload, in the signed-in user's database.
class IBlobUploadIdentityManager
{
public:
    using BlobUploadIdentityPtr = std::shared_ptr<Models::Database::Blob::BlobUploadIdentity>;

    virtual ~IBlobUploadIdentityManager() = default;

    //! Records an upload for every blob whose row has not been uploaded yet.
    [[nodiscard]] virtual QCoro::Task<> CreateBlobUploadEntities() = 0;
    //! Records the upload of the blob's file; a blob already queued stays queued once.
    [[nodiscard]] virtual QCoro::Task<> CreateBlobUploadEntity(QUuid blobId) = 0;
    //! Deletes that record (matched by its Id).
    [[nodiscard]] virtual QCoro::Task<> DeleteBlobUploadEntity(BlobUploadIdentityPtr blobUploadIdentity) = 0;
    //! Every upload record.
    [[nodiscard]] virtual QCoro::Task<std::vector<BlobUploadIdentityPtr>> GetBlobUploadEntities() = 0;
    //! Deletes every upload record.
    [[nodiscard]] virtual QCoro::Task<> DeleteBlobUploadEntities() = 0;
    //! Deletes every record of the blob.
    [[nodiscard]] virtual QCoro::Task<> DeleteBlobUploadEntityByBlob(std::shared_ptr<Models::Database::Blob::Blob> blob) = 0;
    //! Deletes every record with that BlobId.
    [[nodiscard]] virtual QCoro::Task<> DeleteBlobUploadEntityByBlobId(QUuid blobId) = 0;

protected:
    IBlobUploadIdentityManager() = default;
    IBlobUploadIdentityManager(const IBlobUploadIdentityManager&) = default;
    IBlobUploadIdentityManager& operator=(const IBlobUploadIdentityManager&) = default;
};

using IBlobUploadIdentityManagerPtr = std::shared_ptr<IBlobUploadIdentityManager>;

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices

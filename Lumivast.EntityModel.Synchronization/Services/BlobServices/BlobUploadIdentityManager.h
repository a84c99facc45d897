#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobUploadIdentityManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices {

//! The upload queue in the signed-in user's database. The records are written and read through
//! the plain connection (they carry no row state); the new blobs are read through the sync-state
//! repository, which hides rows waiting for deletion. Stateless; every statement runs under the
//! connection's lock. Without a signed-in user every operation fails with
//! NoSignedInUserException.
class BlobUploadIdentityManager : public IBlobUploadIdentityManager
{
public:
    //! Throws ArgumentNullException ("userService") for a null service.
    explicit BlobUploadIdentityManager(User::IUserServicePtr userService);

    //! The record of every blob in "insert", written one after another; a blob that has its record
    //! keeps that one, so repeated runs queue a file once.
    [[nodiscard]] QCoro::Task<> CreateBlobUploadEntities() override;
    //! Inserts or replaces the blob's record (whose Id is the blob's id).
    [[nodiscard]] QCoro::Task<> CreateBlobUploadEntity(QUuid blobId) override;
    [[nodiscard]] QCoro::Task<> DeleteBlobUploadEntity(BlobUploadIdentityPtr blobUploadIdentity) override;
    //! In the order the database returns them.
    [[nodiscard]] QCoro::Task<std::vector<BlobUploadIdentityPtr>> GetBlobUploadEntities() override;
    [[nodiscard]] QCoro::Task<> DeleteBlobUploadEntities() override;
    [[nodiscard]] QCoro::Task<> DeleteBlobUploadEntityByBlob(std::shared_ptr<Models::Database::Blob::Blob> blob) override;
    [[nodiscard]] QCoro::Task<> DeleteBlobUploadEntityByBlobId(QUuid blobId) override;

private:
    //! The blobs created on this device whose row has not been uploaded yet.
    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<Models::Database::Blob::Blob>>> GetNewBlobsSinceLastSync();
    //! Deletes the records whose column of `propertyName` holds the id, the id bound as a value.
    [[nodiscard]] QCoro::Task<> DeleteWhere(QString propertyName, QUuid id);

    User::IUserServicePtr _userService;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices

#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistImageService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IOstrelBlobPathService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IOstrelBlobService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResultBlob.h"

#include "Lumivast.BlobStorage/Hashing/IBlobHashFunction.h"
#include "Lumivast.EntityModel.Synchronization/EntityManagement/Generics/ISyncStateEntityRepository.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobPathService.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobService.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

class ICrashReporter;

//! The photo service: a picked photo becomes a JPEG file in the blob folder named by a new blob
//! id, a Blob row ("image/jpeg", its CRC-32, its size) and a ChecklistResultBlob link, written in
//! one transaction of the user's database, so that the next run uploads rows and file. The file
//! is written and hashed before that transaction begins, so the transaction spans only the two
//! rows. A photo that is not a JPEG is re-encoded as one, so the label stays true. A failed
//! addition removes the file it wrote; a removal deletes the file only after its rows are
//! committed.
//!
//! No state of its own and no lock; used from one thread. File names come from blob ids only.
class ChecklistImageService final : public IChecklistImageService
{
public:
    //! The media type of every photo.
    static inline const QString MIME_TYPE = QStringLiteral("image/jpeg");

    //! The blob service and the blob folder service each under both of their contracts (the
    //! same objects in the application). Throws the illegal-null error for a null argument.
    ChecklistImageService(Lumivast::EntityModel::Synchronization::Services::User::IUserServicePtr userService,
                          Lumivast::EntityModel::Synchronization::Services::BlobServices::IBlobServicePtr blobService,
                          IOstrelBlobServicePtr ostrelBlobService,
                          Lumivast::EntityModel::Synchronization::Services::BlobServices::IBlobPathServicePtr blobPathService,
                          std::shared_ptr<IOstrelBlobPathService> ostrelBlobPathService,
                          Lumivast::BlobStorage::Hashing::IBlobHashFunctionPtr blobHashFunction,
                          std::shared_ptr<ICrashReporter> crashReporter);

    [[nodiscard]] QCoro::Task<> AddImageToChecklistResult(QString filepath, QUuid checklistResultId) override;
    [[nodiscard]] QCoro::Task<BlobStream> GetFileStreamForBlobId(QUuid blobId) override;
    [[nodiscard]] QCoro::Task<std::vector<BlobStream>> GetFileStreamsForChecklistResultId(QUuid checklistResultId) override;
    [[nodiscard]] QCoro::Task<> RemoveImageFromChecklistResult(BlobPtr blob) override;

private:
    using ChecklistResultBlobRepository = std::shared_ptr<Lumivast::EntityModel::Synchronization::EntityManagement::
                                                              Generics::ISyncStateEntityRepository<Sync::Models::ChecklistResultBlob>>;

    //! The row steps of an addition inside its transaction, once the file is written.
    [[nodiscard]] QCoro::Task<> StoreRows(ChecklistResultBlobRepository links, QUuid blobId, QString checksum,
                                          std::int64_t size, QUuid checklistResultId);
    //! The row steps of a removal inside its transaction.
    [[nodiscard]] QCoro::Task<> RemoveRows(ChecklistResultBlobRepository links,
                                           std::shared_ptr<Sync::Models::ChecklistResultBlob> link, QUuid blobId);

    const Lumivast::EntityModel::Synchronization::Services::User::IUserServicePtr _userService;
    const Lumivast::EntityModel::Synchronization::Services::BlobServices::IBlobServicePtr _blobService;
    const IOstrelBlobServicePtr _ostrelBlobService;
    const Lumivast::EntityModel::Synchronization::Services::BlobServices::IBlobPathServicePtr _blobPathService;
    const std::shared_ptr<IOstrelBlobPathService> _ostrelBlobPathService;
    const Lumivast::BlobStorage::Hashing::IBlobHashFunctionPtr _blobHashFunction;
    const std::shared_ptr<ICrashReporter> _crashReporter;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services

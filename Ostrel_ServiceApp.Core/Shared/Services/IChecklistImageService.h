#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/Blob.h"

#include <QCoro/QCoroTask>
#include <QIODevice>
#include <QString>
#include <QUuid>

#include <memory>
#include <utility>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The photos of checklist results: adding a picked photo to a result, removing it again, and
//! handing out photos and single attachments as blob row and readable stream.
class IChecklistImageService
{
public:
    using BlobPtr = std::shared_ptr<Lumivast::EntityModel::Synchronization::Models::Database::Blob::Blob>;
    //! A blob row and its file opened for reading; both null when not available.
    using BlobStream = std::pair<BlobPtr, std::unique_ptr<QIODevice>>;

    virtual ~IChecklistImageService() = default;

    //! Stores the picked file (full path) as a new photo of the result: its file in the blob
    //! folder, its blob row and the link row, in one transaction. An unreadable file, or one
    //! that is no image, adds nothing and raises nothing.
    [[nodiscard]] virtual QCoro::Task<> AddImageToChecklistResult(QString filepath, QUuid checklistResultId) = 0;
    //! The blob row of the id with its file; a pair of nulls when either is missing.
    [[nodiscard]] virtual QCoro::Task<BlobStream> GetFileStreamForBlobId(QUuid blobId) = 0;
    //! The photos of the result, in database order; links whose row or file is missing are left out.
    [[nodiscard]] virtual QCoro::Task<std::vector<BlobStream>> GetFileStreamsForChecklistResultId(QUuid checklistResultId) = 0;
    //! Removes the photo: its link and blob row in one transaction, its file after that
    //! committed. A blob without link is reported to the crash reporter and changes nothing.
    [[nodiscard]] virtual QCoro::Task<> RemoveImageFromChecklistResult(BlobPtr blob) = 0;

protected:
    IChecklistImageService() = default;
    IChecklistImageService(const IChecklistImageService&) = delete;
    IChecklistImageService& operator=(const IChecklistImageService&) = delete;
};

using IChecklistImageServicePtr = std::shared_ptr<IChecklistImageService>;

} // namespace Ostrel_ServiceApp::Core::Shared::Services

#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/Blob.h"

#include "Lumivast.BlobStorage/Models/IBlob.h"

#include "Lumivast.ContentModel/Threading/ProgressSink.h"

#include <QCoro/QCoroTask>
#include <QIODevice>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices {

//! Attachments: creating and finding blob rows, opening their files, and the transfer of the
//! files in the blob step of a synchronisation run.
class IBlobService
{
public:
    using BlobPtr = std::shared_ptr<Models::Database::Blob::Blob>;
    using IBlobPtr = std::shared_ptr<BlobStorage::Models::IBlob<QUuid>>;

    virtual ~IBlobService() = default;

    //! The row of the id, or null; an absent or empty id is null at once.
    [[nodiscard]] virtual QCoro::Task<BlobPtr> GetBlobForId(std::optional<QUuid> id) = 0;
    //! A new row in "insert" for a file that is already in the blob folder, with the upload of
    //! the file queued (IBlobUploadIdentityManager::CreateBlobUploadEntity).
    [[nodiscard]] virtual QCoro::Task<> Save(QUuid id, QString checksum, QString mimetype, std::int64_t size) = 0;
    //! The blob's file opened for reading, or null when there is none.
    [[nodiscard]] virtual QCoro::Task<std::unique_ptr<QIODevice>> GetStreamForBlob(IBlobPtr blob) = 0;
    //! Downloads the missing and outdated files, then uploads the files of new blobs.
    [[nodiscard]] virtual QCoro::Task<> Sync(int concurrency, ContentModel::Threading::ProgressSink progress,
                                             std::stop_token ct) = 0;
    //! The ids of the files in the blob folder.
    [[nodiscard]] virtual QCoro::Task<std::vector<QUuid>> GetAllBlobs() = 0;
    //! The ids whose files the last upload sent; null before the first upload. The list itself,
    //! not a copy.
    [[nodiscard]] virtual std::shared_ptr<std::vector<QUuid>> SuccessfullyUploadedBlobIds() const = 0;

protected:
    IBlobService() = default;
    IBlobService(const IBlobService&) = default;
    IBlobService& operator=(const IBlobService&) = default;
};

using IBlobServicePtr = std::shared_ptr<IBlobService>;

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices

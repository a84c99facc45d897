#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobPathService.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobService.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobUploadIdentityManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/IHttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/IAppConfiguration.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include "Lumivast.MediaViewer.Core/Services/BlobLoader/IBlobLoaderService.h"

#include "Lumivast.Common/System/DateTime.h"

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices {

//! The engine's blob service: blob rows through the sync-state repository of the user's
//! database, blob files in the folder of the path service, and their transfer over the server's
//! blob endpoint in the blob step of a run. The application derives its own service from it.
//!
//! Download: every blob row that changed since the last successful run, and every row whose file
//! is missing, is checked against the folder and fetched when missing or outdated; files of no
//! blob row (in any state) and of no queued upload are removed. Upload: the file of every queued
//! blob whose row still exists, once. A failing download no longer keeps the upload from
//! running; when both fail, both failures are raised together.
//!
//! Used from one thread (the engine's); it must outlive its calls. Only the upload writes state,
//! the list of uploaded ids, which the run reads after Sync.
class BlobService : public IBlobService, public MediaViewer::Core::Services::BlobLoader::IBlobLoaderService
{
public:
    using IBlobPtr = IBlobService::IBlobPtr;

    //! Throws ArgumentNullException naming the first null argument.
    BlobService(ClientProvider::IHttpClientProviderPtr httpProvider, User::IUserServicePtr userService,
                Configuration::IAppConfigurationPtr appConfig, IBlobPathServicePtr pathService,
                IBlobUploadIdentityManagerPtr blobUploadIdentityManager);

    [[nodiscard]] std::shared_ptr<std::vector<QUuid>> SuccessfullyUploadedBlobIds() const override;

    //! Download, then upload, with the same arguments; the download reports one progress step per
    //! blob it checks. A cancellation ends Sync with the cancellation alone (a cancelled download
    //! skips the upload); any other failure of one half is raised after the other half ran, and
    //! failures of both as the aggregate "Error while syncing blobs!" over the two.
    [[nodiscard]] QCoro::Task<> Sync(int concurrency, ContentModel::Threading::ProgressSink progress,
                                     std::stop_token ct) override;

    //! Every blob row not waiting for deletion.
    [[nodiscard]] QCoro::Task<std::vector<BlobPtr>> GetBlobs();

    [[nodiscard]] QCoro::Task<std::unique_ptr<QIODevice>> GetStreamForBlob(IBlobPtr blob) override;
    [[nodiscard]] QCoro::Task<BlobPtr> GetBlobForId(std::optional<QUuid> id) override;
    //! Inserts the row and queues its file's upload in one transaction; CreatedAt and UpdatedAt
    //! are the current UTC time. An id that has a row fails with
    //! UniqueConstraintViolationException and changes nothing.
    [[nodiscard]] QCoro::Task<> Save(QUuid id, QString checksum, QString mimetype, std::int64_t size) override;
    [[nodiscard]] QCoro::Task<IBlobLoaderService::Blob> GetBlob(std::optional<QUuid> blobId) override;
    //! The ids that the folder's file names spell, in the order of the listing; a name that is no
    //! GUID is left out with a warning.
    [[nodiscard]] QCoro::Task<std::vector<QUuid>> GetAllBlobs() override;

protected:
    //! The blob's address: the base address, the blob path and the id, joined with one "/" each.
    [[nodiscard]] virtual QString LocationForBlob(const IBlobPtr& blob) const;
    //! The blobs whose files go up: one entry per queued blob, in record order; a record whose
    //! row is gone (or waits for deletion) is left out, and kept for a later run.
    [[nodiscard]] virtual QCoro::Task<std::vector<BlobPtr>> GetBlobUploadEntityBlobs();
    //! A new row of a blob (Version 0, CreatedAt and UpdatedAt the current UTC time, each read
    //! on its own), not stored yet.
    [[nodiscard]] static BlobPtr NewBlobRow(QUuid id, QString checksum, QString mimetype, std::int64_t size);
    //! The stored time of the last successful run, which the run's finaliser writes as local
    //! time, as the UTC instant that blob rows' UpdatedAt is compared with.
    [[nodiscard]] static Common::System::DateTime ConvertLastSyncInLocalTimeToUtcForEqualComparing(
        Common::System::DateTime lastSync);

    [[nodiscard]] const User::IUserServicePtr& UserService() const noexcept { return _userService; }
    [[nodiscard]] const IBlobPathServicePtr& PathService() const noexcept { return _pathService; }
    [[nodiscard]] const IBlobUploadIdentityManagerPtr& BlobUploadIdentityManager() const noexcept
    {
        return _blobUploadIdentityManager;
    }

private:
    [[nodiscard]] QCoro::Task<> Download(int concurrency, ContentModel::Threading::ProgressSink progress,
                                         std::stop_token ct);
    [[nodiscard]] QCoro::Task<> Upload(int concurrency, ContentModel::Threading::ProgressSink progress,
                                       std::stop_token ct);
    //! What the folder's clean-up must leave alone: every row in any state (a row waiting for
    //! its deletion to reach the server keeps its file until it is gone) and, as rows holding
    //! only their id, the blobs whose upload is queued.
    [[nodiscard]] QCoro::Task<std::vector<BlobPtr>> GetBlobsToKeep();
    //! The rows updated after the last successful run, all rows before the first one.
    [[nodiscard]] QCoro::Task<std::vector<BlobPtr>> GetChangedBlobsSinceLastSync();

    ClientProvider::IHttpClientProviderPtr _httpProvider;
    User::IUserServicePtr _userService;
    Configuration::IAppConfigurationPtr _appConfig;
    IBlobPathServicePtr _pathService;
    IBlobUploadIdentityManagerPtr _blobUploadIdentityManager;
    std::shared_ptr<std::vector<QUuid>> _successfullyUploadedBlobIds;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices

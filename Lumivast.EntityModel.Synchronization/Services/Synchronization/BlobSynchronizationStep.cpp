/*
 * Runs the blob part of a synchronisation: sync the blobs, list their ids, clean the cache except
 * for those, then delete the upload entries of blobs that were uploaded successfully. The stages
 * run strictly one after another, and a failure skips the ones that follow. Exceptions from the
 * stages are recorded on the parameter, which is returned in either case, so the caller has to
 * look there for the outcome.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/BlobSynchronizationStep.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

BlobSynchronizationStep::BlobSynchronizationStep(std::int32_t concurrency, BlobServices::IBlobServicePtr blobService,
                                                 BlobServices::IBlobUploadIdentityManagerPtr blobUploadIdentityManager,
                                                 BlobServices::ICacheCleanerPtr cacheCleaner)
    : _concurrency(concurrency)
    , _blobService(blobService ? std::move(blobService)
                               : throw Common::System::ArgumentNullException(QStringLiteral("blobService")))
    , _cacheCleaner(std::move(cacheCleaner))
    , _blobUploadIdentityManager(std::move(blobUploadIdentityManager))
{
}

QCoro::Task<SynchronizationParameterPtr> BlobSynchronizationStep::Execute(SynchronizationParameterPtr parameter,
                                                                           std::stop_token ct,
                                                                           ContentModel::Threading::ProgressSink progress)
{
    try {
        // Progress and the stop token are passed to this call only; the later stages do not check
        // for a stop themselves.
        QCoro::Task<> sync = _blobService->Sync(_concurrency, progress, ct);
        co_await std::move(sync);
        QCoro::Task<std::vector<QUuid>> listing = _blobService->GetAllBlobs();
        std::vector<QUuid> blobIds = co_await std::move(listing);
        // The constructor rejects only a missing blob service. A missing cleaner shows up here,
        // after the sync has already run, and a missing identity manager only when there are
        // uploaded ids to process.
        if (!_cacheCleaner)
            throw Common::System::NullReferenceException(QStringLiteral("The cache cleaner is missing."));
        QCoro::Task<> clean = _cacheCleaner->CleanCacheExceptFor(std::move(blobIds));
        co_await std::move(clean);
        if (const auto uploaded = _blobService->SuccessfullyUploadedBlobIds()) {
            if (!uploaded->empty() && !_blobUploadIdentityManager)
                throw Common::System::NullReferenceException(QStringLiteral("The blob upload identity manager is missing."));
            // A copy: the list belongs to the blob service.
            const std::vector<QUuid> ids = *uploaded;
            // Entries are deleted one at a time, so if one deletion throws, the earlier ones stay
            // done and the remaining ids are not processed.
            for (const QUuid& id : ids) {
                QCoro::Task<> remove = _blobUploadIdentityManager->DeleteBlobUploadEntityByBlobId(id);
                co_await std::move(remove);
            }
        }
    } catch (...) {
        // Catches everything, including a cancellation that surfaces as an exception.
        parameter->AddException(std::current_exception());
    }
    co_return parameter;
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

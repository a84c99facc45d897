#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobService.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobUploadIdentityManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/ICacheCleaner.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISyncChainBuilder.h"

#include <cstdint>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! Third step of a run, one guarded block: the blob files are transferred, the cache keeps only
//! the blobs in the blob folder, and the upload records of the blobs just uploaded are deleted.
//! The first failure ends the block and is collected in the run's exceptions; the chain goes on.
class BlobSynchronizationStep final : public SyncChain
{
public:
    //! ArgumentNullException("blobService") without a blob service.
    BlobSynchronizationStep(std::int32_t concurrency, BlobServices::IBlobServicePtr blobService,
                            BlobServices::IBlobUploadIdentityManagerPtr blobUploadIdentityManager,
                            BlobServices::ICacheCleanerPtr cacheCleaner);

protected:
    [[nodiscard]] QCoro::Task<SynchronizationParameterPtr> Execute(SynchronizationParameterPtr parameter, std::stop_token ct,
                                                                   ContentModel::Threading::ProgressSink progress) override;

private:
    const std::int32_t _concurrency;
    const BlobServices::IBlobServicePtr _blobService;
    const BlobServices::ICacheCleanerPtr _cacheCleaner;
    const BlobServices::IBlobUploadIdentityManagerPtr _blobUploadIdentityManager;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

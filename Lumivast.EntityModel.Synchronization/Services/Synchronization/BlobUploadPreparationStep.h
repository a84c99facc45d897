#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobUploadIdentityManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISyncChainBuilder.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! First step of a run: every blob whose row has not been uploaded yet gets an upload record.
//! A failure is collected in the run's exceptions; the chain goes on.
class BlobUploadPreparationStep final : public SyncChain
{
public:
    explicit BlobUploadPreparationStep(BlobServices::IBlobUploadIdentityManagerPtr blobUploadIdentityManager);

protected:
    [[nodiscard]] QCoro::Task<SynchronizationParameterPtr> Execute(SynchronizationParameterPtr parameter, std::stop_token ct,
                                                                   ContentModel::Threading::ProgressSink progress) override;

private:
    const BlobServices::IBlobUploadIdentityManagerPtr _blobUploadIdentityManager;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

/*
 * Awaits the creation of the upload records in one guarded block and hands on the same parameter
 * object, whatever the outcome.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/BlobUploadPreparationStep.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

// A null manager is accepted here and shows up only when the step runs, among the run's
// exceptions.
BlobUploadPreparationStep::BlobUploadPreparationStep(BlobServices::IBlobUploadIdentityManagerPtr blobUploadIdentityManager)
    : _blobUploadIdentityManager(std::move(blobUploadIdentityManager))
{
}

// The stop token goes unused, so a stop request does not cut the creation short.
QCoro::Task<SynchronizationParameterPtr> BlobUploadPreparationStep::Execute(SynchronizationParameterPtr parameter,
                                                                             std::stop_token /*ct*/,
                                                                             ContentModel::Threading::ProgressSink /*progress*/)
{
    try {
        if (!_blobUploadIdentityManager)
            throw Common::System::NullReferenceException(QStringLiteral("The blob upload identity manager is missing."));
        QCoro::Task<> create = _blobUploadIdentityManager->CreateBlobUploadEntities();
        co_await std::move(create);
    } catch (...) {
        // With an exception recorded, DatabaseFinalizerStep later stores no last-success date for
        // this run.
        parameter->AddException(std::current_exception());
    }
    co_return parameter;
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

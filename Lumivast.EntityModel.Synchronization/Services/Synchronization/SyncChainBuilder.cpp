/*
 * Assembles the chain of a synchronisation run from four steps: blob upload preparation, entity
 * synchronisation, blob synchronisation and the database finalizer. BuildSynchronizationSteps
 * combines the services held by the builder with the arguments of one run and leaves the assembly
 * to BuildDefaultSteps. The entity step comes from a short-lived SyncBuilder, and one concurrency
 * setting serves both the entity and the blob step.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncChainBuilder.h"

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.ContentModel/Threading/TaskChainHelper.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/BlobSynchronizationStep.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/BlobUploadPreparationStep.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/DatabaseFinalizerStep.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncBuilder.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

SyncChainBuilder::SyncChainBuilder(BlobServices::IBlobServicePtr blobService,
                                   std::shared_ptr<ExceptionLog::IExceptionLogService> exceptionLogService,
                                   BlobServices::ICacheCleanerPtr cacheCleaner,
                                   ClientProvider::IHttpClientProviderPtr httpClientProvider,
                                   BlobServices::IBlobUploadIdentityManagerPtr blobUploadIdentityManager)
    : _blobService(std::move(blobService))
    , _exceptionLogService(std::move(exceptionLogService))
    , _cacheCleaner(std::move(cacheCleaner))
    , _httpClientProvider(std::move(httpClientProvider))
    , _blobUploadIdentityManager(std::move(blobUploadIdentityManager))
{
    using Common::SimpleContracts;
    // The checks read the members because the parameters have already been moved from and would be
    // null here.
    SimpleContracts::RequiresNotNull(_blobService, QStringLiteral("blobService"));
    SimpleContracts::RequiresNotNull(_exceptionLogService, QStringLiteral("exceptionLogService"));
    SimpleContracts::RequiresNotNull(_cacheCleaner, QStringLiteral("cacheCleaner"));
    SimpleContracts::RequiresNotNull(_httpClientProvider, QStringLiteral("httpClientProvider"));
    SimpleContracts::RequiresNotNull(_blobUploadIdentityManager, QStringLiteral("blobUploadIdentityManager"));
}

SyncChainPtr SyncChainBuilder::BuildSynchronizationSteps(
    const SynchronizationSettings& settings, SynchronizationContextPtr context,
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection,
    std::optional<std::type_index> repairSyncType)
{
    // The services are passed as copies and the members keep their pointers, so the same builder
    // can assemble a chain for another run. Context and connection belong to this run and are
    // moved on.
    return BuildDefaultSteps(settings, std::move(context), std::move(connection), repairSyncType, _blobService,
                             _exceptionLogService, _cacheCleaner, _blobUploadIdentityManager);
}

SyncChainPtr SyncChainBuilder::BuildDefaultSteps(
    const SynchronizationSettings& settings, SynchronizationContextPtr context,
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection,
    std::optional<std::type_index> repairSyncType, BlobServices::IBlobServicePtr blobService,
    std::shared_ptr<ExceptionLog::IExceptionLogService> exceptionLogService, BlobServices::ICacheCleanerPtr cacheCleaner,
    BlobServices::IBlobUploadIdentityManagerPtr blobUploadIdentityManager)
{
    // The identity manager is copied here because the blob step below needs it too; moving it
    // already would leave that step with a null pointer. Both steps thus share one manager.
    auto preparation = std::make_shared<BlobUploadPreparationStep>(blobUploadIdentityManager);
    // A concurrency below 1 fails here: with 0, SyncBuilder stores the 0 and its Build throws
    // ArgumentException, so the blob step and the finalizer are not created and no chain is
    // returned.
    auto entities = BuildEntitySynchronization(settings, std::move(context));
    auto blobs = std::make_shared<BlobSynchronizationStep>(settings.Concurrency(), std::move(blobService),
                                                           std::move(blobUploadIdentityManager), std::move(cacheCleaner));
    // The repair type goes to the finalizer alone; the other three steps are built the same way
    // whether or not it is set.
    auto finalizer = std::make_shared<DatabaseFinalizerStep>(std::move(connection), std::move(exceptionLogService),
                                                             repairSyncType);
    // The argument order sets the order of the chain, so a new step has to be inserted at the
    // position where it should run.
    return ContentModel::Threading::TaskChainHelper::Of(std::move(preparation), std::move(entities), std::move(blobs),
                                                        std::move(finalizer));
}

// The number is used as given, without an offset or range check: 2 gives "Sync-Step 2".
QString SyncChainBuilder::GetDescriptionForStep(std::int32_t step) const
{
    return QStringLiteral("Sync-Step ") + QString::number(step);
}

SyncChainPtr SyncChainBuilder::BuildEntitySynchronization(const SynchronizationSettings& settings,
                                                          SynchronizationContextPtr context)
{
    // A local builder is enough, since the step it returns keeps the concurrency value and the
    // context but no reference to the builder.
    SyncBuilder builder;
    builder.SetConcurrency(settings.Concurrency());
    return builder.Build(std::move(context));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization

#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobService.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobUploadIdentityManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/ICacheCleaner.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/IHttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/IExceptionLogService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISyncChainBuilder.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The engine's chain: blob upload preparation, entity synchronisation of every record type on
//! the worker pool, blob synchronisation, database finaliser, always in this order. An
//! application that brings its own builder reuses this composition through
//! `BuildDefaultSteps` and adds what it needs around it.
class SyncChainBuilder : public ISyncChainBuilder
{
public:
    //! Every argument is required; the first one missing, in parameter order, is an
    //! ArgumentNullException naming it.
    SyncChainBuilder(BlobServices::IBlobServicePtr blobService,
                     std::shared_ptr<ExceptionLog::IExceptionLogService> exceptionLogService,
                     BlobServices::ICacheCleanerPtr cacheCleaner,
                     ClientProvider::IHttpClientProviderPtr httpClientProvider,
                     BlobServices::IBlobUploadIdentityManagerPtr blobUploadIdentityManager);

    [[nodiscard]] SyncChainPtr
    BuildSynchronizationSteps(const SynchronizationSettings& settings, SynchronizationContextPtr context,
                              std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection,
                              std::optional<std::type_index> repairSyncType) override;
    [[nodiscard]] QString GetDescriptionForStep(std::int32_t step) const override;

    //! The four steps over the given services (what BuildSynchronizationSteps does with this
    //! builder's own).
    [[nodiscard]] static SyncChainPtr
    BuildDefaultSteps(const SynchronizationSettings& settings, SynchronizationContextPtr context,
                      std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection,
                      std::optional<std::type_index> repairSyncType, BlobServices::IBlobServicePtr blobService,
                      std::shared_ptr<ExceptionLog::IExceptionLogService> exceptionLogService,
                      BlobServices::ICacheCleanerPtr cacheCleaner,
                      BlobServices::IBlobUploadIdentityManagerPtr blobUploadIdentityManager);

    //! The entity-synchronisation step alone, with the settings' concurrency.
    [[nodiscard]] static SyncChainPtr BuildEntitySynchronization(const SynchronizationSettings& settings,
                                                                 SynchronizationContextPtr context);

private:
    const BlobServices::IBlobServicePtr _blobService;
    const std::shared_ptr<ExceptionLog::IExceptionLogService> _exceptionLogService;
    const BlobServices::ICacheCleanerPtr _cacheCleaner;
    //! Kept for applications' builders; the steps take their clients elsewhere.
    const ClientProvider::IHttpClientProviderPtr _httpClientProvider;
    const BlobServices::IBlobUploadIdentityManagerPtr _blobUploadIdentityManager;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
